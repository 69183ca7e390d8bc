// Whether the sweeps use their AVX-512 forms. Every sweep also has a
// portable form that gives the same results; tests compare the two.
#pragma once

namespace qv {

// True where the processor has AVX-512 and the wide forms are not switched off.
bool wide_vectors();

// True where the processor has AVX2 and the wide forms are not switched off
// (the forms built for AVX2 run then, also without AVX-512).
bool avx2_vectors();

// Switches the wide forms off (false) or back on where available (true).
void use_wide_vectors(bool wide);

}  // namespace qv

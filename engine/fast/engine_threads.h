// How many threads the engine's parallel sweeps may use.
#pragma once

namespace qv {

// n > 0: exactly n threads. n <= 0 (the default): as many threads as the
// machine has cores, but never more than the cores other programs leave
// free, and at least one. Results never depend on the thread count.
void set_engine_threads(int n);

// The thread count for the next sweep. With the default it follows the
// machine's load, so call it once per sweep, from the engine's thread.
int engine_threads();

}  // namespace qv

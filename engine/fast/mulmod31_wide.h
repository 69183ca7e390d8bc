// The stream's multiplication modulo 2^31 - 1 in the 16 lanes of an AVX-512
// vector, as mulmod31 computes it in each lane (core/random.h).
#pragma once

#include <cstdint>

#include "core/attributes.h"
#include "fast/avx512.h"

#ifdef QV_HAS_AVX512

namespace qv {

// Multipliers for mulmod31_x16: the 16 lanes' multipliers as the 64-bit
// products need them, the even lanes' in `even` (as loaded) and the odd
// lanes' in the low halves of `odd`.
struct WideMultipliers {
  __m512i even, odd;
};
QV_AVX512 inline WideMultipliers wide_multipliers(__m512i lanes) {
  return WideMultipliers{lanes, _mm512_srli_epi64(lanes, 32)};
}
// The same multiplier in every lane.
QV_AVX512 inline WideMultipliers wide_multipliers(std::uint32_t multiplier) {
  return wide_multipliers(_mm512_set1_epi32(static_cast<int>(multiplier)));
}

// a * m mod (2^31 - 1) in each of 16 lanes, for a, m < 2^31. The 64-bit
// products need 64-bit lanes: even and odd lanes are multiplied apart.
// After the first fold (fold31_64) every value fits in 32 bits, so the
// last step runs on all 16 lanes together.
QV_AVX512 QV_ALWAYS_INLINE __m512i fold31_64(__m512i p) {
  return _mm512_add_epi64(_mm512_and_si512(p, _mm512_set1_epi64(0x7fffffff)),
                          _mm512_srli_epi64(p, 31));
}
QV_AVX512 QV_ALWAYS_INLINE __m512i mulmod31_x16(__m512i a, const WideMultipliers& m) {
  const __m512i even = fold31_64(_mm512_mul_epu32(a, m.even));
  const __m512i odd = fold31_64(_mm512_mul_epu32(_mm512_srli_epi64(a, 32), m.odd));
  const __m512i r = _mm512_or_si512(even, _mm512_slli_epi64(odd, 32));
  // r < 2 (2^31 - 1) for factors below 2^31, so r mod (2^31 - 1) is r or
  // r - (2^31 - 1), whichever is smaller as unsigned: the value of mulmod31's
  // second fold and last step, in two instructions.
  return _mm512_min_epu32(r, _mm512_sub_epi32(r, _mm512_set1_epi32(0x7fffffff)));
}

}  // namespace qv

#endif

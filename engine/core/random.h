// The engine's single random stream: a multiplicative congruential
// generator (multiplier 16807, modulus 2^31 - 1) whose whole state is an int.
#pragma once

#include <cstdint>

namespace qv {

constexpr int kRandomModulus = 2147483647;  // 2^31 - 1
constexpr int kRandomMultiplier = 16807;
constexpr int kRunSeed = 234516278;

// a * b mod (2^31 - 1) for a, b < 2^31, without division.
inline std::uint32_t mulmod31(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t product = a * b;
  std::uint64_t r = (product & 0x7fffffffu) + (product >> 31);
  r = (r & 0x7fffffffu) + (r >> 31);
  return static_cast<std::uint32_t>(r == 0x7fffffffu ? 0 : r);
}

// The uniform of a stream state: state * 2^-31 rounded to float. Scaling by
// a power of two is exact, so this is the single rounding.
inline float uniform_of_state(std::uint32_t state) {
  return static_cast<float>(static_cast<int>(state)) * 4.656612873077392578125e-10f;
}

// Advances seed and returns seed * 2^-31 rounded to float, in (0, 1].
inline float uniform_random(int& seed) {
  seed = static_cast<int>(mulmod31(static_cast<std::uint32_t>(seed), kRandomMultiplier));
  return uniform_of_state(static_cast<std::uint32_t>(seed));
}

// The largest state whose uniform satisfies `accept` (which holds for 0 and
// not for 2^31 - 1): uniforms grow with the state, so the accepted states
// form a prefix, and comparing states is exactly comparing their uniforms.
template <typename Accept>
std::uint32_t last_state_where(Accept accept) {
  std::uint32_t low = 0, high = kRandomModulus;
  while (high - low > 1) {
    const std::uint32_t mid = low + (high - low) / 2;
    (accept(uniform_of_state(mid)) ? low : high) = mid;
  }
  return low;
}

// The multiplier raised to the k-th power modulo 2^31 - 1: advancing the
// stream by k draws is one multiplication by it.
std::uint32_t stream_jump_multiplier(std::uint64_t k);

// The multipliers of the short jumps, k = 0 .. kShortJumps - 1, which
// stream_jump_multiplier takes from this table; hot loops that jump a few
// draws at a time index it directly.
constexpr int kShortJumps = 4096;
const std::uint32_t* short_jump_multipliers();

// Advances seed by k draws whose values are not needed.
inline void skip_random(int& seed, std::uint64_t k) {
  seed = static_cast<int>(mulmod31(static_cast<std::uint32_t>(seed), stream_jump_multiplier(k)));
}

// result := a binomial deviate with n trials and success probability p
// (inverse transformation for small means, BTPE otherwise); every call
// computes its set-up afresh.
void binomial_random(int& n, float& p, int& seed, int& result);

// For p < 0.5 and n * p < 10: binomial_random gives 0 from exactly one
// uniform when that uniform is below this value (q^n as the draw computes it).
float binomial_zero_threshold(int n, float p);

// The same, adding the number of uniforms it drew to `draws`; its set-up
// for small means, q^n, is remembered per (p, n) from call to call.
void binomial_random_counted(int& n, float& p, int& seed, int& result, long long& draws);

}  // namespace qv

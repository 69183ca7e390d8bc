/*
 * Tests the random streams: the Lehmer generator with multiplier 16807 modulo 2^31 − 1 and its
 * uniforms, skip_random against repeated draws and modular powers, and binomial_random. The
 * binomial tests cover degenerate inputs, mirroring of p, how many uniforms each method consumes,
 * sample mean and variance, and whether the counted variant with its remembered q^n stays
 * identical to the fresh one. draws_between counts uniforms between two states, which is how draw
 * counts are checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "core/random.h"
#include "engine_fixture.h"

namespace qv::test {
namespace {

// The 64-bit product matters because a state near 2^31 times 16807 overflows int.
int literal_next(int seed) {
  return static_cast<int>(static_cast<std::int64_t>(seed) * 16807 % 2147483647);
}

TEST(UniformRandom, FirstStatesFromTheRunSeed) {
  int seed = kRunSeed;
  const float first = uniform_random(seed);
  EXPECT_EQ(seed, 882592101);
  EXPECT_EQ(first, 0.410988986f);
  // Every later state follows from the one before by the exact remainder.
  int expected = seed;
  for (int i = 0; i < 100000; ++i) {
    expected = literal_next(expected);
    const float u = uniform_random(seed);
    ASSERT_EQ(seed, expected);
    // The uniform is the state over 2^31, divided in double and only then rounded to float, so
    // states near the top can round to exactly 1.0f.
    ASSERT_EQ(u, static_cast<float>(static_cast<double>(expected) / 2147483648.0));
  }
}

TEST(UniformRandom, UpperBoundary) {
  // Worked: 2147483583 is 1 − 65/2^31, nearer 1 − 2^−24 (= 1 − 128/2^31) than 1, so it gives
  // 0.99999994. 2147483584 is 1 − 64/2^31, exactly halfway, and rounds to even, giving 1.0f. State
  // 1 gives exactly 2^−31.
  struct Case { int next_state; float value; } cases[] = {
      {2147483583, 0.99999994f}, {2147483584, 1.0f}, {2147483646, 1.0f}, {1, 0x1p-31f}};
  for (const Case& c : cases) {
    // The state before: next_state / 16807 modulo 2^31 - 1 (16807^-1 = 1407677000).
    int seed = static_cast<int>(static_cast<std::int64_t>(c.next_state) * 1407677000 % 2147483647);
    EXPECT_EQ(uniform_random(seed), c.value) << c.next_state;
    EXPECT_EQ(seed, c.next_state);
  }
}

TEST(UniformRandom, JumpEqualsDraws) {
  // k = 0 must leave the state untouched; the other counts exercise short and long jumps.
  for (std::uint64_t k : {0ull, 1ull, 2ull, 189ull, 4097ull, 1000003ull}) {
    int drawn = 12345, jumped = 12345;
    for (std::uint64_t i = 0; i < k; ++i) uniform_random(drawn);
    skip_random(jumped, k);
    EXPECT_EQ(jumped, drawn) << k;
  }
}

// Long jumps against 16807^k mod 2^31 - 1 by plain repeated squaring, far
// past the stream's period (2^31 - 2) as well.
TEST(UniformRandom, LongJumpsEqualPowersOfTheMultiplier) {
  // Reference power by squaring: every factor is below 2^31, so each product fits in 64 bits.
  auto power = [](std::uint64_t k) {
    std::uint64_t result = 1, base = 16807;
    for (; k > 0; k >>= 1, base = base * base % 2147483647) {
      if (k & 1) result = result * base % 2147483647;
    }
    return result;
  };
  const unsigned long long period = 2147483646;
  for (std::uint64_t k : {4096ull, 4097ull, (1ull << 22) - 1, 1ull << 22, (1ull << 30) + 12345,
                          period - 1, period, period + 1, (1ull << 40) + 7, ~0ull}) {
    int jumped = 12345;
    skip_random(jumped, k);
    EXPECT_EQ(static_cast<std::uint64_t>(jumped), 12345 * power(k) % 2147483647) << k;
  }
  // 16807^(2^31 − 2) ≡ 1, so jumping period − 1 and drawing once returns to the start.
  int seed = 777;
  skip_random(seed, period - 1);
  uniform_random(seed);
  EXPECT_EQ(seed, 777);
}

int binomial(int n, float p, int& seed) {
  // Starting at −1 exposes a draw that never writes its result.
  int result = -1;
  binomial_random(n, p, seed, result);
  return result;
}

TEST(BinomialRandom, DegenerateCases) {
  int seed = kRunSeed;
  EXPECT_EQ(binomial(0, 0.3f, seed), 0);
  EXPECT_EQ(binomial(17, 0.0f, seed), 0);
  EXPECT_EQ(binomial(17, 1.0f, seed), 17);
}

// p and 1 − p must consume the same uniforms and return mirrored counts, n − k.
TEST(BinomialRandom, MirroredProbabilityDrawsTheSameUniforms) {
  for (int trial = 0; trial < 50; ++trial) {
    int a = 1000 + trial * 7919, b = a;
    const int low = binomial(40, 0.2f, a);
    const int high = binomial(40, 0.8f, b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(high, 40 - low);
  }
}

TEST(BinomialRandom, InverseTransformDrawsOneUniformPerAttempt) {
  // n * p = 29.9: inverse transformation; one uniform accepts unless the
  // attempt runs past 110 successes.
  int seed = kRunSeed;
  for (int i = 0; i < 200; ++i) {
    const int before = seed;
    binomial(299, 0.1f, seed);
    EXPECT_EQ(draws_between(before, seed, 10), 1);
  }
}

// At n·p around 30 the draw switches to BTPE, whose attempts consume uniforms two at a time, so
// the count is even and at least 2.
TEST(BinomialRandom, BtpeDrawsUniformsInPairs) {
  int seed = kRunSeed;
  for (int i = 0; i < 200; ++i) {
    const int before = seed;
    binomial(300, 0.1f, seed);
    const long long draws = draws_between(before, seed, 1000);
    EXPECT_GE(draws, 2);
    EXPECT_EQ(draws % 2, 0);
  }
}

TEST(BinomialRandom, MeanAndVarianceMatchBothMethods) {
  // The cases span both methods. The mean must lie within five standard errors and the variance
  // within 10%.
  struct Case { int n; float p; } cases[] = {{10, 0.3f}, {299, 0.1f}, {1000, 0.4f}, {5000, 0.9f}};
  for (const Case& c : cases) {
    int seed = kRunSeed;
    const int samples = 20000;
    double sum = 0, sum_sq = 0;
    for (int i = 0; i < samples; ++i) {
      const int k = binomial(c.n, c.p, seed);
      ASSERT_GE(k, 0);
      ASSERT_LE(k, c.n);
      sum += k;
      sum_sq += static_cast<double>(k) * k;
    }
    const double mean = sum / samples;
    const double variance = sum_sq / samples - mean * mean;
    const double expected_var = c.n * c.p * (1.0 - c.p);
    EXPECT_NEAR(mean, c.n * c.p, 5 * std::sqrt(expected_var / samples)) << c.n;
    EXPECT_NEAR(variance, expected_var, 0.1 * expected_var) << c.n;
  }
}

// The counted draw remembers q^n per (p, n); mixing many pairs, so that
// table entries are replaced and found again, it must draw exactly as the
// draw that computes everything afresh.
TEST(BinomialRandom, CountedDrawMatchesTheFreshOne) {
  // Parameters come from a separate stream so they do not disturb the two compared streams. n lies
  // in [0, 2000), p up to 0.5, and every seventh p is mirrored.
  int pick = 99;
  int fresh_seed = kRunSeed, counted_seed = kRunSeed;
  for (int i = 0; i < 20000; ++i) {
    int n = static_cast<int>(uniform_random(pick) * 2000);
    float p = uniform_random(pick) * 0.01f * static_cast<float>(1 + i % 50);
    if (i % 7 == 0) p = 1.0f - p;  // mirrored
    int fresh = -1, counted = -1;
    long long draws = 0;
    binomial_random(n, p, fresh_seed, fresh);
    binomial_random_counted(n, p, counted_seed, counted, draws);
    ASSERT_EQ(counted, fresh) << n << " " << p;
    ASSERT_EQ(counted_seed, fresh_seed) << n << " " << p;
  }
}

}  // namespace
}  // namespace qv::test

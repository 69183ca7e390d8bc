#include "core/random.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/int_rule.h"

namespace qv {

namespace {


std::uint32_t power_of_multiplier(std::uint64_t k) {
  std::uint64_t result = 1;
  std::uint64_t base = kRandomMultiplier;
  while (k > 0) {
    if (k & 1) result = mulmod31(result, base);
    base = mulmod31(base, base);
    k >>= 1;
  }
  return static_cast<std::uint32_t>(result);
}

// The stream's period: the multiplier is a primitive root of 2^31 - 1, so
// its powers repeat every 2^31 - 2 draws and a jump of k is one of k mod that.
constexpr std::uint64_t kPeriod = 2147483646;
constexpr int kShortBits = 12;  // kShortJumps = 2^kShortBits
constexpr int kMiddleBits = 10;
constexpr int kHighBits = 31 - kShortBits - kMiddleBits;
static_assert(kShortJumps == 1 << kShortBits, "the short table holds the low bits' powers");

// multiplier^(j 2^shift) for j = 0 .. 2^bits - 1.
std::vector<std::uint32_t> powers_by_step(int shift, int bits) {
  std::vector<std::uint32_t> powers(std::size_t{1} << bits);
  const std::uint64_t step = power_of_multiplier(std::uint64_t{1} << shift);
  std::uint64_t power = 1;
  for (std::uint32_t& p : powers) {
    p = static_cast<std::uint32_t>(power);
    power = mulmod31(power, step);
  }
  return powers;
}

// A long jump's multiplier from three tables, by the jump's bits: two
// multiplications instead of one or two for every bit.
std::uint32_t long_jump_multiplier(std::uint64_t k) {
  static const std::vector<std::uint32_t> middle = powers_by_step(kShortBits, kMiddleBits);
  static const std::vector<std::uint32_t> high = powers_by_step(kShortBits + kMiddleBits, kHighBits);
  k %= kPeriod;
  const std::uint64_t low_part = short_jump_multipliers()[k & (kShortJumps - 1)];
  const std::uint64_t middle_part = middle[(k >> kShortBits) & ((1u << kMiddleBits) - 1)];
  return mulmod31(mulmod31(low_part, middle_part), high[k >> (kShortBits + kMiddleBits)]);
}

}  // namespace

const std::uint32_t* short_jump_multipliers() {
  static const std::vector<std::uint32_t> table = [] {
    std::vector<std::uint32_t> powers(kShortJumps);
    std::uint64_t power = 1;
    for (std::uint32_t& p : powers) {
      p = static_cast<std::uint32_t>(power);
      power = mulmod31(power, kRandomMultiplier);
    }
    return powers;
  }();
  return table.data();
}

std::uint32_t stream_jump_multiplier(std::uint64_t k) {
  // Short jumps are by far the most frequent (cells whose reactions cannot
  // change anything), so their multipliers come from a table.
  return k < kShortJumps ? short_jump_multipliers()[k] : long_jump_multiplier(k);
}

namespace {

// Natural logarithm of a single-precision argument, rounded to float.
float log_f(double argument) {
  return static_cast<float>(std::log(static_cast<double>(static_cast<float>(argument))));
}

// Stirling correction term; only t squared is rounded.
double stirling(float t) {
  const double t2 = static_cast<float>(static_cast<double>(t) * t);
  return (13860.0 - (462.0 - (132.0 - (99.0 - 140.0 / t2) / t2) / t2) / t2) / t / 166320.0;
}

// Inverse transformation for n * pp < 30.
// q^n by repeated squaring, each product rounded.
float power_by_squaring(float q, int n) {
  float qn = 1.0f;
  float b = q;
  long long e = n;
  for (;;) {
    if (e & 1) qn = static_cast<float>(static_cast<double>(qn) * b);
    e /= 2;
    if (e == 0) break;
    b = static_cast<float>(static_cast<double>(b) * b);
  }
  return qn;
}

// q^n as power_by_squaring gives it, remembered per (q, n): a sweep draws
// again and again with the same few probabilities and counts. Each thread
// has its own table; an entry holds a whole (q, n, q^n), so a hit returns
// exactly what the computation would. A memo of a pure function, not sweep
// state: what it holds never changes a result.
class PowerTable {
 public:
  float power(float q, int n) {
    std::uint32_t bits;
    std::memcpy(&bits, &q, sizeof bits);
    const std::uint32_t key = (bits * 0x9E3779B1u) ^ (static_cast<std::uint32_t>(n) * 0x85EBCA77u);
    Entry& entry = entries_[key >> (32 - kBits)];
    if (!(entry.used && entry.q_bits == bits && entry.n == n)) {
      entry = Entry{bits, n, power_by_squaring(q, n), true};
    }
    return entry.power;
  }

 private:
  static constexpr int kBits = 8;
  struct Entry {
    std::uint32_t q_bits;
    int n;
    float power;
    bool used;
  };
  Entry entries_[1 << kBits] = {};
};

PowerTable& power_table() {
  thread_local PowerTable table;
  return table;
}

// `table` (or nullptr: computed afresh) supplies q^n.
int binomial_inverse(int n, float pp, float q, int& seed, long long& draws, PowerTable* table) {
  const float qn = table ? table->power(q, n) : power_by_squaring(q, n);
  if (!(qn > 0.0f)) {
    // q^n underflowed (counts near the int limit): no draw could ever be
    // accepted, so take the mean instead of looping for ever.
    return int_trunc(static_cast<double>(n) * pp);
  }
  // Most draws accept 0 at once; the recurrence's factors are needed only
  // when they do not.
  float r = 0.0f, g = 0.0f;
  bool factors = false;
  for (;;) {
    int ix = 0;
    float f = qn;
    float u = uniform_random(seed);
    ++draws;
    if (u < f) return 0;
    if (!factors) {
      r = static_cast<float>(static_cast<double>(pp) / q);
      g = static_cast<float>(static_cast<double>(r) * (static_cast<double>(n) + 1.0));
      factors = true;
    }
    for (;;) {
      if (u < f) return ix;
      if (ix > 110) break;
      u = static_cast<float>(static_cast<double>(u) - f);
      ++ix;
      f = static_cast<float>(static_cast<double>(f) * (static_cast<double>(g) / ix - r));
    }
  }
}

// BTPE for n * pp >= 30.
int binomial_btpe(int n, float pp, float q, float xnp, int& seed, long long& draws) {
  const float ffm = static_cast<float>(static_cast<double>(xnp) + pp);
  const int m = int_trunc(ffm);
  const float fm = static_cast<float>(m);
  const float xnpq = static_cast<float>(static_cast<double>(xnp) * q);
  const float root = static_cast<float>(std::sqrt(static_cast<double>(xnpq)));
  const float p1 = static_cast<float>(
      int_trunc(2.195f * static_cast<double>(root) - 4.6f * static_cast<double>(q)) + 0.5);
  const float xm = static_cast<float>(static_cast<double>(fm) + 0.5);
  const float xl = static_cast<float>(static_cast<double>(xm) - p1);
  const float xr = static_cast<float>(static_cast<double>(xm) + p1);
  const float c = static_cast<float>(0.134f + 20.5f / (15.3f + static_cast<double>(fm)));
  float al = static_cast<float>((static_cast<double>(ffm) - xl) /
                                (static_cast<double>(ffm) - static_cast<double>(xl) * pp));
  const float xll = static_cast<float>(static_cast<double>(al) * (1.0 + 0.5 * al));
  al = static_cast<float>((static_cast<double>(xr) - ffm) / (static_cast<double>(xr) * q));
  const float xlr = static_cast<float>(static_cast<double>(al) * (1.0 + 0.5 * al));
  const float p2 = static_cast<float>(static_cast<double>(p1) * (1.0 + c + c));
  const float p3 = static_cast<float>(p2 + static_cast<double>(c) / xll);
  const float p4 = static_cast<float>(p3 + static_cast<double>(c) / xlr);

  for (;;) {
    const float u = static_cast<float>(static_cast<double>(uniform_random(seed)) * p4);
    float v = uniform_random(seed);
    draws += 2;
    int ix;
    if (u <= p1) {
      return int_trunc(static_cast<double>(xm) - static_cast<double>(p1) * v + u);
    }
    if (u <= p2) {
      const float x = static_cast<float>(xl + (static_cast<double>(u) - p1) / c);
      v = static_cast<float>(static_cast<double>(v) * c + 1.0 -
                             std::fabs(static_cast<double>(xm) - x) / p1);
      if (v > 1.0f || v <= 0.0f) continue;
      ix = int_trunc(x);
    } else if (u <= p3) {
      ix = int_trunc(xl + static_cast<double>(log_f(v)) / xll);
      if (ix < 0) continue;
      v = static_cast<float>((static_cast<double>(u) - p2) * v * xll);
    } else {
      ix = int_trunc(xr - static_cast<double>(log_f(v)) / xlr);
      if (ix > n) continue;
      v = static_cast<float>((static_cast<double>(u) - p3) * v * xlr);
    }

    const long long k = std::llabs(static_cast<long long>(ix) - m);
    if (k <= 20 || static_cast<double>(k) >= static_cast<double>(xnpq) / 2.0 - 1.0) {
      // Explicit evaluation of f(ix) / f(m).
      float f = 1.0f;
      const float r = static_cast<float>(static_cast<double>(pp) / q);
      const float g = static_cast<float>((static_cast<double>(n) + 1.0) * r);
      if (m < ix) {
        for (long long i = m + 1; i <= ix; ++i) {
          f = static_cast<float>(f * (static_cast<double>(g) / i - r));
        }
      } else if (m > ix) {
        for (long long i = static_cast<long long>(ix) + 1; i <= m; ++i) {
          f = static_cast<float>(f / (static_cast<double>(g) / i - r));
        }
      }
      if (v <= f) return ix;
      continue;
    }

    // Squeeze on the log of f(ix) / f(m).
    const double kd = static_cast<double>(k);
    const float amaxp = static_cast<float>(
        (kd / xnpq) * ((kd * (kd / 3.0 + 0.625) + 0.16666667f) / xnpq + 0.5));
    const float ynorm = static_cast<float>(-(kd * kd) / (2.0 * xnpq));
    const float alv = log_f(v);
    if (alv < static_cast<double>(ynorm) - amaxp) return ix;
    if (alv > static_cast<double>(ynorm) + amaxp) continue;

    // Final comparison with Stirling's formula.
    const float x1 = static_cast<float>(static_cast<double>(ix) + 1.0);
    const float f1 = static_cast<float>(static_cast<double>(fm) + 1.0);
    const float z = static_cast<float>(static_cast<double>(n) + 1.0 - fm);
    const float w = static_cast<float>(static_cast<double>(n) - ix + 1.0);
    const double bound =
        static_cast<double>(xm) * log_f(static_cast<double>(f1) / x1) +
        (static_cast<double>(n) - m + 0.5) * log_f(static_cast<double>(z) / w) +
        (static_cast<double>(ix) - m) *
            log_f(static_cast<double>(w) * pp / (static_cast<double>(x1) * q)) +
        stirling(f1) + stirling(z) + stirling(x1) + stirling(w);
    if (alv <= bound) return ix;
  }
}

}  // namespace

namespace {

int binomial_draw(int n, float p, int& seed, long long& draws, PowerTable* table) {
  const float one_minus_p = static_cast<float>(1.0 - p);
  const float pp = (1.0 - p >= p) ? p : one_minus_p;
  const float q = static_cast<float>(1.0 - pp);
  const float xnp = static_cast<float>(static_cast<double>(n) * pp);
  const int ix = xnp < 30.0f ? binomial_inverse(n, pp, q, seed, draws, table)
                             : binomial_btpe(n, pp, q, xnp, seed, draws);
  return p > 0.5f ? n - ix : ix;
}

}  // namespace

float binomial_zero_threshold(int n, float p) {
  const float q = static_cast<float>(1.0 - p);
  return power_table().power(q, n);
}

void binomial_random(int& n, float& p, int& seed, int& result) {
  long long draws = 0;
  result = binomial_draw(n, p, seed, draws, nullptr);
}

void binomial_random_counted(int& n, float& p, int& seed, int& result, long long& draws) {
  result = binomial_draw(n, p, seed, draws, &power_table());
}

}  // namespace qv

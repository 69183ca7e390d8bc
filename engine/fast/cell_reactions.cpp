#include "fast/cell_reactions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/int_rule.h"
#include "core/random.h"
#include "core/stop_request.h"

namespace qv {

namespace {


// trunc(x) of an expected event count of 10 or more; a NaN count moves
// nothing and an absurdly large one is capped far above any real count.
std::int64_t truncated_mean(float x) {
  if (!(x > 0.0f)) return 0;
  return static_cast<std::int64_t>(std::min(static_cast<double>(x), 4.0e18));
}

// The number of events among `trials` with probability p each: a binomial
// deviate while fewer than 10 are expected, else the expected count itself.
std::int64_t event_count(int& seed, std::int64_t trials, float p, long long& draws) {
  const float x = product_f(static_cast<double>(trials), p);
  if (!(x < 10.0f)) return truncated_mean(x);
  int n = static_cast<int>(trials);
  int drawn = 0;
  binomial_random_counted(n, p, seed, drawn, draws);
  return drawn;
}

// Binding of calcium to a partner (buffer or sensor site), with the
// corrections that keep both counts non-negative, then the rescaling of the
// binding probability to the new number of free partners.
void bind(int& seed, std::int64_t& ca, std::int64_t& partner, std::int64_t& product, float& w,
          long long& draws) {
  std::int64_t k = 0;
  if (ca != 0 && partner != 0) {
    k = event_count(seed, ca, w, draws);
    ca -= k;
    partner -= k;
    product += k;
    if (partner < 0) {
      const std::int64_t f = -partner;
      partner += f;
      ca += f;
      product -= f;
    }
    if (ca < 0) {
      const std::int64_t f = -ca;
      partner += f;
      ca += f;
      product -= f;
    }
  }
  // With nothing bound, partner * w / partner rounds back to w exactly.
  if (partner != 0 && k != 0) {
    w = static_cast<float>(static_cast<double>(partner) * w /
                           (static_cast<double>(k) + static_cast<double>(partner)));
  }
}

// Release of calcium from a bound source, then the matching binding
// probability is rescaled to the grown number of free partners. A binding
// probability above 0.25 then shrinks towards 0.25, at every release run
// whatever the partner count, so that it cannot stay large.
void release(int& seed, std::int64_t& ca, std::int64_t& partner, std::int64_t& source, float q,
             float& w, long long& draws) {
  std::int64_t k = 0;
  if (source != 0) {
    k = event_count(seed, source, q, draws);
    ca += k;
    partner += k;
    source -= k;
  }
  // With nothing released the quotient is w itself.
  if (partner != 0 && partner != k && k != 0) {
    w = static_cast<float>(static_cast<double>(partner) * w /
                           (static_cast<double>(partner) - static_cast<double>(k)));
  }
  if (w > 0.25f) {
    const float decay = static_cast<float>(std::exp(-static_cast<double>(w)));
    w = static_cast<float>(1.0 - static_cast<double>(decay));
  }
}

// The order of one sub-step's due reactions, packed ascending as 4-bit
// numbers in `due`: one uniform per reaction picks the next among those left.
// Picking and removing an entry of the packed word needs no memory
// shuffling; the draws are consecutive states of the stream, computed side
// by side from the current state instead of one after another.
void draw_order(int& seed, std::uint32_t due, int length, int* order) {
  const std::uint32_t* ahead = short_jump_multipliers();
  float order_draws[6];
  const std::uint32_t state = static_cast<std::uint32_t>(seed);
  for (int pos = 0; pos < length; ++pos) {
    const std::uint32_t next = mulmod31(state, ahead[pos + 1]);
    order_draws[pos] = uniform_of_state(next);
    if (pos == length - 1) seed = static_cast<int>(next);
  }
  int m = length;
  for (int pos = 0; pos < length; ++pos) {
    int pick = static_cast<int>(static_cast<double>(order_draws[pos]) * m + 1.0);
    if (pick > m) pick = m;
    const int shift = 4 * (pick - 1);
    order[pos] = static_cast<int>((due >> shift) & 0xFu);
    const std::uint32_t below = (1u << shift) - 1u;
    due = (due & below) | ((due >> 4) & ~below);
    --m;
  }
}


// The quiet sub-steps of a cell without free calcium (see react_cell): per
// count of trailing zeros of the sub-step number, which releases are due,
// how many of them draw, and the smallest uniform that could make one of
// them release something (not positive: the sub-step is never quiet).
class QuietSubsteps {
 public:
  QuietSubsteps(const int* length_of, int max_tz, const int* period, const float* q, int releases)
      : length_of_(length_of), max_tz_(max_tz), q_(q), releases_(releases) {
    for (int r = 0; r < releases; ++r) release_period_[r] = period[r == 2 ? 5 : 2 + r];
  }

  // The quiet sub-steps from b on (at most to n): advances `seed` and
  // `draws` past them and shrinks the binding probabilities as their
  // release runs do. Returns their number; 0 when sub-step b is not quiet.
  int take(int& seed, int b, int n, const std::int64_t* bound, float* w, long long& draws) {
    if (bound[0] != sources_[0] || bound[1] != sources_[1] || bound[2] != sources_[2]) refresh(bound);
    const std::uint32_t* ahead = short_jump_multipliers();
    const std::uint32_t state = static_cast<std::uint32_t>(seed);
    int offset = 0, next = b;
    while (next <= n) {
      const int tz = __builtin_ctz(static_cast<unsigned>(next));
      const float lowest = lowest_[tz];
      const int first = offset + length_of_[tz], end = first + drawing_[tz];
      if (!(lowest > 0.0f) || end >= kShortJumps) break;
      bool quiet = true;
      for (int d = first + 1; d <= end; ++d) {
        quiet &= uniform_of_state(mulmod31(state, ahead[d])) < lowest;
      }
      if (!quiet) break;
      for (int r = 0; r < releases_; ++r) {
        if (((due_[tz] >> r) & 1u) != 0 && w[r] > 0.25f) {
          const float decay = static_cast<float>(std::exp(-static_cast<double>(w[r])));
          w[r] = static_cast<float>(1.0 - static_cast<double>(decay));
        }
      }
      offset = end;
      ++next;
    }
    if (next > b) {
      seed = static_cast<int>(mulmod31(state, ahead[offset]));
      draws += offset;
    }
    return next - b;
  }

 private:
  void refresh(const std::int64_t* bound) {
    float zero[3] = {2.0f, 2.0f, 2.0f};
    for (int r = 0; r < 3; ++r) sources_[r] = bound[r];
    for (int r = 0; r < releases_; ++r) {
      // A damaged (negative) count is left to the full sub-step.
      if (bound[r] != 0) zero[r] = bound[r] < 0 ? -1.0f : no_event_threshold(bound[r], q_[r]);
    }
    for (int tz = 0; tz <= max_tz_; ++tz) {
      lowest_[tz] = 2.0f;
      drawing_[tz] = 0;
      due_[tz] = 0;
      for (int r = 0; r < releases_; ++r) {
        if (release_period_[r] > (1 << tz)) continue;
        due_[tz] |= 1u << r;
        if (bound[r] == 0) continue;
        ++drawing_[tz];
        lowest_[tz] = std::min(lowest_[tz], zero[r]);
      }
    }
  }

  const int* length_of_;
  int max_tz_;
  const float* q_;
  int releases_;
  int release_period_[3] = {1, 1, 1};
  std::int64_t sources_[3] = {-1, -1, -1};  // the counts the tables hold for
  float lowest_[kMaxSubstepDoublings + 1];
  int drawing_[kMaxSubstepDoublings + 1];
  unsigned due_[kMaxSubstepDoublings + 1];
};

}  // namespace

float no_event_threshold(std::int64_t trials, float probability) {
  if (!(probability < 0.5f) || !(product_f(static_cast<double>(trials), probability) < 10.0f)) {
    return -1.0f;
  }
  return binomial_zero_threshold(static_cast<int>(trials), probability);
}

void NoEventTable::update(const EngineData& e) {
  const float rates[6] = {e.p_bind_b1,   e.p_bind_b2,   e.p_bind_sensor,
                          e.p_unbind_b1, e.p_unbind_b2, e.p_unbind_sensor};
  if (!rates_.changed(rates)) return;
  for (int r = 0; r < 3; ++r) {
    for (int n = 0; n < kCounts; ++n) {
      release_[r][n] = no_event_threshold(n, rates_[3 + r]);
      for (int ca = 0; ca < kCalcium; ++ca) {
        binding_[r][n][ca] = no_event_threshold(ca, product_f(n, rates_[r]));
      }
    }
  }
}

float NoEventTable::release(int r, int source) const {
  return static_cast<unsigned>(source) < kCounts ? release_[r][source]
                                                 : no_event_threshold(source, rates_[3 + r]);
}

float NoEventTable::binding(int r, int partner, int ca, float probability) const {
  return static_cast<unsigned>(partner) < kCounts && static_cast<unsigned>(ca) < kCalcium
             ? binding_[r][partner][ca]
             : no_event_threshold(ca, probability);
}

void bind_run(int& seed, std::int64_t& ca, std::int64_t& partner, std::int64_t& product, float& w) {
  long long draws = 0;
  bind(seed, ca, partner, product, w, draws);
}

void release_run(int& seed, std::int64_t& ca, std::int64_t& partner, std::int64_t& source, float q,
                 float& w) {
  long long draws = 0;
  release(seed, ca, partner, source, q, w, draws);
}

bool predict_quiet_draws(const CellCounts& counts, bool vesicle_cell, float threshold_limit,
                         long long& draws, float& threshold) {
  // Bindings draw only where calcium meets a free partner; their outcomes
  // could change the draws that follow.
  if (counts.ca != 0 && (counts.b1 != 0 || counts.b2 != 0 || (vesicle_cell && counts.s != 0))) {
    return false;
  }
  const EngineData& e = engine();
  const CellCounts& c = counts;
  const SubstepPlan plan = plan_for_cell(counts, vesicle_cell);
  const int n = plan.substeps;
  if (n > 1024) return false;  // not worth predicting
  const int reactions = vesicle_cell ? 6 : 4;
  draws = 0;
  for (int i = 0; i < reactions; ++i) draws += n / static_cast<int>(plan.period[static_cast<size_t>(i)]);
  threshold = 1.0f;
  long long release_draws = 0;
  // A release of a non-empty source draws one uniform and releases nothing
  // exactly when that uniform is below the source's zero threshold.
  const int sources[3] = {c.cab1, c.cab2, c.cas};
  const float rates[3] = {e.p_unbind_b1, e.p_unbind_b2, e.p_unbind_sensor};
  const int release_reaction[3] = {2, 3, 5};
  for (int r = 0; r < (vesicle_cell ? 3 : 2); ++r) {
    if (sources[r] == 0) continue;
    const int period = static_cast<int>(plan.period[static_cast<size_t>(release_reaction[r])]);
    const float q = n == 1 ? rates[r] : static_cast<float>(static_cast<double>(rates[r]) * period / n);
    const float zero = no_event_threshold(sources[r], q);
    if (zero < 0.0f) return false;
    threshold = std::min(threshold, zero);
    if (!(threshold >= threshold_limit)) return false;
    draws += n / period;
    release_draws += n / period;
  }
  // A cell whose release uniforms will almost surely reach its threshold is
  // reacted in full anyway: scanning its draws first would be wasted.
  return static_cast<double>(release_draws) * (1.0 - static_cast<double>(threshold)) < 1.0;
}

bool react_cell_if_quiet(int& seed, const CellCounts& c, bool vesicle_cell,
                         const NoEventTable& table, long long& draws) {
  if (c.ca < 0 || c.b1 < 0 || c.cab1 < 0 || c.b2 < 0 || c.cab2 < 0 ||
      (vesicle_cell && (c.s < 0 || c.cas < 0))) {
    return false;
  }
  // One sub-step: every reaction is due once, with its per-step probability.
  const BindingRates rates = binding_rates(c.b1, c.b2, c.s, vesicle_cell);
  if (substep_count(rates.largest, kSubstepThreshold) != 1) return false;
  const float r1 = rates.r1, r2 = rates.r2, r5 = rates.r5;

  // Reaction i (1..6) draws when its source is there (and, binding, its
  // partner); it then changes nothing exactly when its one uniform is below
  // zero[i], the chance of no event as the binomial draw computes it.
  bool drawing[7] = {};
  float zero[7] = {};
  auto note = [&](int i, bool draws_here, float threshold) {
    drawing[i] = draws_here;
    zero[i] = threshold;
    return !draws_here || threshold >= 0.0f;
  };
  const bool known =
      note(1, c.ca != 0 && c.b1 != 0, table.binding(0, c.b1, c.ca, r1)) &&
      note(2, c.ca != 0 && c.b2 != 0, table.binding(1, c.b2, c.ca, r2)) &&
      note(3, c.cab1 != 0, table.release(0, c.cab1)) &&
      note(4, c.cab2 != 0, table.release(1, c.cab2)) &&
      (!vesicle_cell || (note(5, c.ca != 0 && c.s != 0, table.binding(2, c.s, c.ca, r5)) &&
                         note(6, c.cas != 0, table.release(2, c.cas))));
  if (!known) return false;

  const int reactions = vesicle_cell ? 6 : 4;
  int state = seed;
  int order[6];
  draw_order(state, vesicle_cell ? 0x654321u : 0x4321u, reactions, order);
  std::uint32_t next = static_cast<std::uint32_t>(state);
  int drawn = 0;
  for (int pos = 0; pos < reactions; ++pos) {
    const int r = order[pos];
    if (!drawing[r]) continue;
    next = mulmod31(next, kRandomMultiplier);
    ++drawn;
    if (!(uniform_of_state(next) < zero[r])) return false;
  }
  seed = static_cast<int>(next);
  draws += reactions + drawn;
  return true;
}

void react_cell(int& seed, CellCounts& counts, bool vesicle_cell) {
  long long draws = 0;
  react_cell(seed, counts, vesicle_cell, draws);
}

void react_cell(int& seed, CellCounts& counts, bool vesicle_cell, long long& draws) {
  const EngineData& e = engine();
  const SubstepPlan plan = plan_for_cell(counts, vesicle_cell);
  const int reactions = vesicle_cell ? 6 : 4;
  const int n = plan.substeps;
  int period[6];
  for (int i = 0; i < reactions; ++i) period[i] = static_cast<int>(plan.period[static_cast<size_t>(i)]);
  // With one sub-step every period is 1 and rate * 1 / 1 is the rate itself.
  auto scaled = [&](float rate, int i) {
    return n == 1 ? rate : static_cast<float>(static_cast<double>(rate) * period[i] / n);
  };
  float w[3] = {scaled(plan.r1, 0), scaled(plan.r2, 1), vesicle_cell ? scaled(plan.r5, 4) : 0.0f};
  const float q[3] = {scaled(e.p_unbind_b1, 2), scaled(e.p_unbind_b2, 3),
                      vesicle_cell ? scaled(e.p_unbind_sensor, 5) : 0.0f};

  std::int64_t ca = counts.ca;
  std::int64_t partner[3] = {counts.b1, counts.b2, counts.s};
  std::int64_t bound[3] = {counts.cab1, counts.cab2, counts.cas};

  // Periods are powers of two, so the reactions due in sub-step b depend
  // only on the trailing zeros of b: reaction i is due when its period
  // divides 2^tz. One list per tz, packed as by draw_order.
  const int max_tz = __builtin_ctz(static_cast<unsigned>(n));
  std::uint32_t due_of[kMaxSubstepDoublings + 1];
  int length_of[kMaxSubstepDoublings + 1];
  for (int tz = 0; tz <= max_tz; ++tz) {
    std::uint32_t due = 0;
    int length = 0;
    for (int i = 0; i < reactions; ++i) {
      if (period[i] <= (1 << tz)) {
        due |= static_cast<std::uint32_t>(i + 1) << (4 * length);
        ++length;
      }
    }
    due_of[tz] = due;
    length_of[tz] = length;
  }

  // Without free calcium no binding draws or changes anything, and a
  // release of a small expected count draws one uniform and releases
  // nothing when that uniform is below the release's no-event threshold.
  // A sub-step whose release uniforms all stay below the smallest threshold
  // of its due releases therefore changes only the binding probabilities
  // that each release run shrinks; it is taken without ordering its
  // reactions. The quiet sub-steps that follow each other are checked side
  // by side, each uniform computed from the current state by one jump.
  QuietSubsteps quiet(length_of, max_tz, period, q, vesicle_cell ? 3 : 2);
  // A cell may have up to 2^30 sub-steps: a stop request must not wait for them.
  int next_stop_check = 1;
  for (int b = 1; b <= n;) {
    if (b >= next_stop_check) {
      if (stop_pending()) break;
      next_stop_check = b + 4096;
    }
    if (ca == 0) {
      const int taken = quiet.take(seed, b, n, bound, w, draws);
      b += taken;
      if (taken > 0) continue;
    }
    const int tz = __builtin_ctz(static_cast<unsigned>(b));
    const int length = length_of[tz];
    int order[6];
    draw_order(seed, due_of[tz], length, order);
    draws += length;
    for (int pos = 0; pos < length; ++pos) {
      const int reaction = order[pos];
      // Reactions 1, 2, 5 bind; 3, 4, 6 release; r is the partner's slot.
      const int r = reaction == 5 || reaction == 6 ? 2 : (reaction - 1) % 2;
      if (reaction == 1 || reaction == 2 || reaction == 5) {
        bind(seed, ca, partner[r], bound[r], w[r], draws);
      } else {
        release(seed, ca, partner[r], bound[r], q[r], w[r], draws);
      }
    }
    ++b;
  }
  counts.ca = static_cast<int>(ca);
  counts.b1 = static_cast<int>(partner[0]);
  counts.cab1 = static_cast<int>(bound[0]);
  counts.b2 = static_cast<int>(partner[1]);
  counts.cab2 = static_cast<int>(bound[1]);
  counts.s = static_cast<int>(partner[2]);
  counts.cas = static_cast<int>(bound[2]);
}

}  // namespace qv

/*
 * Runs one cell's chemistry for one step. The planner sets the sub-step count and each reaction's
 * period, and each sub-step shuffles the reactions due in it. LiteralCell then applies binding and
 * release runs to 64-bit copies of the counts. Shuffle draws and binomial draws share the caller's
 * seed, so the order of calls fixes the stream.
 */
#include "literal/react_cell.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/random.h"

namespace qv::literal {

namespace {

// A cell's counts while it reacts, with its binding and release runs as
// defined; every draw goes through the literal binomial draw.
struct LiteralCell {
  int& seed;
  std::int64_t ca, b1, cab1, b2, cab2, s, cas;

  // Expected counts below 10 come from binomial_random. Larger ones use the truncated mean and
  // take no draw, so 200 trials at 0.1 give 20 and leave the seed alone.
  std::int64_t events(std::int64_t trials, float p) {
    const float x = static_cast<float>(static_cast<double>(trials) * p);
    if (x < 10.0f) {
      int n = static_cast<int>(trials), k = 0;
      binomial_random(n, p, seed, k);
      return k;
    }
    return static_cast<std::int64_t>(x);
  }
  void bind(std::int64_t& partner, std::int64_t& product, float& w) {
    std::int64_t k = 0;
    if (ca != 0 && partner != 0) {
      k = events(ca, w);
      ca -= k;
      partner -= k;
      product += k;
      // A run can overshoot either reactant; the excess is returned so that neither count goes
      // below zero.
      if (partner < 0) {
        const std::int64_t f = -partner;
        partner += f, ca += f, product -= f;
      }
      if (ca < 0) {
        const std::int64_t f = -ca;
        partner += f, ca += f, product -= f;
      }
    }
    // Without a correction, k + partner is the partner count before the run, so w shrinks with the
    // partner left: 100 partners with 20 bound gives w·80/100.
    if (partner != 0) w = static_cast<float>(static_cast<double>(partner) * w / static_cast<double>(k + partner));
  }
  void release(std::int64_t& partner, std::int64_t& source, float q, float& w) {
    std::int64_t k = 0;
    if (source != 0) {
      k = events(source, q);
      ca += k;
      partner += k;
      source -= k;
    }
    // partner − k is the count before the release, so w grows back: 80 plus 20 freed gives
    // w·100/80. The step is skipped when that earlier count was zero.
    if (partner != 0 && partner != k) {
      w = static_cast<float>(static_cast<double>(partner) * w / static_cast<double>(partner - k));
    }
    // 1 − e^(−w) keeps w below 1; for example, 0.5 becomes about 0.39.
    if (w > 0.25f) w = static_cast<float>(1.0 - static_cast<float>(std::exp(-static_cast<double>(w))));
  }
};

}  // namespace

void react_cell(int& seed, CellCounts& c, bool vesicle_cell) {
  const EngineData& e = engine();
  float threshold = kSubstepThreshold;
  SubstepPlan plan;
  if (vesicle_cell) {
    plan_substeps_sensor(c.ca, c.b1, c.cab1, c.b2, c.cab2, c.s, c.cas, threshold, plan);
  } else {
    plan_substeps(c.ca, c.b1, c.cab1, c.b2, c.cab2, threshold, plan);
  }
  const int reactions = vesicle_cell ? 6 : 4;
  const int n = plan.substeps;
  int period[6];
  for (int i = 0; i < 6; ++i) period[i] = static_cast<int>(plan.period[static_cast<size_t>(i)]);
  auto scaled = [&](float rate, int i) { return static_cast<float>(static_cast<double>(rate) * period[i] / n); };
  float w1 = scaled(plan.r1, 0), w2 = scaled(plan.r2, 1), w5 = scaled(plan.r5, 4);
  const float q3 = scaled(e.p_unbind_b1, 2), q4 = scaled(e.p_unbind_b2, 3), q6 = scaled(e.p_unbind_sensor, 5);
  LiteralCell cell{seed, c.ca, c.b1, c.cab1, c.b2, c.cab2, c.s, c.cas};
  for (int b = 1; b <= n; ++b) {
    std::vector<int> due;
    for (int i = 1; i <= reactions; ++i) {
      if (b % period[i - 1] == 0) due.push_back(i);
    }
    std::vector<int> order;
    while (!due.empty()) {
      const int m = static_cast<int>(due.size());
      const float u = uniform_random(seed);
      // The clamp catches u·m + 1 reaching m + 1. With m = 3 and u = 0.5, the second due reaction
      // is picked.
      const int pick = std::min(static_cast<int>(static_cast<double>(u) * m + 1.0), m);
      order.push_back(due[static_cast<size_t>(pick - 1)]);
      due.erase(due.begin() + (pick - 1));
    }
    for (int r : order) {
      switch (r) {
        case 1: cell.bind(cell.b1, cell.cab1, w1); break;
        case 2: cell.bind(cell.b2, cell.cab2, w2); break;
        case 3: cell.release(cell.b1, cell.cab1, q3, w1); break;
        case 4: cell.release(cell.b2, cell.cab2, q4, w2); break;
        case 5: cell.bind(cell.s, cell.cas, w5); break;
        case 6: cell.release(cell.s, cell.cas, q6, w5); break;
      }
    }
  }
  c = CellCounts{static_cast<int>(cell.ca), static_cast<int>(cell.b1), static_cast<int>(cell.cab1),
                 static_cast<int>(cell.b2), static_cast<int>(cell.cab2), static_cast<int>(cell.s),
                 static_cast<int>(cell.cas)};
}

}  // namespace qv::literal

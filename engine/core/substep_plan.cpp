/*
 * Turns a cell's counts into its sub-step plan. binding_rates multiplies each free buffer count by
 * its per-ion binding probability, and substep_count halves the largest of these until it is at
 * most the threshold. plan_cell_substeps then gives each reaction a period from how much slower
 * its expected events are than the fastest reaction's. plan_substeps and plan_substeps_sensor only
 * pack their arguments into CellCounts.
 */
#include "core/substep_plan.h"

#include <cmath>

namespace qv {

BindingRates binding_rates(int b1, int b2, int s, bool vesicle_cell) {
  const EngineData& e = engine();
  BindingRates rates{product_f(b1, e.p_bind_b1), product_f(b2, e.p_bind_b2),
                     vesicle_cell ? product_f(s, e.p_bind_sensor) : 0.0f, 0.0f};
  rates.largest = rates.r1 > rates.r2 ? rates.r1 : rates.r2;
  // r5 stays 0 outside a vesicle cell, so only a vesicle cell's sensor rate can become the
  // largest.
  if (vesicle_cell && rates.r5 > rates.largest) rates.largest = rates.r5;
  return rates;
}

SubstepPlan plan_cell_substeps(const CellCounts& c, bool vesicle_cell, float threshold) {
  const EngineData& e = engine();
  const BindingRates rates = binding_rates(c.b1, c.b2, c.s, vesicle_cell);
  SubstepPlan plan;
  plan.r1 = rates.r1;
  plan.r2 = rates.r2;
  plan.r5 = rates.r5;
  plan.substeps = substep_count(rates.largest, threshold);
  // With a single sub-step every reaction keeps its default period of 1.
  if (plan.substeps <= 1) {
    plan.substeps = 1;
    return plan;
  }
  // Each reaction's period from how much slower its expected events are
  // than the fastest one's.
  const int reactions = vesicle_cell ? 6 : 4;
  const float expected[6] = {product_f(c.ca, plan.r1),         product_f(c.ca, plan.r2),
                             product_f(c.cab1, e.p_unbind_b1), product_f(c.cab2, e.p_unbind_b2),
                             product_f(c.ca, plan.r5),         product_f(c.cas, e.p_unbind_sensor)};
  float largest = expected[0] > expected[1] ? expected[0] : expected[1];
  for (int i = 2; i < reactions; ++i) {
    if (expected[i] > largest) largest = expected[i];
  }
  for (int i = 0; i < reactions; ++i) {
    // Expected counts no larger than 0.0001 in size take ratio 1, and so period 1, instead of
    // dividing by a near-zero value.
    const float ratio = std::fabs(expected[i]) > 0.0001f
                            ? static_cast<float>(static_cast<double>(largest) / expected[i])
                            : 1.0f;
    // Example: with 16 sub-steps and ratio 10, d goes 10, 5, 2.5, 1.25, so three halvings give
    // period 8. A ratio of 16 or more caps the period at the sub-step count.
    if (plan.substeps > ratio) {
      float d = ratio;
      int halvings = 0;
      while (d > 2.0f) {
        d = d / 2.0f;
        ++halvings;
      }
      plan.period[static_cast<size_t>(i)] = static_cast<float>(1 << halvings);
    } else {
      plan.period[static_cast<size_t>(i)] = static_cast<float>(plan.substeps);
    }
  }
  return plan;
}

void plan_substeps(int& ca, int& b1, int& cab1, int& b2, int& cab2, float& threshold,
                   SubstepPlan& plan) {
  plan = plan_cell_substeps(CellCounts{ca, b1, cab1, b2, cab2, 0, 0}, false, threshold);
}

void plan_substeps_sensor(int& ca, int& b1, int& cab1, int& b2, int& cab2, int& s, int& cas,
                          float& threshold, SubstepPlan& plan) {
  plan = plan_cell_substeps(CellCounts{ca, b1, cab1, b2, cab2, s, cas}, true, threshold);
}

}  // namespace qv

// The reaction rules every form of the reaction sweep shares: a cell's
// counts, its binding rates and the plan of its sub-steps.
#pragma once

#include <array>

#include "core/engine_data.h"

namespace qv {

constexpr float kSubstepThreshold = 0.2f;
constexpr int kMaxSubstepDoublings = 30;  // the sub-step count stops at 2^30

// Counts of one cell; the sensor pair is used only in a vesicle cell.
struct CellCounts {
  int ca, b1, cab1, b2, cab2, s, cas;
};

// The sub-step plan of one cell: N sub-steps, one period per reaction, and
// the binding rates per free calcium ion it was made from.
struct SubstepPlan {
  int substeps = 1;
  std::array<float, 6> period{1, 1, 1, 1, 1, 1};  // reactions 1..6 at 0..5
  float r1 = 0, r2 = 0, r5 = 0;
};

// a x b rounded once to float.
inline float product_f(double a, double b) { return static_cast<float>(a * b); }

// A cell's binding probabilities per free calcium ion (r5, the sensor's,
// only in a vesicle cell, else 0) and the largest of them, chosen as the
// sub-step planner chooses it.
struct BindingRates {
  float r1, r2, r5, largest;
};
BindingRates binding_rates(int b1, int b2, int s, bool vesicle_cell);

// N: the smallest power of two (at most 2^30) that brings the largest
// binding rate per sub-step down to the threshold.
inline int substep_count(float largest_rate, float threshold) {
  int doublings = 0;
  float x = largest_rate;
  while (x > threshold && doublings < kMaxSubstepDoublings) {
    x = x / 2.0f;
    ++doublings;
  }
  return 1 << doublings;
}

// The plan of a cell at `threshold`: four reactions, or six with the sensor
// terms in a vesicle cell.
SubstepPlan plan_cell_substeps(const CellCounts& counts, bool vesicle_cell, float threshold);

// The planner in the argument form of its definition, without and with the
// sensor terms.
void plan_substeps(int& ca, int& b1, int& cab1, int& b2, int& cab2, float& threshold,
                   SubstepPlan& plan);
void plan_substeps_sensor(int& ca, int& b1, int& cab1, int& b2, int& cab2, int& s, int& cas,
                          float& threshold, SubstepPlan& plan);

// The plan of a cell at the sub-step threshold.
inline SubstepPlan plan_for_cell(const CellCounts& counts, bool vesicle_cell) {
  return plan_cell_substeps(counts, vesicle_cell, kSubstepThreshold);
}

}  // namespace qv

// Calcium binding to and release from the two buffers and the vesicles'
// sensor sites, cell by cell, for one time step.
#pragma once

#include <array>
#include <cstdint>

#include "core/engine_data.h"

namespace qv {

constexpr float kSubstepThreshold = 0.2f;
constexpr int kMaxSubstepDoublings = 30;  // the sub-step count stops at 2^30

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

void plan_substeps(int& ca, int& b1, int& cab1, int& b2, int& cab2, float& threshold,
                   SubstepPlan& plan);
void plan_substeps_sensor(int& ca, int& b1, int& cab1, int& b2, int& cab2, int& s, int& cas,
                          float& threshold, SubstepPlan& plan);

// Counts of one cell; the sensor pair is used only in a vesicle cell.
struct CellCounts {
  int ca, b1, cab1, b2, cab2, s, cas;
};

// The plan of a cell at the sub-step threshold: plan_substeps, or
// plan_substeps_sensor in a vesicle cell.
SubstepPlan plan_for_cell(CellCounts counts, bool vesicle_cell);

// One binding run (calcium + partner -> product, probability w) and one
// release run (source -> calcium + partner, probability q, rescaling the
// matching binding probability w).
void bind_run(int& seed, std::int64_t& ca, std::int64_t& partner, std::int64_t& product, float& w);
void release_run(int& seed, std::int64_t& ca, std::int64_t& partner, std::int64_t& source, float q,
                 float& w);

// Runs the reactions of one cell for one step (the cell is already planned
// by the caller's choice of reaction set: 4 without, 6 with a sensor).
void react_cell(int& seed, CellCounts& counts, bool vesicle_cell);
// The same, adding the number of uniforms it drew to `draws`.
void react_cell(int& seed, CellCounts& counts, bool vesicle_cell, long long& draws);

// The chance of no event of a binomial draw (`trials`, `probability`) that
// draws one uniform and gives 0 exactly when that uniform is below it; -1
// where the draw is not decided by one uniform that way (a probability of
// one half or more, 10 or more expected events, or an undefined count).
float no_event_threshold(std::int64_t trials, float probability);

// No-event thresholds of one-sub-step reactions, from tables for small
// counts: releases (r = 0, 1, 2: buffer 1, buffer 2, sensor) by source
// count, bindings by partner count and free calcium, the binding probability
// being the partner count times the rate. Rebuilt when a rate changes, which
// is once per run in practice.
class NoEventTable {
 public:
  void update(const EngineData& e);
  float release(int r, int source) const;
  // `probability` is the binding probability the partner count gives.
  float binding(int r, int partner, int ca, float probability) const;

 private:
  static constexpr int kCounts = 64, kCalcium = 8;
  bool filled_ = false;
  float rates_[6] = {};
  float release_[3][kCounts] = {};
  float binding_[3][kCounts][kCalcium] = {};
};

// The engine's table, brought up to date with its rates. Not to be called
// while another thread reads the table.
const NoEventTable& no_event_table(const EngineData& e);

// For a cell of one sub-step whose reactions, this time, all happen to
// change nothing (each draws one uniform and no event): advances `seed` past
// the cell's uniforms, adds their number to `draws` and returns true, as
// react_cell would leave it. Otherwise returns false with `seed` and `draws`
// untouched, and the cell must go through react_cell. Cheaper than
// react_cell in that common case.
bool react_cell_if_quiet(int& seed, const CellCounts& counts, bool vesicle_cell, long long& draws);

// For a cell where no binding can happen (no free calcium, or no free
// partner) and whose releases are all unlikely: the
// uniforms react_cell draws when nothing is released (`draws`), and the
// smallest uniform (`threshold`, at least threshold_limit) that could make a
// release happen. While every uniform the cell draws stays below it, the
// cell's counts do not change. False when the cell is not of that kind.
bool predict_quiet_draws(const CellCounts& counts, bool vesicle_cell, float threshold_limit,
                         long long& draws, float& threshold);

// Benchmarks compare the sweep with other forms of it: a form set here
// (nullptr: the engine's own) reacts the engine's grids in place of react.
using ReactionSweepForm = void (*)(int& seed);
void use_reaction_sweep_form(ReactionSweepForm form);

void react(int& seed, SpeciesGrid& nca, SpeciesGrid& nb1, SpeciesGrid& nb2, SpeciesGrid& ncab1,
           SpeciesGrid& ncab2, MembraneGrid& sensor_free, MembraneGrid& sensor_bound,
           List1<int, kMaxObjects>& ves_x, List1<int, kMaxObjects>& ves_y);

}  // namespace qv

// Calcium binding to and release from the two buffers and the vesicles'
// sensor sites, cell by cell, for one time step.
#pragma once

#include <array>
#include <cstdint>

#include "engine_data.h"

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

void react(int& seed, SpeciesGrid& nca, SpeciesGrid& nb1, SpeciesGrid& nb2, SpeciesGrid& ncab1,
           SpeciesGrid& ncab2, MembraneGrid& sensor_free, MembraneGrid& sensor_bound,
           List1<int, kMaxObjects>& ves_x, List1<int, kMaxObjects>& ves_y);

}  // namespace qv

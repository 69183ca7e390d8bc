// The reactions of one cell for one time step, as the fast sweep runs them:
// calcium binding to and release from the two buffers and the vesicle's
// sensor sites, with short cuts for cells whose draws change nothing.
#pragma once

#include <cstdint>

#include "core/engine_data.h"
#include "core/substep_plan.h"
#include "fast/rate_snapshot.h"

namespace qv {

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
  RateSnapshot<6> rates_;
  float release_[3][kCounts] = {};
  float binding_[3][kCounts][kCalcium] = {};
};

// For a cell of one sub-step whose reactions, this time, all happen to
// change nothing (each draws one uniform and no event): advances `seed` past
// the cell's uniforms, adds their number to `draws` and returns true, as
// react_cell would leave it. Otherwise returns false with `seed` and `draws`
// untouched, and the cell must go through react_cell. Cheaper than
// react_cell in that common case.
// `table` is up to date with the engine's rates.
bool react_cell_if_quiet(int& seed, const CellCounts& counts, bool vesicle_cell,
                         const NoEventTable& table, long long& draws);

// For a cell where no binding can happen (no free calcium, or no free
// partner) and whose releases are all unlikely: the
// uniforms react_cell draws when nothing is released (`draws`), and the
// smallest uniform (`threshold`, at least threshold_limit) that could make a
// release happen. While every uniform the cell draws stays below it, the
// cell's counts do not change. False when the cell is not of that kind.
bool predict_quiet_draws(const CellCounts& counts, bool vesicle_cell, float threshold_limit,
                         long long& draws, float& threshold);

}  // namespace qv

// Classifies the cells of the reaction sweep: how many uniforms a cell draws
// while it does not change, and the smallest uniform that could change it,
// or that its draws cannot be known beforehand.
#pragma once

#include "core/engine_data.h"
#include "fast/domain_rows.h"
#include "fast/cell_reactions.h"
#include "fast/rate_snapshot.h"
#include "fast/sweep_cells.h"

namespace qv {

// Above every uniform: a cell with this threshold cannot change.
constexpr float kNever = 2.0f;

class CellClassifier {
 public:
  // Uniforms from `limit` up are noted by the stream scan: a cell is
  // predictable only where no smaller uniform could change it. `events`
  // is kept up to date with the engine's rates by its owner.
  CellClassifier(const EngineData& e, const NoEventTable& events, float limit)
      : e_(e), limit_(limit), events_(events) {}

  // Refreshes the tables when the rates change (once per run in practice);
  // `events` must be up to date first.
  void update();

  // The common cell, for consecutive rows one after another: draws[i] as
  // classify gives it (-1: unknown), or -2 where the cell needs `classify`;
  // threshold[i] with it.
  void classify_rows(const SweepGrids& g, const DomainRow* first_row, const DomainRow* end_row,
                     int* draws, float* threshold) const;

  // Any cell: its draws (threshold kNever when nothing can change it), or -1.
  long long classify(const CellCounts& c, bool vesicle, float& threshold) const;

 private:
  static constexpr int kCached = 64;

  int classify_fast(int ca, int b1, int cab1, int b2, int cab2, float& threshold) const;
  static int one_substep_limit(float rate);
  static void classify_rows_wide(const CellClassifier& c, const SweepGrids& g,
                                 const DomainRow* first_row, const DomainRow* end_row, int* draws,
                                 float* threshold);

  const EngineData& e_;
  float limit_;
  RateSnapshot<5> rates_;
  const NoEventTable& events_;
  float pair_threshold_[kCached * kCached] = {};
  int b1_limit_ = -1, b2_limit_ = -1;
};

}  // namespace qv

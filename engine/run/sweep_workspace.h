// The sweeps' scratch for one run, owned by the time loop and passed to
// every sweep: nothing of a sweep's state lives anywhere else.
#pragma once

#include <memory>

#include "core/engine_data.h"
#include "fast/diffusion.h"
#include "fast/reaction_sweep.h"

namespace qv {

struct SweepWorkspace {
  DiffusionWorkspace diffusion;
  ReactionWorkspace reactions;

  // The literal diffusion's work grid, made on first use: the fast sweeps
  // never need it.
  SpeciesGrid& arrived() {
    if (!arrived_) arrived_ = std::make_unique<SpeciesGrid>();
    return *arrived_;
  }

 private:
  std::unique_ptr<SpeciesGrid> arrived_;
};

}  // namespace qv

// The chemistry of one cell for one step exactly as defined: the form that
// the engine's fast cell reaction reproduces draw for draw.
#pragma once

#include "core/substep_plan.h"

namespace qv::literal {

// Sub-steps and periods from the planner, the due reactions of each
// sub-step in a random order, binding and release runs with their
// corrections and rescalings; every binomial draw sets up afresh.
void react_cell(int& seed, CellCounts& counts, bool vesicle_cell);

}  // namespace qv::literal

// The reaction sweep over the whole domain, as the engine runs it: the
// literal sweep's results, draw for draw, reached by jumping over the cells
// whose draws cannot change them.
#pragma once

#include "core/engine_data.h"

namespace qv {

// Benchmarks compare the sweep with other forms of it: a form set here
// (nullptr: the engine's own) reacts the engine's grids in place of react.
using ReactionSweepForm = void (*)(int& seed);
void use_reaction_sweep_form(ReactionSweepForm form);

// The chemistry of one time step in every cell of the domain, in the
// literal sweep's order and with its draws.
void react(int& seed, SpeciesGrid& nca, SpeciesGrid& nb1, SpeciesGrid& nb2, SpeciesGrid& ncab1,
           SpeciesGrid& ncab2, MembraneGrid& sensor_free, MembraneGrid& sensor_bound,
           List1<int, kMaxObjects>& ves_x, List1<int, kMaxObjects>& ves_y);

}  // namespace qv

// One step of lattice diffusion of one particle species.
#pragma once

#include "core/engine_data.h"

namespace qv {

// Every particle in a domain cell at the start of the call hops at most once:
// per axis it stays (1/2) or moves back or forward (1/4 each); hops that
// would leave the domain are refused. Cells are split into blocks of 64,
// moved by the walk's exact mean, and a remainder moved one by one
// (3 uniforms per particle). The grid's total is unchanged.
void diffuse_species(int& seed, SpeciesGrid& grid);

// The same as diffuse_species on each of the grids in turn, with the same
// draws and results, but sharing one hand-over to the threads.
void diffuse_species_in_turn(int& seed, SpeciesGrid* const* grids, int grid_count);

}  // namespace qv

// One step of lattice diffusion of one particle species, as the engine
// runs it: the literal sweep's results (literal/diffusion_sweep.h), draw for
// draw, from slabs of layers moved side by side.
#pragma once

#include "core/engine_data.h"
#include "fast/sweep_scratch.h"

namespace qv {

// The sweep's scratch from call to call: the domain's rows and masks
// (rebuilt only when the domain changes) and the slabs' lists.
struct DiffusionScratch;
using DiffusionWorkspace = SweepScratch<DiffusionScratch>;

// Every particle in a domain cell at the start of the call hops at most once:
// per axis it stays (1/2) or moves back or forward (1/4 each); hops that
// would leave the domain are refused. Cells are split into blocks of 64,
// moved by the walk's exact mean, and a remainder moved one by one
// (3 uniforms per particle). The grid's total is unchanged.
void diffuse_species(int& seed, SpeciesGrid& grid, DiffusionWorkspace& work);

// The same as diffuse_species on each of the grids in turn, with the same
// draws and results, but sharing one hand-over to the threads.
void diffuse_species_in_turn(int& seed, SpeciesGrid* const* grids, int grid_count,
                             DiffusionWorkspace& work);

}  // namespace qv

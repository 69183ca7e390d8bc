// One step of lattice diffusion of one particle species, as the engine
// runs it: the literal sweep's results (literal/diffusion_sweep.h), draw for
// draw, from slabs of layers moved side by side.
#pragma once

#include <functional>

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

// One step's diffusion of calcium, a stop check, and the diffusion of the
// buffers due (up to 4 grids), with the draws and results of diffuse_species
// on each grid in turn. stop_after_calcium runs on the calling thread once
// calcium has diffused; when it returns true the buffers are left as they
// were and so is this function, returning true.
bool diffuse_calcium_then_buffers(int& seed, SpeciesGrid& calcium, SpeciesGrid* const* buffers,
                                  int buffer_count, const std::function<bool()>& stop_after_calcium,
                                  DiffusionWorkspace& work);

}  // namespace qv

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

// What a step does beside its diffusion, on the same threads: the stop
// checks after calcium and after the buffers, on the calling thread (either
// may be empty; true ends the step), and a scan that only reads the grids
// after diffusion, in parts: plan_scan is told the number of threads before
// diffusion starts and returns the number of parts (0: no scan), scan_part
// then runs once for each part.
struct DiffusionStepHooks {
  std::function<bool()> stop_after_calcium;
  std::function<bool()> stop_after_buffers;
  std::function<int(int threads)> plan_scan;
  std::function<void(int part)> scan_part;
};

// One step's diffusion of calcium, the check after it, the diffusion of the
// buffers due (up to 4 grids), the check after them and the scan, with the
// draws and results of diffuse_species on each grid in turn. Returns true
// when a check ends the step; a stop after calcium leaves the buffers as
// they were, and the scan's parts are then not all scanned.
bool diffuse_calcium_then_buffers(int& seed, SpeciesGrid& calcium, SpeciesGrid* const* buffers,
                                  int buffer_count, const DiffusionStepHooks& hooks,
                                  DiffusionWorkspace& work);

}  // namespace qv

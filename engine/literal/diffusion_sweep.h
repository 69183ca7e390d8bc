// Lattice diffusion of one species exactly as defined, cell by cell: the
// form that the engine's fast sweep reproduces draw for draw.
#pragma once

#include "core/engine_data.h"

namespace qv::literal {

// One diffusion step of `grid`: every particle in a domain cell at the
// start hops at most once, crowded cells move their blocks of 64 by the
// walk's mean. `arrived` is the sweep's work grid (only its domain cells
// are used; their values on entry do not matter).
void diffuse_species(int& seed, SpeciesGrid& grid, SpeciesGrid& arrived);

}  // namespace qv::literal

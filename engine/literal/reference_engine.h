// Literal, unoptimised forms of the diffusion and reaction sweeps and of the
// reaction of one cell, written straight from their definitions: the
// engine's fast paths must match them draw for draw.
#pragma once

#include "core/engine_data.h"
#include "fast/reactions.h"

namespace qv {

void reference_diffuse_species(int& seed, SpeciesGrid& grid);
void reference_react(int& seed);
void reference_react_cell(int& seed, CellCounts& counts, bool vesicle_cell);

}  // namespace qv

// Literal, unoptimised forms of the diffusion and reaction sweeps, written
// straight from their definitions: the engine's fast paths must match them
// draw for draw.
#pragma once

#include "engine_data.h"

namespace qv::test {

void reference_diffuse_species(int& seed, SpeciesGrid& grid);
void reference_react(int& seed);

}  // namespace qv::test

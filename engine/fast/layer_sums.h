// Sums of one layer's particle counts, as the slice records take them.
#pragma once

#include "core/engine_data.h"

namespace qv {

// The counts of layer z added in sweep order (y, then x ascending) into a
// float, each addition rounded to float.
float sum_layer(const EngineData& e, const SpeciesGrid& grid, int z);

}  // namespace qv

// The constants a run derives from its parameters and its geometry.
#pragma once

#include "core/engine_data.h"

namespace qv {

// Fills the engine's derived constants (cell volume, time step,
// probabilities, initial numbers, influx, step counts, map and frame steps)
// from the arguments and the parameter block. setup_geometry must have run.
void derive_constants(float& deltax, float& difca, float& difbf, float& difbm,
                      float& di0, float& fhz, float& tpulse, float& tsimul,
                      int& nmaps, std::array<float, kTmapSlots>& tmap);

}  // namespace qv

// Domain geometry tables: cells along an axis, the cell edge, the time step
// and the layers' radii and row half-widths.
#pragma once

#include "core/engine_data.h"

namespace qv {

// out := INT(a / b).
void ratio_to_int(int& out, float& a, float& b);

// Cells along a length: INT(length / deltax), clamped to 1..kMaxCellsPerAxis.
int cells_along(float length, float deltax);

// The cell edge that makes radius_cells cells plus half the centre cell span
// exactly rbas.
float adjusted_deltax(float rbas, int radius_cells);

// The time step of a cell edge and a calcium diffusion coefficient, in s and
// in ms, each rounded to float as the run stores it.
struct TimeStep {
  float dt;
  float dt_ms;
};
TimeStep time_step(float deltax, float difca);

// Builds layer_radius, row_halfwidth and layer_cells for layers 1..nz and
// total_cells. Needs 1 <= nr, nz <= 100. A cone (imicro 1) shallower than its
// radius becomes a truncated cone: one layer per radius step.
void setup_geometry(int& imicro, int& nr, int& nz,
                    std::array<int, kLayers>& layer_radius,
                    RowTable& row_halfwidth,
                    std::array<int, kLayers>& layer_cells, int& total_cells);

// The deepest of layers 1..nz that has cells (past a cone's apex none do);
// 1 when none has.
int deepest_layer_with_cells(const std::array<int, kLayers>& layer_cells, int nz);

}  // namespace qv

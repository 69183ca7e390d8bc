/*
 * Turns lengths into cell counts and builds the per-layer disk tables that placement reads back by
 * layer and row. cells_along and adjusted_deltax size the cell edge, time_step derives dt from it,
 * and setup_geometry fills each layer's radius, row half-widths and cell counts.
 */
#include "core/geometry.h"

#include <algorithm>
#include <cmath>

#include "core/int_rule.h"

namespace qv {

void ratio_to_int(int& out, float& a, float& b) {
  out = int_trunc(static_cast<double>(a) / static_cast<double>(b));
}

int cells_along(float length, float deltax) {
  int cells = 0;
  ratio_to_int(cells, length, deltax);
  // A length shorter than one edge gives INT 0, raised to 1.
  return std::clamp(cells, 1, kMaxCellsPerAxis);
}

float adjusted_deltax(float rbas, int radius_cells) {
  // Example: rbas 1.0 and 2 cells give 1.0 / 2.5 = 0.4.
  return static_cast<float>(static_cast<double>(rbas) / (radius_cells + 0.5));
}

TimeStep time_step(float deltax, float difca) {
  const double dx = deltax;
  // Example: deltax 0.02 and difca 0.2 give 0.0004 * 0.25 / 0.2 = 0.0005, so dt_ms is 0.5.
  const float dt = static_cast<float>(dx * dx * 0.25 / difca);
  return {dt, static_cast<float>(static_cast<double>(dt) * 1000.0f)};
}

void setup_geometry(int& imicro, int& nr, int& nz,
                    std::array<int, kLayers>& layer_radius,
                    RowTable& row_halfwidth,
                    std::array<int, kLayers>& layer_cells, int& total_cells) {
  total_cells = 0;
  if (imicro == 1) {
    int layer_step = int_trunc(static_cast<double>(nz) / nr);
    // A cone shallower than its radius would divide by zero: shrink the
    // radius by one cell per layer instead (a truncated cone).
    if (layer_step < 1) layer_step = 1;
    for (int z = 1; z <= nz; ++z) {
      // Example: nr 10 and nz 20 give a step of 2, so radii 10, 10, 9, 9 and so on.
      layer_radius[z] = int_trunc(nr + 1 - static_cast<double>(z) / layer_step);
    }
  } else {
    for (int z = 1; z <= nz; ++z) layer_radius[z] = nr;
  }

  for (int z = 1; z <= nz; ++z) {
    const int radius = layer_radius[z];
    int cells = 0;
    for (int y = -radius; y <= radius; ++y) {
      // Example: radius 2 gives half-widths 0, 1, 2, 1, 0, which is 13 cells.
      const float root = static_cast<float>(std::sqrt(static_cast<double>(radius * radius - y * y)));
      const int half = int_trunc(root);
      row_halfwidth(z, y) = half;
      cells += 2 * half + 1;
    }
    layer_cells[z] = cells;
    total_cells += cells;
  }
}

int deepest_layer_with_cells(const std::array<int, kLayers>& layer_cells, int nz) {
  int deepest = 1;
  for (int z = 1; z <= std::min(nz, kMaxLayer); ++z) {
    // A negative radius past a cone's apex runs no rows, so that layer counts 0 cells.
    if (layer_cells[static_cast<size_t>(z)] > 0) deepest = z;
  }
  return deepest;
}

}  // namespace qv

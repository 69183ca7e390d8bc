// Placement of channels and vesicles on the membrane layer and the initial
// spread of particles over the domain.
#pragma once

#include "core/engine_data.h"

namespace qv {

// Places n objects on distinct random membrane cells, writing X(k), Y(k) for
// k = 1..n. n is first lowered to what can be placed: the choosable cells
// (layer_cells(1) - 4, the rim cells on the axes are never drawn) and the
// list capacity.
void place_random(int& seed, int& n, List1<int, kMaxObjects>& X, List1<int, kMaxObjects>& Y);

// Adds N particles to grid: an even share in every domain cell and the
// remainder one by one at random. On return N holds the remainder.
void distribute_particles(int& seed, std::array<int, kLayers>& layer_cells, int& N,
                          int& total_cells, SpeciesGrid& grid);

// grid2d(x, y) := v.
void set_cell(MembraneGrid& grid2d, int& x, int& y, int& v);

// True when (x, y, z) is a cell of the domain.
inline bool inside_domain(const EngineData& e, int x, int y, int z) {
  if (z < 1 || z > e.nz) return false;
  const int radius = e.layer_radius[static_cast<size_t>(z)];
  if (y < -radius || y > radius) return false;
  const int half = e.row_halfwidth(z, y);
  return x >= -half && x <= half;
}

// True when (x, y) lies on the membrane-layer grids at all.
inline bool on_grid(int x, int y) {
  return x >= -kGridHalf && x <= kGridHalf && y >= -kGridHalf && y <= kGridHalf;
}

}  // namespace qv

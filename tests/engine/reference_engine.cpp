/*
 * Walks every domain cell layer by layer, row by row, and spends the shared seed in that order, so
 * the walk fixes the draw sequence. Diffusion moves the part of each count below 64 one particle
 * at a time, with three uniforms each. It moves each full block of 64 over the 27 neighbours in
 * fixed shares. Reaction loads each cell into CellCounts, adding sensor counts only at first-layer
 * vesicle cells, calls react_cell and writes the counts back.
 */
#include "reference_engine.h"

#include "placement.h"
#include "random.h"
#include "reactions.h"

namespace qv::test {

namespace {

int axis_offset(float u) {
  // Stay with probability 1/2, step −1 for u in (0.5, 0.75), step +1 from 0.75 up: one quarter
  // each way.
  if (u <= 0.5f) return 0;
  return u < 0.75f ? -1 : 1;
}

template <typename Visit>
void for_each_cell(const EngineData& e, Visit&& visit) {
  for (int z = 1; z <= e.nz; ++z) {
    const int radius = e.layer_radius[static_cast<size_t>(z)];
    for (int y = -radius; y <= radius; ++y) {
      const int half = e.row_halfwidth(z, y);
      for (int x = -half; x <= half; ++x) visit(x, y, z);
    }
  }
}

}  // namespace

void reference_diffuse_species(int& seed, SpeciesGrid& grid) {
  const EngineData& e = engine();
  // arrived persists between calls and is cleared over the domain first. move adjusts it with
  // grid, so grid − arrived stays each cell's count at sweep start. Particles that already moved
  // this sweep are never moved twice.
  static SpeciesGrid arrived;
  for_each_cell(e, [&](int x, int y, int z) { arrived(x, y, z) = 0; });
  auto move = [&](int x, int y, int z, int tx, int ty, int tz, int count) {
    grid(tx, ty, tz) += count;
    arrived(tx, ty, tz) += count;
    grid(x, y, z) -= count;
    arrived(x, y, z) -= count;
  };
  for_each_cell(e, [&](int x, int y, int z) {
    const int n = grid(x, y, z) - arrived(x, y, z);
    // Example: n = 130 gives 2 blocks and 2 single particles.
    const int blocks = n / 64;
    const int singles = n - 64 * blocks;
    for (int i = 0; i < singles; ++i) {
      const int dx = axis_offset(uniform_random(seed));
      const int dy = axis_offset(uniform_random(seed));
      const int dz = axis_offset(uniform_random(seed));
      // A move that would leave the domain is dropped, so that particle stays put.
      if (inside_domain(e, x + dx, y + dy, z + dz)) move(x, y, z, x + dx, y + dy, z + dz, 1);
    }
    if (blocks <= 0) return;
    for (int dz = -1; dz <= 1; ++dz)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int k = (dx != 0) + (dy != 0) + (dz != 0);
          if (inside_domain(e, x + dx, y + dy, z + dz)) {
            // 8 >> k gives 8 to stay, 4 per face, 2 per edge and 1 per corner: 8 + 24 + 24 + 8 =
            // 64. That is the product of the 1/2, 1/4, 1/4 axis odds. Shares aimed outside the
            // domain stay in the cell.
            move(x, y, z, x + dx, y + dy, z + dz, (8 >> k) * blocks);
          }
        }
  });
}

void reference_react(int& seed) {
  EngineData& e = engine();
  for_each_cell(e, [&](int x, int y, int z) {
    bool vesicle_cell = false;
    // Vesicles sit only in layer 1. A cell listed twice is still one vesicle cell, since the loop
    // only sets a flag.
    if (z == 1) {
      for (int k = 1; k <= e.nves_left; ++k) {
        if (e.ves_x(k) == x && e.ves_y(k) == y) vesicle_cell = true;
      }
    }
    // Sensor counts stay 0 off vesicle cells, and only vesicle cells have sensor counts written
    // back.
    CellCounts c{e.nca(x, y, z), e.nb1(x, y, z), e.ncab1(x, y, z), e.nb2(x, y, z),
                 e.ncab2(x, y, z), 0, 0};
    if (vesicle_cell) {
      c.s = e.sensor_free(x, y);
      c.cas = e.sensor_bound(x, y);
    }
    react_cell(seed, c, vesicle_cell);
    e.nca(x, y, z) = c.ca;
    e.nb1(x, y, z) = c.b1;
    e.ncab1(x, y, z) = c.cab1;
    e.nb2(x, y, z) = c.b2;
    e.ncab2(x, y, z) = c.cab2;
    if (vesicle_cell) {
      e.sensor_free(x, y) = c.s;
      e.sensor_bound(x, y) = c.cas;
    }
  });
}

}  // namespace qv::test

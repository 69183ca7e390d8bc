/*
 * Moves the particles each domain cell held at the start of the step: the remainder after blocks
 * of 64 hop singly on random draws, and the blocks are split over the 27 neighbours by fixed
 * weights.
 */
#include "literal/diffusion_sweep.h"

#include "core/domain_cells.h"
#include "core/placement.h"
#include "core/random.h"

namespace qv::literal {

namespace {

int axis_offset(float u) {
  if (u <= 0.5f) return 0;
  return u < 0.75f ? -1 : 1;
}

}  // namespace

void diffuse_species(int& seed, SpeciesGrid& grid, SpeciesGrid& arrived) {
  const EngineData& e = engine();
  for_each_domain_cell(e, [&](int x, int y, int z) { arrived(x, y, z) = 0; });
  auto move = [&](int x, int y, int z, int tx, int ty, int tz, int count) {
    grid(tx, ty, tz) += count;
    arrived(tx, ty, tz) += count;
    grid(x, y, z) -= count;
    arrived(x, y, z) -= count;
  };
  for_each_domain_cell(e, [&](int x, int y, int z) {
    // move keeps grid − arrived equal to the start count, so particles that hopped in from earlier
    // cells are not moved twice.
    const int n = grid(x, y, z) - arrived(x, y, z);
    const int blocks = n / 64;
    const int singles = n - 64 * blocks;
    for (int i = 0; i < singles; ++i) {
      const int dx = axis_offset(uniform_random(seed));
      const int dy = axis_offset(uniform_random(seed));
      const int dz = axis_offset(uniform_random(seed));
      if (inside_domain(e, x + dx, y + dy, z + dz)) move(x, y, z, x + dx, y + dy, z + dz, 1);
    }
    if (blocks <= 0) return;
    for (int dz = -1; dz <= 1; ++dz)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int k = (dx != 0) + (dy != 0) + (dz != 0);
          if (inside_domain(e, x + dx, y + dy, z + dz)) {
            // Weights 8 >> k sum to 64 over the 27 offsets (8 + 6·4 + 12·2 + 8·1), matching the
            // per-axis odds 1/2, 1/4, 1/4; a share aimed outside the domain stays in the cell.
            move(x, y, z, x + dx, y + dy, z + dz, (8 >> k) * blocks);
          }
        }
  });
}

}  // namespace qv::literal

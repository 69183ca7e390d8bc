#include "diffusion.h"

#include "placement.h"
#include "random.h"

namespace qv {

namespace {

int axis_offset(float u) {
  if (u <= 0.5f) return 0;
  return u < 0.75f ? -1 : 1;
}

SpeciesGrid& arrived_grid() {
  static SpeciesGrid arrived;
  return arrived;
}

}  // namespace

void diffuse_species(int& seed, SpeciesGrid& grid) {
  const EngineData& e = engine();
  SpeciesGrid& arrived = arrived_grid();
  auto for_each_cell = [&e](auto&& visit) {
    for (int z = 1; z <= e.nz; ++z) {
      const int radius = e.layer_radius[static_cast<size_t>(z)];
      for (int y = -radius; y <= radius; ++y) {
        const int half = e.row_halfwidth(z, y);
        for (int x = -half; x <= half; ++x) visit(x, y, z);
      }
    }
  };
  for_each_cell([&](int x, int y, int z) { arrived(x, y, z) = 0; });

  auto move = [&](int x, int y, int z, int tx, int ty, int tz, int count) {
    grid(tx, ty, tz) += count;
    arrived(tx, ty, tz) += count;
    grid(x, y, z) -= count;
    arrived(x, y, z) -= count;
  };

  for_each_cell([&](int x, int y, int z) {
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
    for (int dz = -1; dz <= 1; ++dz) {
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int k = (dx != 0) + (dy != 0) + (dz != 0);
          const int share = (8 >> k) * blocks;
          if (inside_domain(e, x + dx, y + dy, z + dz)) {
            move(x, y, z, x + dx, y + dy, z + dz, share);
          }
        }
      }
    }
  });
}

}  // namespace qv

#include "layer_sums.h"

#include <cstdlib>

namespace qv {

float sum_layer(const EngineData& e, const SpeciesGrid& grid, int z) {
  const int radius = e.layer_radius[static_cast<size_t>(z)];
  // While every partial sum stays below 2^24 in magnitude, each rounded
  // addition is exact, so the float sum is the integer total: it is then
  // taken in integers, which vectorise, instead of one rounding at a time.
  long long total = 0, magnitude = 0;
  for (int y = -radius; y <= radius; ++y) {
    const int half = e.row_halfwidth(z, y);
    const int* row = grid.cells.data() + SpeciesGrid::checked(-half, y, z);
    for (int i = 0; i <= 2 * half; ++i) {
      total += row[i];
      magnitude += std::llabs(row[i]);
    }
  }
  if (magnitude < (1LL << 24)) return static_cast<float>(total);
  float sum = 0.0f;
  for (int y = -radius; y <= radius; ++y) {
    const int half = e.row_halfwidth(z, y);
    for (int x = -half; x <= half; ++x) sum = static_cast<float>(static_cast<double>(sum) + grid(x, y, z));
  }
  return sum;
}

}  // namespace qv

/*
 * Flattens the engine's layered geometry into rows in z, then y order, each with its running cell
 * offset, plus the index of each layer's first row. split_slabs then reads those offsets to cut
 * the layers into slabs of near-equal cell count, so collect_domain_rows must be called on the
 * same rows first.
 */
#include "fast/domain_rows.h"

#include <algorithm>

namespace qv {

void collect_domain_rows(const EngineData& e, DomainRows& out) {
  out.rows.clear();
  out.cells = 0;
  const int nz = std::max(e.nz, 0);
  // Sized nz + 2 so that entry nz + 1 can hold the end of the domain.
  out.layer_row.assign(static_cast<size_t>(nz) + 2, 0);
  for (int z = 1; z <= nz; ++z) {
    out.layer_row[static_cast<size_t>(z)] = static_cast<int>(out.rows.size());
    const int radius = e.layer_radius[static_cast<size_t>(z)];
    for (int y = -radius; y <= radius; ++y) {
      const int half = e.row_halfwidth(z, y);
      out.rows.push_back(DomainRow{z, y, half, grid_index(-half, y, z), out.cells});
      out.cells += 2 * half + 1;
    }
  }
  out.layer_row[static_cast<size_t>(nz) + 1] = static_cast<int>(out.rows.size());
}

void split_slabs(const DomainRows& rows, int nz, int threads, std::vector<int>& bounds) {
  const int wanted = threads > 1 ? 2 * threads : 1;
  // Capped at nz / 2 so that every slab gets two layers; with nz below 2 there is a single slab.
  const int count = std::max(1, std::min(wanted, nz / 2));
  const int row_count = static_cast<int>(rows.rows.size());
  const std::vector<int>& layer_row = rows.layer_row;
  auto first_cell = [&](int z) { return rows.first_cell_of(layer_row[static_cast<size_t>(z)]); };
  bounds.assign(1, 0);
  int layer = 1;
  for (int s = 0; s < count; ++s) {
    // With 1000 cells and 4 slabs, slab 0's target is 250: its end is the first layer starting at
    // or past cell 250.
    const long long target = static_cast<long long>(rows.cells) * (s + 1) / count;
    // At least two layers, and leave two for every slab still to come.
    int end = layer + 2;
    const int last_end = nz + 1 - 2 * (count - s - 1);
    while (end < last_end && first_cell(end) < target) ++end;
    if (s == count - 1) end = nz + 1;
    bounds.push_back(layer_row[static_cast<size_t>(std::min(end, nz + 1))]);
    layer = end;
  }
  // Ends the last slab at the very last row.
  bounds.back() = row_count;
}

}  // namespace qv

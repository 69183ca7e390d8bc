// The domain's rows in sweep order (z, then y, then x ascending), with the
// grid index of each row's first cell, so sweeps can walk flat memory.
#pragma once

#include <cstdint>
#include <vector>

#include "core/engine_data.h"

namespace qv {

struct DomainRow {
  int z;
  int y;
  int half;        // cells x = -half .. +half
  int first_grid;  // grid_index(-half, y, z)
  int first_cell;  // position of the row's first cell in sweep order
};

struct DomainRows {
  std::vector<DomainRow> rows;
  int cells = 0;
  // Layer z's rows start at layer_row[z] (z = 1 .. nz + 1); a layer without
  // cells starts where the next one does, and layer nz + 1 at the end.
  std::vector<int> layer_row;

  // Where row r starts in sweep order; for r == rows.size(), the end of the
  // domain. A slab or part past the deepest layer with cells starts there,
  // with no row of its own to read.
  int first_cell_of(int r) const {
    return r < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(r)].first_cell : cells;
  }
};

// Rows lie far apart in a grid and are too short for the processor's own
// prefetching: sweeps ask for the first cells of the row kPrefetchRows
// ahead (from its first cell in a grid), four cache lines of it. A prefetch
// never faults, so lines past a short row are harmless.
constexpr int kPrefetchRows = 3;
inline void prefetch_row(const int* first_cell) {
  const auto first = reinterpret_cast<std::uintptr_t>(first_cell);
  for (std::uintptr_t line = 0; line < 4; ++line) {
    __builtin_prefetch(reinterpret_cast<const void*>(first + 64 * line));
  }
}

// Rebuilds `out` from the engine's geometry tables.
void collect_domain_rows(const EngineData& e, DomainRows& out);

// Splits the layers into slabs of at least two layers each, with about
// equal cell counts, for `threads` threads: two slabs a thread (one when
// threads is 1), fewer when there are not enough layers. Slab s holds rows
// bounds[s] .. bounds[s + 1]. A diffusion move reaches only one layer into
// the neighbouring slabs, so slabs of one parity can move side by side;
// thread t works on slabs 2t and 2t + 1.
void split_slabs(const DomainRows& rows, int nz, int threads, std::vector<int>& bounds);

}  // namespace qv

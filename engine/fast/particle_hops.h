// The hops of a diffusion sweep's single particles: the 0 to 63 that remain
// of each cell's count after its blocks of 64, moved cell by cell.
#pragma once

#include <cstdint>
#include <vector>

#include "fast/domain_rows.h"

namespace qv {

// The grid offset of the neighbour in direction code
// d = (dx + 1) + 3 (dy + 1) + 9 (dz + 1), the code of SlabSingles::neighbours.
constexpr int direction_offset(int d) {
  return (d % 3 - 1) + kGridSide * (d / 3 % 3 - 1) + kPlaneCells * (d / 9 - 1);
}

// Room after the end of a slab's singles: the AVX-512 forms read them 16
// cells at a time.
constexpr int kSinglesPadding = 16;

// The single particles of a run of consecutive rows: the cell at place c of
// the run (rows[0].first_cell + c in sweep order) holds singles[c] of them;
// neighbours[c] tells which of that cell's 26 neighbours are inside the
// domain, bit (dx + 1) + 3 (dy + 1) + 9 (dz + 1); grid_index[c] is its
// grid index.
struct SlabSingles {
  const DomainRow* rows;
  int row_count;
  unsigned char* singles;
  const std::uint32_t* neighbours;
  const int* grid_index;

  int cell_count() const {
    if (row_count == 0) return 0;
    const DomainRow& last = rows[row_count - 1];
    return last.first_cell + 2 * last.half + 1 - rows[0].first_cell;
  }
};

// Takes each cell's single particles out of `grid` (n mod 64, none from an
// empty or negative count), notes their number in slab.singles (sized for
// the run's cells plus kSinglesPadding), and the grid index of every cell
// that holds 64 or more in `crowded`. Returns the run's single particles.
long long take_singles(const SlabSingles& slab, int* grid, std::vector<int>& crowded);

// Moves the taken particles in sweep order, particle after particle within
// a cell, the first particle hopping by draws 1 .. 3 after `start_state` (x,
// y, z axis), and adds each to the cell it lands on: the target, or its own
// cell when inside[target] is 0. Processors with AVX-512 work out 16
// particles' hops at once, one particle per lane, straight from the counts.
void move_singles(const SlabSingles& slab, int start_state, const unsigned char* inside, int* grid);

}  // namespace qv

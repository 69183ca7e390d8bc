// The cells of the reaction sweep as its parts see them: a cell by grid
// index, the counts of a row, and the species of one cell.
#pragma once

#include "core/engine_data.h"
#include "fast/domain_rows.h"
#include "core/substep_plan.h"

namespace qv {

// A cell of the sweep: its grid index, and whether it holds a vesicle.
struct SweepCell {
  int grid;
  bool vesicle;

  // The membrane cell (x, y) of a cell of layer 1.
  int x() const { return grid % kPlaneCells % kGridSide - kGridHalf; }
  int y() const { return grid % kPlaneCells / kGridSide - kGridHalf; }
};

// The counts of one row's cells, from its first cell on.
struct RowCounts {
  const int* ca;
  const int* b1;
  const int* cab1;
  const int* b2;
  const int* cab2;
};

// The species a reaction sweep reads and writes, cell by cell or row by row.
struct SweepGrids {
  SpeciesGrid& nca;
  SpeciesGrid& nb1;
  SpeciesGrid& nb2;
  SpeciesGrid& ncab1;
  SpeciesGrid& ncab2;
  MembraneGrid& sensor_free;
  MembraneGrid& sensor_bound;

  RowCounts row_counts(const DomainRow& row) const {
    const int i = row.first_grid;
    return RowCounts{nca.cells.data() + i, nb1.cells.data() + i, ncab1.cells.data() + i,
                     nb2.cells.data() + i, ncab2.cells.data() + i};
  }
  CellCounts read(const SweepCell& cell) const {
    const int i = cell.grid;
    CellCounts c{nca.cells[i], nb1.cells[i], ncab1.cells[i], nb2.cells[i], ncab2.cells[i], 0, 0};
    if (cell.vesicle) {
      c.s = sensor_free(cell.x(), cell.y());
      c.cas = sensor_bound(cell.x(), cell.y());
    }
    return c;
  }
  void write(const SweepCell& cell, const CellCounts& c) const {
    const int i = cell.grid;
    nca.cells[i] = c.ca;
    nb1.cells[i] = c.b1;
    ncab1.cells[i] = c.cab1;
    nb2.cells[i] = c.b2;
    ncab2.cells[i] = c.cab2;
    if (cell.vesicle) {
      sensor_free(cell.x(), cell.y()) = c.s;
      sensor_bound(cell.x(), cell.y()) = c.cas;
    }
  }
};

}  // namespace qv

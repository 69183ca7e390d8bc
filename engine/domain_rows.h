// The domain's rows in sweep order (z, then y, then x ascending), with the
// grid index of each row's first cell, so sweeps can walk flat memory.
#pragma once

#include <vector>

#include "engine_data.h"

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
};

// Rebuilds `out` from the engine's geometry tables.
void collect_domain_rows(const EngineData& e, DomainRows& out);

// Splits the rows into at most `parts` consecutive ranges of about equal
// cell counts; bounds[i] .. bounds[i + 1] is range i.
void split_rows(const DomainRows& rows, int parts, std::vector<int>& bounds);

}  // namespace qv

/*
 * Passes each domain cell's counts through react_cell and writes the results back, in
 * for_each_domain_cell's order, with one shared seed.
 */
#include "literal/reaction_sweep.h"

#include "core/domain_cells.h"
#include "literal/react_cell.h"

namespace qv::literal {

void react(int& seed, SpeciesGrid& nca, SpeciesGrid& nb1, SpeciesGrid& nb2, SpeciesGrid& ncab1,
           SpeciesGrid& ncab2, MembraneGrid& sensor_free, MembraneGrid& sensor_bound,
           List1<int, kMaxObjects>& ves_x, List1<int, kMaxObjects>& ves_y) {
  const EngineData& e = engine();
  for_each_domain_cell(e, [&](int x, int y, int z) {
    bool vesicle_cell = false;
    // Sensor grids are indexed by (x, y) for layer 1 only; other cells react with zero sensor
    // counts and never write to those grids.
    if (z == 1) {
      for (int k = 1; k <= e.nves_left; ++k) {
        if (ves_x(k) == x && ves_y(k) == y) vesicle_cell = true;
      }
    }
    CellCounts c{nca(x, y, z), nb1(x, y, z), ncab1(x, y, z), nb2(x, y, z), ncab2(x, y, z), 0, 0};
    if (vesicle_cell) {
      c.s = sensor_free(x, y);
      c.cas = sensor_bound(x, y);
    }
    react_cell(seed, c, vesicle_cell);
    nca(x, y, z) = c.ca;
    nb1(x, y, z) = c.b1;
    ncab1(x, y, z) = c.cab1;
    nb2(x, y, z) = c.b2;
    ncab2(x, y, z) = c.cab2;
    if (vesicle_cell) {
      sensor_free(x, y) = c.s;
      sensor_bound(x, y) = c.cas;
    }
  });
}

}  // namespace qv::literal

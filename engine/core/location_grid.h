// Pixel layout of the location window: every membrane-layer cell of the
// domain as a small square on a pixel area, with its lattice coordinates, a
// running number and five points (four corners, then the centre).
#pragma once

#include "core/engine_data.h"

namespace qv {

constexpr int kLocationAreaPixels = 1000;  // the location window's drawing area

// Lays out the disk of radius grid_rbas / grid_deltax cells on a 1000 x 1000
// area into the engine's location tables, then copies the channel view's
// points into the vesicle view's.
void layout_location_grid();

// Lays out the disk of radius INT(rbas / deltax) cells (at most 100) on a
// width x height area. Cells are listed column by column (x ascending, then
// y ascending) from 1 in cx/cy and numbered from 0 in cell_number. A radius
// below one cell gives an empty layout (count 0, half 0).
void layout_grid_cells(float rbas, float deltax, int width, int height,
                       int& half, int& count, CellPoints& px, CellPoints& py,
                       List1<int, kMaxLocationCells>& cx,
                       List1<int, kMaxLocationCells>& cy,
                       MembraneGrid& cell_number);

// cell_number(x, y); -1 for a point outside the membrane grid.
int grid_cell_number(int x, int y, const MembraneGrid& cell_number);

// The number of membrane cell (x, y) in the current layout. Meaningful only
// for a cell of that layout; other cells give whatever the grid holds.
int location_cell_number(int x, int y);

}  // namespace qv

#include "core/location_grid.h"

#include <algorithm>
#include <cmath>

#include "core/int_rule.h"

namespace qv {
namespace {

// Half-width in cells of column a of a disk of radius n, computed exactly as
// the geometry computes a row of the membrane layer, so that the squares
// match the run's cells one to one.
int column_halfwidth(int n, int a) {
  const float root = static_cast<float>(std::sqrt(static_cast<double>(n * n - a * a)));
  return int_trunc(root);
}

void set_points(CellPoints& px, CellPoints& py, int k, int centre_x,
                int centre_y, int h) {
  const int xs[5] = {centre_x - h, centre_x + h, centre_x - h, centre_x + h, centre_x};
  const int ys[5] = {centre_y + h, centre_y + h, centre_y - h, centre_y - h, centre_y};
  for (int point = 1; point <= 5; ++point) {
    px(k, point) = xs[point - 1];
    py(k, point) = ys[point - 1];
  }
}

}  // namespace

void layout_grid_cells(float rbas, float deltax, int width, int height,
                       int& half, int& count, CellPoints& px, CellPoints& py,
                       List1<int, kMaxLocationCells>& cx,
                       List1<int, kMaxLocationCells>& cy,
                       MembraneGrid& cell_number) {
  int n = int_trunc(static_cast<double>(rbas) / static_cast<double>(deltax));
  if (n > kMaxCellsPerAxis) n = kMaxCellsPerAxis;
  if (n < 1) {
    // No cell to show (e.g. after a reset, when both inputs are 0); the
    // square size would divide by zero.
    half = 0;
    count = 0;
    return;
  }

  int k = 0;
  for (int a = -n; a <= n; ++a) {
    const int h = column_halfwidth(n, a);
    for (int b = -h; b <= h; ++b) {
      ++k;
      cx(k) = a;
      cy(k) = b;
    }
  }
  const int cells = k;

  const int m = std::min(width, height);
  const int side = int_trunc(m / (3.0 - n / 150.0)) / n;
  half = side / 2;
  const int centre = int_trunc(m / 2.0);

  for (k = 1; k <= cells; ++k) {
    cell_number(cx(k), cy(k)) = k - 1;
    set_points(px, py, k, cx(k) * side + centre, cy(k) * side + centre, half);
  }
  count = cells;
}

void layout_location_grid() {
  LocationGrid& g = engine().location;
  layout_grid_cells(g.grid_rbas, g.grid_deltax, kLocationAreaPixels,
                    kLocationAreaPixels, g.cell_half_size, g.cell_count,
                    g.cell_px, g.cell_py, g.cell_x, g.cell_y, g.cell_number);
  g.ves_cell_px = g.cell_px;
  g.ves_cell_py = g.cell_py;
}

int grid_cell_number(int x, int y, const MembraneGrid& cell_number) {
  if (x < -kGridHalf || x > kGridHalf || y < -kGridHalf || y > kGridHalf) return -1;
  return cell_number(x, y);
}

int location_cell_number(int x, int y) {
  return grid_cell_number(x, y, engine().location.cell_number);
}

}  // namespace qv

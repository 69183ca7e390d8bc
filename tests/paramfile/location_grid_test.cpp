/*
 * Tests the location grid that layout_location_grid builds from the rbas and deltax stored in
 * engine().location. The tests read back the number of cells, each cell's grid coordinates and
 * number, the half size of a drawn cell, and the five points drawn for each cell. They also check
 * that the vesicle view repeats those points. lay_out writes both fields and then lays out the
 * grid, so every test starts from the values it chose.
 */
#include "core/location_grid.h"

#include <gtest/gtest.h>

#include <climits>

#include "parameter_layer.h"

namespace qv {
namespace {

struct Point {
  int x, y;
};

void lay_out(float rbas, float deltax) {
  engine().location.grid_rbas = rbas;
  engine().location.grid_deltax = deltax;
  layout_location_grid();
}

Point point(int corner, int cell) { return {get_cell_px(corner, cell), get_cell_py(corner, cell)}; }

void expect_points(int cell, const Point (&expected)[5]) {
  for (int corner = 0; corner < 5; ++corner) {
    EXPECT_EQ(point(corner, cell).x, expected[corner].x) << "corner " << corner;
    EXPECT_EQ(point(corner, cell).y, expected[corner].y) << "corner " << corner;
  }
}

TEST(LocationGrid, RadiusOneIsFiveNumberedCells) {
  lay_out(1.0f, 1.0f);
  ASSERT_EQ(get_cell_count(), 5);
  EXPECT_EQ(get_cell_half_size(), 167);
  // Cells are the grid points within the radius, numbered by x then y. The counts 5, 317 and 31417
  // in these tests match the points with x² + y² ≤ r² for r = 1, 10 and 100.
  const Point cells[5] = {{-1, 0}, {0, -1}, {0, 0}, {0, 1}, {1, 0}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(get_cell_x(i), cells[i].x);
    EXPECT_EQ(get_cell_y(i), cells[i].y);
    EXPECT_EQ(location_cell_number(cells[i].x, cells[i].y), i);
  }
  // Corners 0 to 3 are the center ± the half size (500 ± 167 gives 333 and 667), upper row first,
  // and corner 4 is the center itself.
  expect_points(2, {{333, 667}, {667, 667}, {333, 333}, {667, 333}, {500, 500}});
}

TEST(LocationGrid, RadiusTenPlacesTheLeftmostCell) {
  lay_out(1.25f, 0.125f);
  ASSERT_EQ(get_cell_count(), 317);
  EXPECT_EQ(get_cell_half_size(), 17);
  EXPECT_EQ(get_cell_x(0), -10);
  EXPECT_EQ(get_cell_y(0), 0);
  // Cell x = -10 is centered at 500 - 10·34 = 160, where 34 is twice the half size 17. Its corners
  // are therefore 160 ± 17 across and 500 ± 17 up and down.
  expect_points(0, {{143, 517}, {177, 517}, {143, 483}, {177, 483}, {160, 500}});
  EXPECT_EQ(location_cell_number(-10, 0), 0);
}

TEST(LocationGrid, VesicleViewCopiesTheChannelView) {
  lay_out(2.0f, 0.2f);
  for (int cell = 0; cell < get_cell_count(); ++cell) {
    for (int corner = 0; corner < 5; ++corner) {
      ASSERT_EQ(get_ves_cell_px(corner, cell), get_cell_px(corner, cell));
      ASSERT_EQ(get_ves_cell_py(corner, cell), get_cell_py(corner, cell));
    }
  }
}

// Out-of-range radii either clamp to 100 cells or give an empty grid with half size 0.
TEST(LocationGrid, RadiusIsClampedOrEmpty) {
  struct Case {
    float rbas, deltax;
    int cells, half;
  };
  const Case cases[] = {
      {250.0f, 1.0f, 31417, 2},  // 250 cells laid out as 100
      {0.0f, 0.0f, 0, 0},        // after a reset: nothing to show
      {0.5f, 1.0f, 0, 0},        // below one cell
      {1e30f, 1e-30f, 0, 0},     // quotient beyond int: INT gives INT_MIN
  };
  for (const Case& c : cases) {
    lay_out(c.rbas, c.deltax);
    EXPECT_EQ(get_cell_count(), c.cells) << c.rbas << "/" << c.deltax;
    EXPECT_EQ(get_cell_half_size(), c.half) << c.rbas << "/" << c.deltax;
  }
}

}  // namespace
}  // namespace qv

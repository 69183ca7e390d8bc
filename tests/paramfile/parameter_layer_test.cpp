/*
 * Tests the parameter layer against the shared engine(): membrane_cell_limit's cell count and
 * layer tables, set_outputs and set_geometry writing into engine state, and indexes that fall
 * outside the tables. Tests that need a clean block call test::clear_parameter_state first.
 */
#include "parameter_layer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "test_support.h"

namespace qv {
namespace {

TEST(MembraneCellLimit, CountsTheMembraneLayer) {
  struct Case {
    int imicro;
    float rbas, rdepth, deltax;
    int cells;
  };
  // The radius in cells is rbas/deltax: 12.5/0.125 = 100 and 125/0.125 = 1000. The case
  // 0.0625/0.125 = 0.5 is the one counted as nr 0.
  const Case cases[] = {
      {2, 12.5f, 1.0f, 0.125f, 31417},    // nr 100
      {2, 125.0f, 1.0f, 0.125f, 31417},   // nr 1000 lowered to 100
      {2, 0.0625f, 1.0f, 0.125f, 5},      // nr 0 raised to 1
      {1, 12.5f, 1.25f, 0.125f, 31417},   // cone shallower than its radius
      {1, 1.25f, 0.375f, 0.125f, 317},   // nz 3 < nr 10
  };
  for (const Case& c : cases) {
    int cells = -1;
    membrane_cell_limit(c.imicro, c.rbas, c.rdepth, c.deltax, cells);
    EXPECT_EQ(cells, c.cells) << c.imicro << " " << c.rbas << " " << c.rdepth;
    EXPECT_EQ(get_map_diameter(), 2 * engine().layer_radius[1]);
  }
}

TEST(MembraneCellLimit, NoResolutionGivesZeroAndKeepsTheTables) {
  int cells = -1;
  membrane_cell_limit(2, 1.25f, 1.0f, 0.125f, cells);
  // This good call first fills layer_cells[1] with 317, so the loop can show that bad resolutions
  // leave it alone.
  ASSERT_EQ(cells, 317);
  for (float deltax : {0.0f, -1.0f, std::nanf("")}) {
    cells = -1;
    membrane_cell_limit(2, 1.25f, 1.0f, deltax, cells);
    EXPECT_EQ(cells, 0);
    EXPECT_EQ(engine().layer_cells[1], 317);
  }
}

TEST(ParameterLayer, SetOutputsPushesMapTimesFromSlotZero) {
  test::clear_parameter_state();
  // Filling every slot with -2 shows that only the three given times are written, into slots 0 to
  // 2.
  engine().params.tmap.fill(-2.0f);
  const float times[3] = {10.0f, 20.0f, 30.0f};
  set_outputs(1, 4, 3, times);
  EXPECT_EQ(get_ibuf(), 1);
  EXPECT_EQ(get_nslice(), 4);
  EXPECT_EQ(get_nmaps(), 3);
  EXPECT_EQ(get_tmap(0), 10.0f);
  EXPECT_EQ(get_tmap(2), 30.0f);
  EXPECT_EQ(get_tmap(3), -2.0f);
}

TEST(ParameterLayer, SetGeometryFeedsTheLocationGrid) {
  set_geometry(2, 3.0f, 1.0f, 0.5f, 1, 10, 1, 20);
  EXPECT_EQ(engine().location.grid_rbas, 3.0f);
  EXPECT_EQ(engine().location.grid_deltax, 0.5f);
  EXPECT_EQ(get_ncha(), 10);
  EXPECT_EQ(get_nvestot(), 20);
}

// Writes outside a table are dropped and reads outside one return 0, including corner 5 of a cell,
// which has only corners 0 to 4.
TEST(ParameterLayer, IndexesOutsideTheTablesAreIgnored) {
  test::clear_parameter_state();
  set_calpos_x(kMaxObjects, 9);
  set_vespos_y(-1, 9);
  EXPECT_EQ(get_calpos_x(kMaxObjects), 0);
  EXPECT_EQ(get_tmap(kTmapSlots), 0.0f);
  EXPECT_EQ(get_cell_px(5, 0), 0);
}

}  // namespace
}  // namespace qv

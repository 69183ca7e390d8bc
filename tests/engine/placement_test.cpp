/*
 * Tests channel and vesicle placement and particle spreading. place_random draws distinct
 * first-layer cells inside the domain, skips the four cells where the rim meets the axes, and
 * lowers the requested count to what it placed. distribute_particles gives every domain cell an
 * equal share, scatters the remainder at random and leaves that remainder in n. The cone cases
 * check that nothing lands in layers past the apex.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "core/domain_cells.h"
#include "core/placement.h"
#include "core/random.h"
#include "engine_fixture.h"

namespace qv::test {
namespace {

TEST_F(EngineTest, PlaceRandomChoosesDistinctCellsOffTheAxisRim) {
  build_domain(2, 3, 1);
  int seed = kRunSeed;
  // A radius-3 layer has 29 cells. Excluding (±3, 0) and (0, ±3) leaves 25, so this request must
  // use every choosable cell.
  int n = 25;  // all 29 - 4 choosable cells
  place_random(seed, n, e.cha_x, e.cha_y);
  ASSERT_EQ(n, 25);
  std::set<std::pair<int, int>> cells;
  for (int k = 1; k <= n; ++k) {
    const int x = e.cha_x(k), y = e.cha_y(k);
    EXPECT_TRUE(inside_domain(e, x, y, 1));
    EXPECT_FALSE((std::abs(x) == 3 && y == 0) || (x == 0 && std::abs(y) == 3));
    cells.insert({x, y});
  }
  EXPECT_EQ(cells.size(), 25u);
}

TEST_F(EngineTest, PlaceRandomLowersTheCountToWhatCanBePlaced) {
  // Radius 1 leaves only the centre (5 − 4 cells) and radius 2 leaves 13 − 4 = 9. Radius 100 is
  // capped at 5000 though far more cells exist. Zero and negative requests come back unchanged.
  struct Case { int nr; int requested; int placed; } cases[] = {
      {1, 3, 1}, {2, 20, 9}, {100, 9000, 5000}, {3, 0, 0}, {3, -2, -2}};
  for (const Case& c : cases) {
    build_domain(2, c.nr, 1);
    int seed = kRunSeed;
    int n = c.requested;
    place_random(seed, n, e.ves_x, e.ves_y);
    EXPECT_EQ(n, c.placed) << c.nr;
    if (c.nr == 1) {
      EXPECT_EQ(e.ves_x(1), 0);
      EXPECT_EQ(e.ves_y(1), 0);
    }
  }
}

TEST_F(EngineTest, DistributeGivesEvenShareAndScattersTheRemainder) {
  build_domain(1, 3, 5);  // a cone whose last layer has no cells
  int seed = kRunSeed;
  int n = 3 * e.total_cells + 5;
  const int requested = n;
  distribute_particles(seed, e.layer_cells, n, e.total_cells, e.nca);
  // 3 × total_cells + 5 requested: each cell gets 3, and n is left holding the 5 scattered ones.
  EXPECT_EQ(n, 5);
  EXPECT_EQ(domain_total(e.nca), requested);
  int extra = 0;
  for_each_domain_cell(e, [&](int x, int y, int z) {
    EXPECT_GE(e.nca(x, y, z), 3);
    extra += e.nca(x, y, z) - 3;
  });
  EXPECT_EQ(extra, 5);
  // Each scattered particle costs a layer draw and at least two coordinate draws.
  EXPECT_GE(draws_between(kRunSeed, seed), 15);
}

TEST_F(EngineTest, DistributeFewerThanCellsScattersOnlyInsideTheDomain) {
  build_domain(1, 3, 5);  // layer 5 lies past the apex
  int seed = kRunSeed;
  int n = e.total_cells - 1;
  distribute_particles(seed, e.layer_cells, n, e.total_cells, e.nb1);
  long long all = 0;
  // Summing the whole storage, not just domain cells, shows that no particle was written outside
  // the domain.
  for (int v : e.nb1.cells) all += v;
  EXPECT_EQ(all, e.total_cells - 1);
  EXPECT_EQ(domain_total(e.nb1), e.total_cells - 1);
}

}  // namespace
}  // namespace qv::test

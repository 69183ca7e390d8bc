/*
 * Checks diffuse_species on small domains built by the engine fixture. Each test starts from the
 * member seed, kRunSeed, and the call advances that seed once per uniform it draws, so the seed
 * shows how much randomness a sweep used. The tests cover the even split of a block of 64, the
 * membrane edge, draw counts for leftover particles, single-layer and cone domains, and the rule
 * that a particle moves at most one cell per call. Particle totals are checked after every sweep.
 */
#include <gtest/gtest.h>

#include "core/domain_cells.h"
#include "core/random.h"
#include "engine_fixture.h"
#include "fast/diffusion.h"

namespace qv::test {
namespace {

// Seeds each call with kRunSeed, so draw counts are compared against a fixed start.
class DiffusionTest : public EngineTest {
 protected:
  int seed = kRunSeed;
};

TEST_F(DiffusionTest, BlockOf64InTheInteriorSpreadsByTheExactMean) {
  build_domain(2, 5, 5);
  e.nca(0, 0, 3) = 64;
  diffuse_species(seed, e.nca, work.diffusion);
  EXPECT_EQ(seed, kRunSeed);  // no uniform drawn
  for (int dz = -1; dz <= 1; ++dz) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int k = (dx != 0) + (dy != 0) + (dz != 0);
        // k counts the axes that are off centre. The centre keeps 8, the 6 face neighbours get 4
        // each, the 12 edge neighbours 2 and the 8 corners 1: 8 + 24 + 24 + 8 = 64.
        EXPECT_EQ(e.nca(dx, dy, 3 + dz), 8 >> k);
      }
    }
  }
  EXPECT_EQ(domain_total(e.nca), 64);
}

TEST_F(DiffusionTest, MembraneReflectsTheUpwardShares) {
  build_domain(2, 5, 3);
  e.nca(1, -1, 1) = 128;
  diffuse_species(seed, e.nca, work.diffusion);
  // 128 is two blocks of 64. Against the membrane the cell keeps 24 per block instead of the 8 an
  // interior cell keeps; the cell above gets 4 per block and the corner (2, 0, 2) gets 1 per
  // block.
  EXPECT_EQ(e.nca(1, -1, 1), 48);  // keeps 24 of every 64
  EXPECT_EQ(e.nca(1, -1, 2), 8);
  EXPECT_EQ(e.nca(2, 0, 2), 2);
  EXPECT_EQ(domain_total(e.nca), 128);
}

TEST_F(DiffusionTest, DrawCountsOfTheRemainder) {
  // Whole blocks of 64 move without draws. So 0 and 64 draw nothing, and 63 and 127 (64 + 63) both
  // draw 189, three per leftover particle.
  struct Case { int particles; long long draws; } cases[] = {{0, 0}, {63, 189}, {64, 0}, {127, 189}};
  for (const Case& c : cases) {
    build_domain(2, 5, 5);
    e.nca(0, 0, 3) = c.particles;
    const int before = seed;
    diffuse_species(seed, e.nca, work.diffusion);
    EXPECT_EQ(draws_between(before, seed, 1000), c.draws) << c.particles;
    EXPECT_EQ(domain_total(e.nca), c.particles);
  }
}

TEST_F(DiffusionTest, SingleLayerSpreadsOnlyWithinIt) {
  build_domain(2, 4, 1);
  e.nb2(0, 0, 1) = 1000;
  for (int i = 0; i < 20; ++i) diffuse_species(seed, e.nb2, work.diffusion);
  EXPECT_EQ(domain_total(e.nb2), 1000);
  long long all = 0;
  // Summing every cell, not only domain cells, shows that no particle left the single layer.
  for (int v : e.nb2.cells) all += v;
  EXPECT_EQ(all, 1000);
}

TEST_F(DiffusionTest, ConservesParticlesInAConeWithRandomCounts) {
  build_domain(1, 6, 9);
  // fill is a separate stream, so the counts (0 to 299) do not advance seed.
  int fill = 99;
  for_each_domain_cell(e, [&](int x, int y, int z) {
    e.ncab1(x, y, z) = static_cast<int>(uniform_random(fill) * 300);
  });
  const long long before = domain_total(e.ncab1);
  for (int i = 0; i < 10; ++i) diffuse_species(seed, e.ncab1, work.diffusion);
  EXPECT_EQ(domain_total(e.ncab1), before);
  long long all = 0;
  for (int v : e.ncab1.cells) all += v;
  EXPECT_EQ(all, before);  // nothing leaked outside the domain
}

TEST_F(DiffusionTest, ArrivalsAreNotMovedAgainInTheSameCall) {
  // A single particle can move at most one cell per call.
  build_domain(2, 8, 8);
  // seed carries over between trials, so each trial draws fresh uniforms.
  for (int trial = 0; trial < 200; ++trial) {
    for (int& v : e.nca.cells) v = 0;
    e.nca(0, 0, 4) = 1;
    diffuse_species(seed, e.nca, work.diffusion);
    int found = 0;
    for (int dz = -1; dz <= 1; ++dz)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) found += e.nca(dx, dy, 4 + dz);
    // The one particle must lie in the 3x3x3 block around its start.
    ASSERT_EQ(found, 1);
  }
}

}  // namespace
}  // namespace qv::test

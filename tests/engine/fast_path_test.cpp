// The optimised sweeps against their literal forms, on random states, with
// one and with several threads, with and without the AVX-512 forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <tuple>
#include <vector>

#include "core/domain_cells.h"
#include "core/placement.h"
#include "core/random.h"
#include "engine_fixture.h"
#include "fast/diffusion.h"
#include "fast/engine_threads.h"
#include "fast/cell_reactions.h"
#include "fast/reaction_sweep.h"
#include "fast/wide_vectors.h"
#include "literal/diffusion_sweep.h"
#include "literal/react_cell.h"
#include "literal/reaction_sweep.h"
#include "run/time_loop.h"

namespace qv::test {
namespace {

struct Shape { int imicro, nr, nz; };

class RandomCountsTest : public EngineTest {
 protected:
  // Random counts: mostly sparse, some crowded cells of 64 or more.
  void fill(SpeciesGrid& grid, int& state, int scale) {
    for_each_domain_cell(e, [&](int x, int y, int z) {
      const float u = uniform_random(state);
      grid(x, y, z) = u < 0.5f ? 0 : static_cast<int>(uniform_random(state) * scale);
    });
  }
};

// Parameters: the thread count, and whether the AVX-512 forms are used
// (skipped where the processor lacks them).
class FastPathTest : public RandomCountsTest,
                     public ::testing::WithParamInterface<std::tuple<int, bool>> {
 protected:
  void SetUp() override {
    RandomCountsTest::SetUp();
    const auto [threads, wide] = GetParam();
    set_engine_threads(threads);
    use_wide_vectors(wide);
    if (wide && !wide_vectors()) GTEST_SKIP() << "no AVX-512 on this processor";
  }
  void TearDown() override {
    use_wide_vectors(true);
    set_engine_threads(0);
    RandomCountsTest::TearDown();
  }
  // Diffuses e.nb1 with both sweeps, `calls` times over, and compares.
  void expect_literal_sweeps(int calls, const std::string& label) {
    SpeciesGrid& expected = e.ncab2;  // a spare grid of the same shape
    expected = e.nb1;
    int fast_seed = kRunSeed, literal_seed = kRunSeed;
    for (int call = 0; call < calls; ++call) {
      diffuse_species(fast_seed, e.nb1, work.diffusion);
      literal::diffuse_species(literal_seed, expected, work.arrived());
      ASSERT_EQ(fast_seed, literal_seed) << label << " call " << call;
      ASSERT_TRUE(e.nb1.cells == expected.cells) << label << " call " << call;
    }
  }
};

TEST_P(FastPathTest, MatchesTheLiteralSweep) {
  for (const Shape& shape : {Shape{2, 6, 4}, Shape{1, 10, 25}, Shape{2, 30, 12}}) {
    build_domain(shape.imicro, shape.nr, shape.nz);
    int state = 4242;
    fill(e.nb1, state, 150);
    expect_literal_sweeps(3, "nr " + std::to_string(shape.nr));
  }
}

// Calcium and the buffers in one call, as the time loop runs them, against
// the literal sweeps in turn. A stop at the check after calcium leaves the
// buffers as they were and the stream just past calcium's draws; the scan
// runs once per part, after both checks, on the grids as diffused.
TEST_P(FastPathTest, CalciumThenBuffersMatchTheLiteralSweepsInTurn) {
  enum Stop { kNone, kAfterCalcium, kAfterBuffers };
  build_domain(2, 30, 12);
  for (Stop stop : {kNone, kAfterCalcium, kAfterBuffers}) {
    int state = 777;
    SpeciesGrid* grids[5] = {&e.nca, &e.nb1, &e.ncab1, &e.nb2, &e.ncab2};
    for (SpeciesGrid* grid : grids) fill(*grid, state, 150);
    std::vector<SpeciesGrid> expected;
    for (SpeciesGrid* grid : grids) expected.push_back(*grid);
    int literal_seed = kRunSeed;
    literal::diffuse_species(literal_seed, expected[0], work.arrived());
    if (stop != kAfterCalcium) {
      for (size_t k = 1; k < expected.size(); ++k) {
        literal::diffuse_species(literal_seed, expected[k], work.arrived());
      }
    }
    std::vector<std::atomic<int>> scans(64);
    std::atomic<bool> scanned_diffused{true};
    std::vector<StopCheck> checks;
    DiffusionStepHooks hooks;
    hooks.stop_after_calcium = [&] {
      checks.push_back(StopCheck::AfterCalciumDiffusion);
      return stop == kAfterCalcium;
    };
    hooks.stop_after_buffers = [&] {
      checks.push_back(StopCheck::AfterBufferDiffusion);
      return stop == kAfterBuffers;
    };
    int parts = 0;
    hooks.plan_scan = [&](int threads) { return parts = threads; };
    hooks.scan_part = [&](int part) {
      ++scans[static_cast<size_t>(part)];
      if (e.ncab2.cells != expected[4].cells) scanned_diffused = false;
    };
    int fast_seed = kRunSeed;
    const bool stopped = diffuse_calcium_then_buffers(fast_seed, e.nca, grids + 1, 4, hooks, work.diffusion);
    const std::string label = "stop " + std::to_string(stop);
    EXPECT_EQ(stopped, stop != kNone) << label;
    EXPECT_EQ(checks.size(), stop == kAfterCalcium ? 1u : 2u) << label;
    EXPECT_EQ(fast_seed, literal_seed) << label;
    for (size_t k = 0; k < expected.size(); ++k) {
      EXPECT_TRUE(grids[k]->cells == expected[k].cells) << "grid " << k << ", " << label;
    }
    if (stop == kNone) {
      for (int p = 0; p < parts; ++p) EXPECT_EQ(scans[static_cast<size_t>(p)], 1) << "part " << p;
      EXPECT_TRUE(scanned_diffused);
    }
  }
}

// One crowded cell against a wall: lists just short of, at and past whole
// groups of 16 particles, alone and behind a block of 64.
TEST_P(FastPathTest, CountsAroundWholeGroupsMatchTheLiteralSweep) {
  for (int count : {1, 15, 16, 17, 32, 47, 63, 64 + 16, 128 + 33}) {
    build_domain(2, 3, 2);
    e.nb1(3, 0, 1) = count;
    expect_literal_sweeps(2, "count " + std::to_string(count));
  }
}

TEST_P(FastPathTest, ReactionsMatchTheLiteralSweep) {
  struct Case {
    const char* label;
    float p_bind_b1, p_unbind_b1, p_bind_b2, p_unbind_b2, p_bind_sensor, p_unbind_sensor;
    int ca, b1, cab1, b2, cab2;  // scales of the random counts
  };
  const Case cases[] = {
      {"moderate rates", 0.004f, 0.002f, 0.03f, 0.0005f, 0.01f, 0.02f, 3, 40, 2, 12, 2},
      // Buffer 1 almost all bound and a high binding rate: many sub-steps,
      // releases that outpace the binding and so give it a long period and a
      // working probability above 0.25, often with no free partner left or
      // only the ones just released.
      {"bound buffer, fast binding", 0.47f, 0.05f, 0.3f, 0.01f, 0.2f, 0.3f, 4, 3, 200, 3, 150},
  };
  for (const Case& c : cases) {
    build_domain(1, 12, 14);
    e.p_bind_b1 = c.p_bind_b1;
    e.p_unbind_b1 = c.p_unbind_b1;
    e.p_bind_b2 = c.p_bind_b2;
    e.p_unbind_b2 = c.p_unbind_b2;
    e.p_bind_sensor = c.p_bind_sensor;
    e.p_unbind_sensor = c.p_unbind_sensor;
    int state = 99;
    fill(e.nca, state, c.ca);
    fill(e.nb1, state, c.b1);
    fill(e.ncab1, state, c.cab1);
    fill(e.nb2, state, c.b2);
    fill(e.ncab2, state, c.cab2);
    e.nves_left = 6;
    const int vesicles[6][2] = {{0, 0}, {3, -2}, {3, -2}, {-5, 7}, {200, 0}, {11, 0}};
    for (int k = 0; k < 6; ++k) {
      e.ves_x(k + 1) = vesicles[k][0];
      e.ves_y(k + 1) = vesicles[k][1];
      if (on_grid(vesicles[k][0], vesicles[k][1])) e.sensor_free(vesicles[k][0], vesicles[k][1]) = 5;
    }
    SpeciesGrid* species[5] = {&e.nca, &e.nb1, &e.ncab1, &e.nb2, &e.ncab2};
    MembraneGrid* sensor[2] = {&e.sensor_free, &e.sensor_bound};
    auto snapshot = [&] {
      std::vector<std::vector<int>> grids;
      for (SpeciesGrid* g : species) grids.emplace_back(g->cells.begin(), g->cells.end());
      for (MembraneGrid* g : sensor) grids.emplace_back(g->cells.begin(), g->cells.end());
      return grids;
    };
    const auto start = snapshot();

    int literal_seed = kRunSeed;
    for (int step = 0; step < 4; ++step) {
      literal::react(literal_seed, e.nca, e.nb1, e.nb2, e.ncab1, e.ncab2, e.sensor_free,
                     e.sensor_bound, e.ves_x, e.ves_y);
    }
    const auto literal = snapshot();

    for (int i = 0; i < 5; ++i) std::copy(start[i].begin(), start[i].end(), species[i]->cells.begin());
    for (int i = 0; i < 2; ++i) std::copy(start[5 + i].begin(), start[5 + i].end(), sensor[i]->cells.begin());
    int fast_seed = kRunSeed;
    for (int step = 0; step < 4; ++step) {
      react(fast_seed, e.nca, e.nb1, e.nb2, e.ncab1, e.ncab2, e.sensor_free, e.sensor_bound, e.ves_x,
            e.ves_y, work.reactions);
    }
    EXPECT_EQ(fast_seed, literal_seed) << c.label;
    EXPECT_TRUE(snapshot() == literal) << c.label;
  }
}

// The reaction of single cells against its literal form, from quiet cells
// of one sub-step to crowded cells of a thousand sub-steps with free
// calcium, bound buffer and sensor sites.
TEST_F(EngineTest, CellReactionMatchesTheLiteralOne) {
  struct Case {
    const char* label;
    float p_bind, p_unbind;  // per pair and per bound molecule, for all three partners
    int ca, free, bound;     // scales of the random counts
  };
  const Case cases[] = {
      {"quiet", 0.01f, 0.004f, 4, 12, 12},
      {"crowded", 0.0094f, 0.057f, 30, 12000, 400},
      {"bound buffer, fast binding", 0.47f, 0.05f, 4, 3, 200},
  };
  int counts_state = 4321;
  auto count = [&](int scale) { return static_cast<int>(uniform_random(counts_state) * scale); };
  for (const Case& c : cases) {
    e.p_bind_b1 = c.p_bind;
    e.p_bind_b2 = c.p_bind * 0.7f;
    e.p_bind_sensor = c.p_bind * 1.3f;
    e.p_unbind_b1 = c.p_unbind;
    e.p_unbind_b2 = c.p_unbind * 0.5f;
    e.p_unbind_sensor = c.p_unbind * 2.0f;
    int fast_seed = kRunSeed, literal_seed = kRunSeed;
    for (int trial = 0; trial < 60; ++trial) {
      const bool vesicle = trial % 3 == 0;
      // Some cells without free calcium, some without free buffer.
      const CellCounts start{trial % 4 == 0 ? 0 : count(c.ca), trial % 5 == 0 ? 0 : count(c.free),
                             count(c.bound), count(c.free), count(c.bound),
                             vesicle ? count(6) : 0, vesicle ? count(6) : 0};
      CellCounts fast = start, literal = start;
      react_cell(fast_seed, fast, vesicle);
      literal::react_cell(literal_seed, literal, vesicle);
      ASSERT_EQ(fast_seed, literal_seed) << c.label << " trial " << trial;
      ASSERT_TRUE(fast.ca == literal.ca && fast.b1 == literal.b1 && fast.cab1 == literal.cab1 &&
                  fast.b2 == literal.b2 && fast.cab2 == literal.cab2 && fast.s == literal.s &&
                  fast.cas == literal.cas)
          << c.label << " trial " << trial;
    }
  }
}

// Quiet cells with an enormous binding rate stand for 2^30 sub-steps of
// draws each: the sweep jumps them instead of scanning them.
TEST_P(FastPathTest, HugeQuietStretchesAreJumped) {
  build_domain(2, 3, 2);
  e.p_bind_b1 = 1e9f;
  e.p_unbind_b2 = 1e-6f;
  for (int z = 1; z <= 2; ++z)
    for (int y = -3; y <= 3; ++y)
      for (int x = -e.row_halfwidth(z, y); x <= e.row_halfwidth(z, y); ++x) e.nb1(x, y, z) = 1;
  // One busy cell in the middle of the sweep: bound buffer 2, no free buffer 1.
  e.nb1(0, 0, 1) = 0;
  e.ncab2(0, 0, 1) = 2;
  long long before = 0;
  for (int y = -3; y < 0; ++y) before += 2 * e.row_halfwidth(1, y) + 1;
  before += e.row_halfwidth(1, 0);  // cells (x < 0, 0, 1)
  const long long after = e.total_cells - before - 1;
  const std::uint64_t per_cell = 4ull << 30;

  int expected_seed = kRunSeed;
  skip_random(expected_seed, per_cell * static_cast<std::uint64_t>(before));
  CellCounts busy{0, 0, 0, 0, 2, 0, 0};
  react_cell(expected_seed, busy, false);
  skip_random(expected_seed, per_cell * static_cast<std::uint64_t>(after));

  int seed = kRunSeed;
  react(seed, e.nca, e.nb1, e.nb2, e.ncab1, e.ncab2, e.sensor_free, e.sensor_bound, e.ves_x,
        e.ves_y, work.reactions);
  EXPECT_EQ(seed, expected_seed);
  EXPECT_EQ(e.ncab2(0, 0, 1), busy.cab2);
}

INSTANTIATE_TEST_SUITE_P(ThreadsAndVectors, FastPathTest,
                         ::testing::Combine(::testing::Values(1, 8), ::testing::Bool()));

}  // namespace
}  // namespace qv::test

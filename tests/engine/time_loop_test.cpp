#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"
#include "engine_fixture.h"
#include "fast/layer_sums.h"
#include "fast/wide_vectors.h"
#include "run/results_store.h"
#include "run/run_driver.h"
#include "run/time_loop.h"

namespace qv::test {
namespace {

TEST(PulseSchedule, OpenSteps) {
  struct Case {
    const char* name;
    int pulse_steps, gap_steps, npulses, nsteps;
    std::vector<int> open;
  };
  const Case cases[] = {
      {"three_pulses", 4, 40, 3, 140, {1, 2, 3, 44, 45, 46, 47, 88, 89, 90, 91}},
      {"no_pulses_still_first", 4, 40, 0, 100, {1, 2, 3}},
      {"one_pulse", 4, 40, 1, 100, {1, 2, 3}},
      {"zero_length", 0, 40, 3, 140, {}},
      {"gap_as_long_as_run", 4, 100, 5, 100, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    int pulse_count = 1;
    std::vector<int> open;
    for (int j = 1; j <= c.nsteps; ++j) {
      if (channels_open(j, pulse_count, c.pulse_steps + c.gap_steps, c.pulse_steps, c.gap_steps,
                        c.npulses)) {
        open.push_back(j);
      }
    }
    EXPECT_EQ(open, c.open) << c.name;
  }
}

// A small prepared engine: no calcium, channels closed, given step count.
class TimeLoopTest : public EngineTest {
 protected:
  void prepare(int nsteps) {
    build_domain(2, 3, 2);
    e.iseed = kRunSeed;
    e.nsteps = nsteps;
    e.dt_ms = 0.5f;
    e.conc_factor = 1.0f;
    e.slice_factor(1) = 1.0f;
    e.params.nslice = 1;
    e.pulse_count = 1;
  }
  void add_vesicle(int x, int y, int bound) {
    ++e.nves_left;
    e.ves_x(e.nves_left) = x;
    e.ves_y(e.nves_left) = y;
    e.sensor_bound(x, y) = bound;
  }
};

// Layer sums round at every addition: integer totals are taken only where
// that rounding cannot show.
TEST_F(TimeLoopTest, LayerSumsRoundLikeAdditionsOneByOne) {
  prepare(1);
  struct Case {
    const char* name;
    int base, step;
    bool alternate;      // odd cells negative
    bool rounding_shows;  // the one-by-one sum differs from the exact total
  };
  const Case cases[] = {
      {"small counts", 0, 3, false, false},
      {"partial sums pass 2^24", 3000001, 7919, false, true},
      {"signs alternate", 5000003, 1000003, true, true},
  };
  for (const Case& c : cases) {
    float literal = 0.0f;
    long long exact = 0;
    int n = 0;
    const int radius = e.layer_radius[1];
    for (int y = -radius; y <= radius; ++y) {
      for (int x = -e.row_halfwidth(1, y); x <= e.row_halfwidth(1, y); ++x, ++n) {
        const int value = (c.alternate && n % 2 == 1 ? -1 : 1) * (c.base + n * c.step);
        e.nca(x, y, 1) = value;
        literal = static_cast<float>(static_cast<double>(literal) + value);
        exact += value;
      }
    }
    for (bool wide : {true, false}) {  // the AVX-512 form, where there is one, and the portable one
      use_wide_vectors(wide);
      EXPECT_EQ(sum_layer(e, e.nca, 1), literal) << c.name << (wide ? " wide" : "");
    }
    use_wide_vectors(true);
    EXPECT_EQ(literal != static_cast<float>(exact), c.rounding_shows) << c.name;
  }
}

TEST_F(TimeLoopTest, FusionTestsRunInListOrderOncePerVesicle) {
  prepare(1);
  e.params.nbst = 2;
  e.p_fusion = 1.0f;
  add_vesicle(1, 0, 2);
  add_vesicle(0, 1, 1);  // not fully bound: stays, draws nothing
  add_vesicle(-1, 0, 2);
  const int before = e.iseed;
  int probe = before;
  time_loop();
  EXPECT_EQ(e.nves_left, 1);
  EXPECT_EQ(e.ves_x(1), 0);
  EXPECT_EQ(e.ves_y(1), 1);
  float t;
  int count;
  ASSERT_EQ(get_secretion_point(t, count, 0), 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(t, 0.5f);
  // Order draws: four per cell, six in the three vesicle cells, whose bound
  // sites each draw a (zero-probability) release deviate; then two fusion
  // draws.
  for (int i = 0; i < 4 * e.total_cells + 3 * 2 + 3 + 2; ++i) uniform_random(probe);
  EXPECT_EQ(e.iseed, probe);
}

TEST_F(TimeLoopTest, StopAtEachCheckEndsBeforeThatStepIsRecorded) {
  struct Case { StopCheck where; } cases[] = {
      {StopCheck::StepStart}, {StopCheck::AfterCalciumDiffusion}, {StopCheck::AfterBufferDiffusion}};
  static StopCheck target;
  for (const Case& c : cases) {
    prepare(5);
    e.nca(0, 0, 1) = 5;  // so the calcium diffusion draws
    target = c.where;
    set_stop_check_hook([](int step, StopCheck where) {
      if (step == 3 && where == target) request_stop();
    });
    time_loop();
    EXPECT_EQ(series_length(kSecretionSeries), 2);
    EXPECT_EQ(series_length(0), 2);
    EXPECT_EQ(e.stop_flag.load(), 0);
    set_stop_check_hook(nullptr);
  }
}

TEST_F(TimeLoopTest, FramesAreRecordedOnTheirSteps) {
  struct Case { int nsteps; int recorded; } cases[] = {{10, 10}, {24, 24}, {100, 25}};
  for (const Case& c : cases) {
    prepare(c.nsteps);
    e.frame_step.fill(0);
    const int d = c.nsteps <= 24 ? 1 : c.nsteps / 25;
    for (int i = 1; i <= std::min(c.nsteps, 25); ++i) e.frame_step(i) = i * d;
    e.nca(1, 1, 1) = 7;
    time_loop();
    for (int i = 1; i <= 25; ++i) {
      EXPECT_EQ(frame_length(i), i <= c.recorded ? e.layer_cells[1] : 0) << c.nsteps << " " << i;
    }
    // The last cell of a frame is (0, R) and the values are concentrations.
    std::vector<int> x(29), y(29);
    std::vector<float> v(29);
    copy_frame(x.data(), y.data(), v.data(), 1);
    EXPECT_EQ(x.back(), 0);
    EXPECT_EQ(y.back(), 3);
    free_results();
  }
}

TEST_F(TimeLoopTest, EstimateIsPublishedOnceAfter25Seconds) {
  prepare(1000);
  static int calls;
  calls = 0;
  set_wall_clock([] {
    const int call = calls++;
    return call == 101 ? 25.4 : (call > 101 ? 99.0 : 0.0);
  });
  time_loop();
  EXPECT_FLOAT_EQ(e.run_time_estimate.load(), 254.0f);
  EXPECT_EQ(calls, 102);  // the clock is not read once the estimate is out
}

TEST_F(TimeLoopTest, ShortRunLeavesTheEstimateAtZero) {
  prepare(3);
  time_loop();
  EXPECT_EQ(e.run_time_estimate.load(), 0.0f);
}

}  // namespace
}  // namespace qv::test

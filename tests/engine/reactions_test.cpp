/*
 * Tests the per-cell reaction code: draws spent on an empty cell, sub-step count and per-reaction
 * periods from plan_substeps, and the large-count shortcuts bind_run and release_run. It also
 * covers sensor saturation, conservation over a whole domain through react, duplicate vesicle
 * entries, and agreement of react_cell_if_quiet with react_cell. Binding and unbinding
 * probabilities live in e, so each test sets them after any build_domain, which resets the engine.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/domain_cells.h"
#include "core/random.h"
#include "core/substep_plan.h"
#include "engine_fixture.h"
#include "fast/cell_reactions.h"
#include "fast/reaction_sweep.h"

namespace qv::test {
namespace {

class ReactionsTest : public EngineTest {
 protected:
  // Each test's stream starts at kRunSeed, so draws_between can count from that constant.
  int seed = kRunSeed;
};

TEST_F(ReactionsTest, EmptyCellDrawsFourOrderUniformsAndChangesNothing) {
  e.p_bind_b1 = 0.01f;
  e.p_bind_b2 = 0.01f;
  CellCounts c{0, 0, 0, 0, 0, 0, 0};
  react_cell(seed, c, false);
  // Even with nothing to react, the cell still spends four uniforms on the order of its reactions.
  EXPECT_EQ(draws_between(kRunSeed, seed, 100), 4);
  EXPECT_EQ(c.ca + c.b1 + c.cab1 + c.b2 + c.cab2, 0);
}

TEST_F(ReactionsTest, SubstepCountFromTheLargestBindingRate) {
  // 0.2 still fits one sub-step while 0.21 already needs two; 0.5 needs four. A zero rate keeps
  // one sub-step, not zero.
  struct Case { float rate; int substeps; } cases[] = {{0.2f, 1}, {0.5f, 4}, {0.21f, 2}, {0.0f, 1}};
  for (const Case& c : cases) {
    e.p_bind_b1 = c.rate;
    e.p_bind_b2 = 0.0f;
    int ca = 5, b1 = 1, cab1 = 0, b2 = 0, cab2 = 0;
    float threshold = kSubstepThreshold;
    SubstepPlan plan;
    plan_substeps(ca, b1, cab1, b2, cab2, threshold, plan);
    EXPECT_EQ(plan.substeps, c.substeps) << c.rate;
  }
}

TEST_F(ReactionsTest, PeriodsFollowTheRatiosToTheFastestReaction) {
  e.p_bind_b1 = 0.5f;          // r1 = 0.5, N = 4, e1 = 5
  e.p_bind_b2 = 1.0f / 6.0f;   // e2 = 5 / 3
  e.p_unbind_b1 = 0.625f;      // e3 = 5 / 8
  e.p_unbind_b2 = 0.0f;        // negligible
  int ca = 10, b1 = 1, cab1 = 1, b2 = 1, cab2 = 0;
  float threshold = kSubstepThreshold;
  SubstepPlan plan;
  plan_substeps(ca, b1, cab1, b2, cab2, threshold, plan);
  // Four sub-steps with the fastest reaction every sub-step, the slower ones every second and
  // fourth, and the negligible unbinding of b2 left at period 1.
  EXPECT_EQ(plan.substeps, 4);
  EXPECT_EQ(plan.period[0], 1.0f);
  EXPECT_EQ(plan.period[1], 2.0f);
  EXPECT_EQ(plan.period[2], 4.0f);
  EXPECT_EQ(plan.period[3], 1.0f);
}

TEST_F(ReactionsTest, LargeExpectedBindingTakesTheTruncatedMean) {
  struct Case { std::int64_t ca, partner; float w; std::int64_t ca_after, partner_after, product_after; };
  const Case cases[] = {
      {127, 100, 0.1f, 115, 88, 12},  // 12.7 expected: exactly 12, no draw
      {100, 3, 0.127f, 97, 0, 3},     // 12 drawn, only 3 partners: corrected
  };
  for (const Case& c : cases) {
    std::int64_t ca = c.ca, partner = c.partner, product = 0;
    float w = c.w;
    bind_run(seed, ca, partner, product, w);
    // Neither case draws a uniform: the first takes the truncated mean, and the second is limited
    // by the partners.
    EXPECT_EQ(seed, kRunSeed);
    EXPECT_EQ(ca, c.ca_after);
    EXPECT_EQ(partner, c.partner_after);
    EXPECT_EQ(product, c.product_after);
  }
}

// Every release run shrinks a binding probability above 0.25, whatever the
// partner count: free partners left, none, or exactly the released ones.
TEST_F(ReactionsTest, ReleaseShrinksALargeBindingProbability) {
  struct Case { std::int64_t partner, source; float q; } cases[] = {
      {10, 0, 0.1f},  // nothing to release
      {0, 0, 0.1f},   // no free partner
      {0, 3, 1.0f},   // the first run releases all 3: partner count = released count
  };
  // Every case follows the same sequence, so the shrinking does not depend on partner count. It
  // stops once w falls below 0.25, which is why 0.2425 repeats.
  const float expected[] = {0.3935f, 0.3253f, 0.2777f, 0.2425f, 0.2425f};
  for (const Case& c : cases) {
    std::int64_t ca = 0, partner = c.partner, source = c.source;
    float w = 0.5f;
    for (float value : expected) {
      release_run(seed, ca, partner, source, c.q, w);
      EXPECT_NEAR(w, value, 1e-4f) << "partner " << c.partner << " source " << c.source;
    }
    // Whatever was released from source ends up with the free partners.
    EXPECT_EQ(partner, c.partner + c.source);
  }
}

TEST_F(ReactionsTest, SensorSitesNeverOverbind) {
  e.p_bind_b1 = e.p_bind_b2 = 0.0f;
  e.p_bind_sensor = 0.05f;
  e.p_unbind_sensor = 0.0f;
  CellCounts c{1000, 0, 0, 0, 0, 4, 0};
  react_cell(seed, c, true);
  // 1000 calcium against 4 free sites binds exactly 4; calcium drops by the same 4.
  EXPECT_EQ(c.s, 0);
  EXPECT_EQ(c.cas, 4);
  EXPECT_EQ(c.ca, 996);
}

TEST_F(ReactionsTest, ReactConservesCalciumAndPartners) {
  build_domain(2, 4, 3);  // resets the engine, so probabilities come after
  e.p_bind_b1 = 0.02f;
  e.p_unbind_b1 = 0.05f;
  e.p_bind_b2 = 0.003f;
  e.p_unbind_b2 = 0.01f;
  e.p_bind_sensor = 0.1f;
  e.p_unbind_sensor = 0.2f;
  e.nves_left = 2;
  e.ves_x(1) = 1; e.ves_y(1) = 0;
  e.ves_x(2) = -2; e.ves_y(2) = 2;
  // Five free sensor sites at each vesicle cell.
  for (int k = 1; k <= 2; ++k) e.sensor_free(e.ves_x(k), e.ves_y(k)) = 5;
  int fill = 7;
  // Counts of 0 to 199 come from a separate stream, so the reaction stream starts at kRunSeed.
  for (SpeciesGrid* g : {&e.nca, &e.nb1, &e.ncab1, &e.nb2, &e.ncab2}) {
    for_each_domain_cell(e, [&](int x, int y, int z) {
      (*g)(x, y, z) = static_cast<int>(uniform_random(fill) * 200);
    });
  }
  // Calcium in every form including sensor-bound, fixed buffer total, mobile buffer total, and the
  // sites at (1, 0).
  auto totals = [&] {
    const long long sensor = e.sensor_bound(1, 0) + e.sensor_bound(-2, 2);
    return std::array<long long, 4>{
        domain_total(e.nca) + domain_total(e.ncab1) + domain_total(e.ncab2) + sensor,
        domain_total(e.nb1) + domain_total(e.ncab1), domain_total(e.nb2) + domain_total(e.ncab2),
        e.sensor_free(1, 0) + e.sensor_bound(1, 0)};
  };
  const auto before = totals();
  for (int step = 0; step < 20; ++step) {
    react(seed, e.nca, e.nb1, e.nb2, e.ncab1, e.ncab2, e.sensor_free, e.sensor_bound, e.ves_x,
          e.ves_y, work.reactions);
    ASSERT_EQ(totals(), before);
  }
  // Binding at a sensor happened, so the conservation check was not vacuous.
  EXPECT_GT(e.sensor_bound(1, 0), 0);
}

TEST_F(ReactionsTest, CellMatchingTwoVesiclesIsOneVesicleCell) {
  build_domain(2, 2, 1);  // before the probabilities: it resets the engine
  e.p_bind_sensor = 0.1f;
  e.sensor_free(0, 0) = 3;
  e.nca(0, 0, 1) = 20;
  e.nves_left = 1;
  int one = seed;
  react(one, e.nca, e.nb1, e.nb2, e.ncab1, e.ncab2, e.sensor_free, e.sensor_bound, e.ves_x, e.ves_y,
        work.reactions);
  const int after_one = e.sensor_bound(0, 0);

  e.sensor_free(0, 0) = 3;
  e.sensor_bound(0, 0) = 0;
  e.nca(0, 0, 1) = 20;
  // The cell must be reacted once, not once per matching entry: same draws and same bound count as
  // with one vesicle.
  e.nves_left = 2;  // both entries are (0, 0)
  int two = seed;
  react(two, e.nca, e.nb1, e.nb2, e.ncab1, e.ncab2, e.sensor_free, e.sensor_bound, e.ves_x, e.ves_y,
        work.reactions);
  EXPECT_EQ(two, one);
  EXPECT_EQ(e.sensor_bound(0, 0), after_one);
}

// The shortcut for a cell whose reactions all come out empty must agree with
// reacting it in full, draw for draw, and must decline everything else.
TEST_F(ReactionsTest, QuietShortcutAgreesWithTheFullReaction) {
  e.p_bind_b1 = 0.0104f;
  e.p_bind_b2 = 0.0415f;
  e.p_unbind_b1 = 0.004f;
  e.p_unbind_b2 = 0.0003f;
  e.p_bind_sensor = 0.0104f;
  e.p_unbind_sensor = 0.02f;
  NoEventTable events;
  // update reads the probabilities in e, so it must follow their settings.
  events.update(e);
  int counts_state = 777;
  auto count = [&](int scale) { return static_cast<int>(uniform_random(counts_state) * scale); };
  int taken = 0, declined = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    const bool vesicle = trial % 3 == 0;
    // Some cells beyond one sub-step, some with large expected releases.
    const int scale = trial % 7 == 0 ? 200 : 12;
    // Calcium stays small (0 to 3) so many cells come out empty. Sensor counts exist only in
    // vesicle cells.
    const CellCounts start{count(4), count(scale), count(scale), count(scale), count(scale),
                           vesicle ? count(6) : 0, vesicle ? count(6) : 0};
    int fast_seed = seed, full_seed = seed;
    long long fast_draws = 0, full_draws = 0;
    CellCounts full = start;
    react_cell(full_seed, full, vesicle, full_draws);
    // When taken, the shortcut must reproduce the full path's state and draw count, and the full
    // reaction must have changed nothing.
    if (react_cell_if_quiet(fast_seed, start, vesicle, events, fast_draws)) {
      ++taken;
      ASSERT_EQ(fast_seed, full_seed) << trial;
      ASSERT_EQ(fast_draws, full_draws) << trial;
      ASSERT_TRUE(full.ca == start.ca && full.b1 == start.b1 && full.cab1 == start.cab1 &&
                  full.b2 == start.b2 && full.cab2 == start.cab2 && full.s == start.s &&
                  full.cas == start.cas)
          << trial;
    } else {
      ++declined;
      // When declined, the shortcut has drawn nothing, so the caller can react the cell in full
      // from the same state.
      ASSERT_EQ(fast_seed, seed) << trial;
      ASSERT_EQ(fast_draws, 0) << trial;
    }
    // Carrying the full path's state forward gives each trial fresh uniforms.
    seed = full_seed;
  }
  // Both branches must be exercised often for the comparison to mean anything.
  EXPECT_GT(taken, 500);
  EXPECT_GT(declined, 500);
}

}  // namespace
}  // namespace qv::test

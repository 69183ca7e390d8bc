// What a run refuses before it starts, and how fast it obeys a stop.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "engine_fixture.h"
#include "open_parameter_file.h"
#include "run/results_store.h"
#include "run/run_checks.h"
#include "run/run_driver.h"

namespace qv::test {
namespace {

class RunControlTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::string errors;
    ASSERT_TRUE(open_parameter_file(std::string(QV_EXAMPLES_DIR) + "/tiny.xml", errors)) << errors;
  }
};

// tiny.xml: 7986 steps of 15 slice points and 2 secretion records each,
// whose lists grow to 8192 records, plus 27 pictures of the membrane layer.
TEST_F(RunControlTest, ResultsStoreBeyondTheMemoryIsRefused) {
  const ParameterBlock& p = engine().params;
  EXPECT_EQ(run_refusal(p, 2 << 20), "");
  EXPECT_EQ(run_refusal(p, 1 << 20),
            "Duration of the simulation tsimul = 3 ms: the results of 7986 time steps need about 2 MB "
            "of memory, more than the 1 MB this process may use.");
  EXPECT_EQ(run_refusal(p), "");
}

TEST_F(RunControlTest, RefusedParametersRunNothing) {
  engine().params.difca = 0.0f;
  ASSERT_NE(run_refusal(engine().params), "");
  EXPECT_EQ(run_simulation(), 0);
  EXPECT_EQ(engine().nsteps, 0);
  EXPECT_EQ(engine().total_cells, 0);
  EXPECT_EQ(series_length(kSecretionSeries), 0);
}

// What a run will not do that the parameters ask for is named before it
// starts: one line per kind, with the count and the first case. tiny.xml is
// a cylinder of radius 5 cells run for 3 ms, maps at 1 and 2 ms.
TEST_F(RunControlTest, NoticesNameWhatTheRunWillNotDo) {
  struct NoticeCase {
    const char* name;
    void (*change)(ParameterBlock&, UserPositions&);
    std::vector<std::string> notices;
  };
  const NoticeCase cases[] = {
      {"as the file says", [](ParameterBlock&, UserPositions&) {}, {}},
      {"channels off the domain",
       [](ParameterBlock& p, UserPositions& u) {
         p.idncha = 2;
         p.ncha = 3;
         u.calpos_x = {0, 100, 50};
         u.calpos_y = {0, 100, -3};
       },
       {"2 channel positions lie outside the domain and inject nothing; first at (100, 100)"}},
      {"one vesicle off the domain, channels random with stale positions",
       [](ParameterBlock& p, UserPositions& u) {
         p.ivesi = 2;
         p.nvestot = 2;
         u.vespos_x = {5, 6};
         u.vespos_y = {0, 0};
         u.calpos_x = {100};
       },
       {"1 vesicle position lies outside the domain and can never fuse; first at (6, 0)"}},
      {"map times at 0 and beyond the run",
       [](ParameterBlock& p, UserPositions&) {
         p.nmaps = 3;
         p.tmap[0] = 0.0f;
         p.tmap[1] = 1.0f;
         p.tmap[2] = 50.0f;
       },
       {"2 map times are not reached by the run (0, or beyond the simulated 3 ms) and give no "
        "map; first at 0 ms"}},
      {"both kinds of positions",
       [](ParameterBlock& p, UserPositions& u) {
         p.idncha = p.ivesi = 2;
         p.ncha = p.nvestot = 1;
         u.calpos_x = u.vespos_x = {-9};
       },
       {"1 channel position lies outside the domain and injects nothing; first at (-9, 0)",
        "1 vesicle position lies outside the domain and can never fuse; first at (-9, 0)"}},
  };
  const ParameterBlock file_params = engine().params;
  for (const NoticeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ParameterBlock p = file_params;
    UserPositions user{};
    c.change(p, user);
    ASSERT_EQ(run_refusal(p), "");
    EXPECT_EQ(run_notices(p, user), c.notices);
  }
}

// An absurd binding rate gives the sensors' cells 2^30 reaction sub-steps
// each once calcium is there (from the start, at this basal level): the
// first step lasts minutes. A stop must end the run within a second or so.
TEST_F(RunControlTest, StopInsideALongStepEndsTheRunPromptly) {
  ParameterBlock& p = engine().params;
  p.dkbs = 3e38f;
  p.dkds = 0.0f;  // no release, which that rate would make too likely
  p.caini = 10000.0f;
  ASSERT_EQ(run_refusal(p), "");
  std::thread run([] { run_simulation(); });
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const auto asked = std::chrono::steady_clock::now();
  request_stop();
  run.join();
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(5));
  EXPECT_LT(series_length(kSecretionSeries), 2);  // stopped in its first step
  EXPECT_EQ(engine().stop_flag.load(), 0);
}

}  // namespace
}  // namespace qv::test

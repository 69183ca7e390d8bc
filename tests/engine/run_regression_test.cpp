#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine_fixture.h"
#include "fast/engine_threads.h"
#include "open_parameter_file.h"
#include "results_dump.h"
#include "run/results_store.h"
#include "run/run_driver.h"
#include "run/time_loop.h"

namespace qv::test {
namespace {

// Runs a sample file, after `change` adjusts its parameters if given.
std::string run_and_dump(const std::string& file, void (*change)(ParameterBlock&) = nullptr) {
  std::string errors;
  const std::string path = std::string(QV_EXAMPLES_DIR) + "/" + file;
  EXPECT_TRUE(open_parameter_file(path, errors)) << errors;
  if (change != nullptr) change(engine().params);
  EXPECT_EQ(run_simulation(), 1);
  return dump_results();
}

class RunRegressionTest : public EngineTest {};

constexpr const char* kTinyDigest = "aea8aa9edc0b224b";

TEST_F(RunRegressionTest, TwoRunsGiveIdenticalResults) {
  const std::string first = run_and_dump("tiny.xml");
  const std::string second = run_and_dump("tiny.xml");
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, second);
}

// The digests pin the results of the sample files draw for draw: any change
// of them is a change of the simulation's results and needs a reason.
TEST_F(RunRegressionTest, GoldenDigests) {
  struct Case {
    const char* file;
    void (*change)(ParameterBlock&);
    const char* digest;
    int nsteps;
    int fusions;
  } cases[] = {
      {"tiny.xml", nullptr, kTinyDigest, 7986, 3},
      {"medium.xml", nullptr, "c7b5991353d2f4ce", 4577, 0},
      {"heavy.xml", nullptr, "c80eccef0625a108", 2750, 0},
      // Buffer 1 mostly bound and binding fast: its working probability
      // often exceeds 0.25 in cells where no free partner is left.
      {"tiny.xml",
       [](ParameterBlock& p) {
         p.caini = 1000;
         p.dkbf = 5e9f;
         p.dkdf = 100;
         p.tsimul = 0.05f;
       },
       "68866ff3c117112c", 133, 1},
  };
  // Results may not depend on the number of threads.
  for (int threads : {1, 3}) {
    set_engine_threads(threads);
    for (const Case& c : cases) {
      const std::string dump = run_and_dump(c.file, c.change);
      EXPECT_EQ(engine().nsteps, c.nsteps) << c.file;
      EXPECT_EQ(digest_hex(dump), c.digest) << c.file << " with " << threads << " threads";
      float t = 0;
      int fusions = -1;
      get_secretion_total_point(t, fusions, series_length(kSecretionTotalSeries) - 1);
      EXPECT_EQ(fusions, c.fusions) << c.file;
    }
  }
  set_engine_threads(0);
}

// The literal sweeps, cell by cell, give the engine's results.
TEST_F(RunRegressionTest, LiteralSweepsGiveTheGoldenDigest) {
  use_sweep_forms(SweepForms::Literal);
  EXPECT_EQ(digest_hex(run_and_dump("tiny.xml")), kTinyDigest);
}

// A thread count that changes at every step, as the default one does when
// the machine's load changes during a run.
int g_changing_threads_step = 0;
void change_threads_each_step(int /*step*/, StopCheck where) {
  if (where != StopCheck::StepStart) return;
  static constexpr int kCounts[] = {8, 5, 3, 7, 2, 6, 1, 4};
  set_engine_threads(kCounts[g_changing_threads_step++ % 8]);
}

// Files of different geometries one after another in one process, as the
// window runs them, on one thread, on many and on a count that changes at
// every step: each run gives the results of its file run alone on one
// thread. medium.xml's cone has layers without cells past its apex, so
// with enough threads its last slabs and reaction parts have no rows.
// A fifth of a millisecond of each file is enough: every step plans its parts.
TEST_F(RunRegressionTest, GeometriesOneAfterAnotherOnAnyThreadCount) {
  const char* files[] = {"tiny.xml", "medium.xml", "heavy.xml", "tiny.xml", "medium.xml"};
  auto shorten = [](ParameterBlock& p) { p.tsimul = std::min(p.tsimul, 0.2f); };
  std::map<std::string, std::string> alone;
  set_engine_threads(1);
  for (const char* file : files) alone.emplace(file, digest_hex(run_and_dump(file, shorten)));
  for (int threads : {8, 0}) {
    set_engine_threads(threads);
    if (threads == 0) set_stop_check_hook(change_threads_each_step);
    for (const char* file : files) {
      EXPECT_EQ(digest_hex(run_and_dump(file, shorten)), alone[file])
          << file << (threads == 0 ? " on changing threads" : " on 8 threads");
    }
    set_stop_check_hook(nullptr);
  }
  set_engine_threads(0);
}

TEST_F(RunRegressionTest, RunClampsItsParameters) {
  std::string errors;
  ASSERT_TRUE(open_parameter_file(std::string(QV_EXAMPLES_DIR) + "/tiny.xml", errors));
  ParameterBlock& p = engine().params;
  p.imicro = 1;  // a cone of nr 3 and nz 5: layer 5 lies past the apex
  p.rbas = 0.07f;
  p.rdepth = 0.1f;
  p.nslice = 12;
  p.nmaps = 30;
  p.ncha = 100000;
  p.tsimul = 0.05f;
  run_simulation();
  EXPECT_EQ(engine().nr, 3);
  EXPECT_EQ(engine().nz, 5);
  EXPECT_EQ(p.nslice, 4);
  EXPECT_GT(series_length(3), 0);  // slice 4
  EXPECT_EQ(series_length(4), 0);  // slice 5
  EXPECT_EQ(p.nmaps, 25);
  EXPECT_EQ(p.ncha, engine().layer_cells[1] - 4);
}

// Damaged or extreme parameters end in a short, sound run, never a crash,
// a hang or a write past a table.
TEST_F(RunRegressionTest, HostileParametersRunSafely) {
  struct Case {
    const char* name;
    void (*change)(ParameterBlock&, UserPositions&);
    int result = 1;  // 0: refused before it starts
  };
  const Case cases[] = {
      {"zero_resolution", [](ParameterBlock& p, UserPositions&) { p.deltax = 0; }},
      {"shallow_cone", [](ParameterBlock& p, UserPositions&) { p.imicro = 1; p.rdepth = 0.04f; }},
      {"too_many_random_objects",
       [](ParameterBlock& p, UserPositions&) { p.ncha = 100000; p.nvestot = 100000; }},
      {"user_positions_off_the_grid",
       [](ParameterBlock& p, UserPositions& u) {
         p.idncha = 2;
         p.ivesi = 2;
         p.ncha = 9000;
         p.nvestot = 9000;
         u.calpos_x.fill(5000);
         u.vespos_y.fill(-700);
       }},
      {"no_time", [](ParameterBlock& p, UserPositions&) { p.tsimul = 0; }},
      {"no_diffusion", [](ParameterBlock& p, UserPositions&) { p.difca = 0; }, 0},
      {"huge_concentrations", [](ParameterBlock& p, UserPositions&) { p.caini = 1e30f; p.bfixed = 1e30f; }, 0},
      {"negative_counts", [](ParameterBlock& p, UserPositions&) { p.nslice = -3; p.nmaps = -2; p.npulses = -1; }},
  };
  for (const Case& c : cases) {
    std::string errors;
    ASSERT_TRUE(open_parameter_file(std::string(QV_EXAMPLES_DIR) + "/tiny.xml", errors));
    engine().params.tsimul = 0.05f;
    c.change(engine().params, engine().user);
    EXPECT_EQ(run_simulation(), c.result) << c.name;
    EXPECT_LE(engine().params.ncha, kMaxObjects) << c.name;
    EXPECT_LE(engine().nves_left, kMaxObjects) << c.name;
  }
}

}  // namespace
}  // namespace qv::test

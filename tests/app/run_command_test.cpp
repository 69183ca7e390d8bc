#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <wx/toplevel.h>

#include "command_ids.h"
#include "core/engine_data.h"
#include "document_test_support.h"
#include "open_parameter_file.h"
#include "open_windows.h"
#include "output_data_dialog.h"
#include "parameter_layer.h"
#include "results_dump.h"
#include "run/engine_reset.h"
#include "run/run_checks.h"
#include "run/run_driver.h"
#include "run/time_loop.h"
#include "scripted_progress.h"

using namespace qv;
using namespace qv::test;

namespace {

// The results store of tiny.xml as the headless runner leaves it.
const std::string& HeadlessDump() {
  static const std::string dump = [] {
    std::string errors;
    EXPECT_TRUE(open_parameter_file(std::string(QV_EXAMPLES_DIR) + "/tiny.xml", errors))
        << errors;
    run_simulation();
    std::string text = dump_results();
    reset_engine();
    return text;
  }();
  return dump;
}

// Digests keep a failure's report short.
std::string Digest(const std::string& dump) { return digest_hex(dump); }

// The time loop's clock made to reach 25 s at the run's last steps, so that
// the engine publishes an estimate of about 25 s without the test waiting.
class LateEstimateClock {
 public:
  LateEstimateClock() {
    s_calls = 0;
    set_wall_clock([] {
      const int call = s_calls++;  // 0 at the loop's start, then one per step
      return call >= engine().nsteps - 1 ? 25.0 : 0.0;
    });
  }
  ~LateEstimateClock() { set_wall_clock(nullptr); }

 private:
  static inline std::atomic<int> s_calls{0};
};

// Holds the worker at the start of the run's last step (after the estimate)
// until the test releases it or a stop is requested.
class HeldWorker {
 public:
  HeldWorker() {
    s_held = true;
    set_stop_check_hook([](int step, StopCheck where) {
      if (where != StopCheck::StepStart || step != engine().nsteps) return;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (s_held && engine().stop_flag.load() == 0 &&
             std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  ~HeldWorker() {
    Release();
    set_stop_check_hook(nullptr);
  }
  void Release() { s_held = false; }

 private:
  static inline std::atomic<bool> s_held{false};
};

class RunCommandTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    HeadlessDump();  // before any window exists
    const fs::path folder = FreshFolder("run");
    CopyTiny(folder / "tiny.xml");
    BuildFrame();
    OpenThroughMenu(folder / "tiny.xml");
    Log().Clear();
  }

  void Run() { SendCommand(frame, ID_MENU_RUN); }

  std::vector<std::string> Status() const { return Log().TextsAt(wxLOG_Status); }
};

// The bar went up one second at a time to the end, possibly repeating the
// value at which the worker finished or at which it waited for the worker,
// and ended in the finished state.
void ExpectCountedTo(const ScriptedProgress& progress, int maximum) {
  ASSERT_FALSE(progress.values.empty());
  EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end()));
  std::vector<int> distinct = progress.values;
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  std::vector<int> expected(static_cast<size_t>(maximum) + 1);
  for (int v = 0; v <= maximum; ++v) expected[static_cast<size_t>(v)] = v;
  EXPECT_EQ(expected, distinct);
  EXPECT_EQ(std::vector<std::string>{std::to_string(maximum) + ": The simulation has finished"},
            progress.messages);
}

TEST_F(RunCommandTest, ShortRunGivesTheHeadlessResults) {
  ScriptedProgress progress;
  Run();
  EXPECT_EQ(1, progress.opened);
  EXPECT_EQ(0, progress.maximum);  // over before the engine estimates
  ExpectCountedTo(progress, 0);
  EXPECT_EQ(std::vector<std::string>{"Countdown from 0 finished"}, Status());
  EXPECT_EQ(Digest(HeadlessDump()), Digest(dump_results()));
  EXPECT_FALSE(frame->m_simulationFinished);
}

// An estimate that turns out too small: the count stops short of its end
// and the command waits for the worker before anything reads the store.
TEST_F(RunCommandTest, CountWaitsForARunLongerThanItsEstimate) {
  LateEstimateClock clock;
  HeldWorker worker;
  ScriptedProgress progress;
  progress.onUpdate = [&](int index) {
    if (index == 40) worker.Release();
  };
  Run();
  EXPECT_EQ(25, progress.maximum);
  ExpectCountedTo(progress, 25);
  EXPECT_GE(progress.values.size(), 41u);
  EXPECT_EQ(std::vector<std::string>{"Countdown from 25 finished"}, Status());
  EXPECT_EQ(Digest(HeadlessDump()), Digest(dump_results()));
}

struct CancelCase {
  int answer;
  bool aborted;
};

// An exception in the engine ends the run, not the program: the user is
// told what stopped it, the partial results are dropped, the document is
// as it was and the next run is normal.
TEST_F(RunCommandTest, AFailureInTheEngineEndsTheRunWithAMessage) {
  set_stop_check_hook([](int step, StopCheck where) {
    if (step == 3 && where == StopCheck::AfterCalciumDiffusion) {
      throw std::runtime_error("no memory left");
    }
  });
  {
    ScriptedProgress progress;
    Dialogs().ExpectMessage("The simulation stopped: no memory left", "Simulation Dialog");
    Run();
    set_stop_check_hook(nullptr);
    EXPECT_EQ(0, progress.opened);  // it failed before any estimate
  }
  EXPECT_FALSE(frame->m_simulationFinished);
  EXPECT_TRUE(dump_results().empty());
  EXPECT_EQ(0.1f, get_rbas());  // the parameter block is whole again
  EXPECT_EQ(3.0f, get_tsimul());
  EXPECT_EQ(std::vector<std::string>{"The simulation stopped: no memory left"}, Status());
  ScriptedProgress progress;
  Run();
  EXPECT_EQ(Digest(HeadlessDump()), Digest(dump_results()));
}

// Cancel, then Yes: the run stops, its partial results are dropped, the
// dialogs' values are pushed again and the next run is normal. Cancel, then
// No: the count goes on and the results are complete.
TEST_F(RunCommandTest, CancelAsksAndStopsOnlyWhenConfirmed) {
  for (const CancelCase c : {CancelCase{wxID_YES, true}, CancelCase{wxID_NO, false}}) {
    SCOPED_TRACE(c.aborted ? "yes" : "no");
    Log().Clear();
    {
      LateEstimateClock clock;
      HeldWorker worker;
      ScriptedProgress progress;
      progress.CancelAt(2);
      progress.onUpdate = [&](int index) {
        if (index == 5) worker.Release();
      };
      Dialogs().ExpectMessage("Do you really want to cancel?", "Progress dialog question",
                              c.answer);
      Run();
      EXPECT_EQ(c.aborted ? 0 : 1, progress.resumes);
    }
    EXPECT_FALSE(frame->m_simulationFinished);
    if (c.aborted) {
      EXPECT_EQ(std::vector<std::string>{"Progress dialog aborted!"}, Status());
      EXPECT_TRUE(dump_results().empty());
      EXPECT_EQ(0.1f, get_rbas());  // the parameter block is whole again
      EXPECT_EQ(3.0f, get_tsimul());
      EXPECT_EQ(2, get_nmaps());
    } else {
      EXPECT_EQ(std::vector<std::string>{"Countdown from 25 finished"}, Status());
      EXPECT_EQ(Digest(HeadlessDump()), Digest(dump_results()));
    }
  }
  ScriptedProgress progress;
  Run();
  EXPECT_EQ(Digest(HeadlessDump()), Digest(dump_results()));
}

// Cancel pressed in the very pass in which the worker's end is seen.
TEST_F(RunCommandTest, CancelConfirmedAsTheRunEndsDoesNotWaitForEver) {
  LateEstimateClock clock;
  HeldWorker worker;
  ScriptedProgress progress;
  progress.CancelAt(0);
  progress.onUpdate = [&](int) {
    worker.Release();
    EXPECT_TRUE(PumpUntil([&] { return frame->m_simulationFinished.load(); }));
  };
  Dialogs().ExpectMessage("Do you really want to cancel?", "Progress dialog question", wxID_YES);
  Run();
  EXPECT_EQ(std::vector<std::string>{"Progress dialog aborted!"}, Status());
  EXPECT_TRUE(dump_results().empty());
}

// Values the dialogs accept but the engine cannot run: the engine's message,
// and no run.
TEST_F(RunCommandTest, ParametersTheEngineCannotRunAreRefused) {
  const fs::path path = FreshFolder("refused") / "crowded.xml";
  std::string text = ReadFile(fs::path(QV_EXAMPLES_DIR) / "tiny.xml");
  const std::string from = "<value>2000.000000</value></bfixed>";
  ASSERT_NE(std::string::npos, text.find(from));
  text.replace(text.find(from), from.size(), "<value>1000000000000.000000</value></bfixed>");
  WriteFile(path, text);
  OpenThroughMenu(path);
  const std::string refusal = run_refusal(engine().params);
  ASSERT_FALSE(refusal.empty());

  ScriptedProgress progress;
  Dialogs().ExpectMessage(refusal, "Simulation Dialog");
  Run();
  EXPECT_EQ(0, progress.opened);
  EXPECT_TRUE(dump_results().empty());
  EXPECT_FALSE(frame->m_simulationFinished);
}

// What the run will not do that the file asks for is said in one message
// before the run, which then goes on.
TEST_F(RunCommandTest, NoticesComeInOneMessageBeforeTheRun) {
  const fs::path path = FreshFolder("notices") / "outside.xml";
  std::string text = ReadFile(fs::path(QV_EXAMPLES_DIR) / "tiny.xml");
  const auto set = [&text](const std::string& element, const std::string& value) {
    const auto from = text.find("<value>", text.find("<" + element + ">")) + 7;
    text.replace(from, text.find("</value>", from) - from, value);
  };
  set("idncha", "2");
  set("ncha", "2");
  const std::string second_map = "<value>2.000000</value></tmap>";
  ASSERT_NE(std::string::npos, text.find(second_map));
  text.replace(text.find(second_map), second_map.size(), "<value>40.000000</value></tmap>");
  text.replace(text.find("</input>"), 8,
               "<calpos><x>0</x><y>0</y><x>100</x><y>100</y></calpos></input>");
  WriteFile(path, text);
  OpenThroughMenu(path);

  ScriptedProgress progress;
  Dialogs().ExpectMessage(
      "1 channel position lies outside the domain and injects nothing; first at (100, 100)\n"
      "1 map time is not reached by the run (0, or beyond the simulated 3 ms) and gives no map; "
      "first at 40 ms",
      "Simulation Dialog");
  Run();
  EXPECT_EQ(1, progress.opened);
  EXPECT_FALSE(dump_results().empty());
}

// An open output data dialog: its text and statistics windows close before
// the run, and its lists show the run's results after it (none after a
// cancelled run).
TEST_F(RunCommandTest, OutputDataDialogIsClosedAroundAndRefilledAfterARun) {
  SendCommand(frame, ID_MENU_OUTPUT_DATA);
  MyDialog4* dialog = nullptr;
  for (wxWindow* child : frame->GetChildren()) {
    if (auto* found = dynamic_cast<MyDialog4*>(child)) dialog = found;
  }
  ASSERT_NE(nullptr, dialog);
  EXPECT_TRUE(dialog->GetListedCodes(MyDialog4::kCalciumPage).empty());
  {
    ScriptedProgress progress;
    Run();
  }
  ASSERT_FALSE(dialog->GetListedCodes(MyDialog4::kCalciumPage).empty());
  dialog->OpenTextWindow(1, "calcium");
  dialog->OpenStatisticsWindow(1, "calcium");
  ASSERT_TRUE(g_textWindowOpen[1] && g_statisticsWindowOpen[1]);

  LateEstimateClock clock;
  HeldWorker worker;
  ScriptedProgress progress;
  progress.CancelAt(0);
  progress.onUpdate = [&](int) {
    EXPECT_FALSE(g_textWindowOpen[1] || g_statisticsWindowOpen[1]);
  };
  Dialogs().ExpectMessage("Do you really want to cancel?", "Progress dialog question", wxID_YES);
  Run();
  EXPECT_TRUE(dialog->GetListedCodes(MyDialog4::kCalciumPage).empty());
}

// The window manager's close box during a run: the run is stopped, the
// worker waited for, and only then does the window go.
TEST_F(RunCommandTest, CloseDuringARunStopsItFirst) {
  LateEstimateClock clock;
  HeldWorker worker;
  ScriptedProgress progress;
  progress.onUpdate = [&](int index) {
    if (index == 1) frame->Close();
  };
  Run();
  EXPECT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }));
  frame = nullptr;
  EXPECT_EQ(std::vector<std::string>{"Progress dialog aborted!"}, Status());
  EXPECT_TRUE(dump_results().empty());
  EXPECT_EQ(0, engine().stop_flag.load());
}

}  // namespace

// Test program entry for GUI tests: starts the toolkit without running its
// main loop, routes its log, asserts and modal dialogs into GoogleTest, and
// gives the program a private HOME so that configuration files written by
// the toolkit stay out of the user's.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>

#include "display_hold.h"
#include "gui_test.h"

namespace qv::test {

namespace {
RecordingLog* g_log = nullptr;
ScriptedDialogs* g_dialogs = nullptr;
std::string g_tempDir;

class GuiTestApp : public wxApp {
 public:
  bool OnInit() override { return true; }  // tests build their own windows
};

void FailOnAssert(const wxString& file, int line, const wxString& func,
                  const wxString& cond, const wxString& msg) {
  ADD_FAILURE_AT(file.utf8_str(), line)
      << "toolkit assertion in " << func.utf8_string() << ": "
      << cond.utf8_string() << " " << msg.utf8_string();
}

std::string MakePrivateHome() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "qv-gui-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
    const std::string dir =
        std::string(var) == "HOME" ? pattern : pattern + "/" + var;
    std::filesystem::create_directories(dir);
    setenv(var, dir.c_str(), 1);
  }
  setenv("NO_AT_BRIDGE", "1", 1);  // no accessibility bus under Xvfb
  return pattern;
}
}  // namespace

RecordingLog& Log() { return *g_log; }
ScriptedDialogs& Dialogs() { return *g_dialogs; }
const std::string& TestTempDir() { return g_tempDir; }

}  // namespace qv::test

int main(int argc, char** argv) {
  using namespace qv::test;
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();  // no display needed
  g_tempDir = MakePrivateHome();

  bool started = false;
  {
    const DisplayHold hold;
    wxApp::SetInstance(new GuiTestApp);
    started = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
  }
  if (!started) {
    fprintf(stderr, "cannot start the toolkit (is there a display?)\n");
    return 2;
  }
  wxTheApp->SetAppName("quorvane-tests");
  wxSetAssertHandler(FailOnAssert);
  g_log = new RecordingLog;
  delete wxLog::SetActiveTarget(g_log);
  g_dialogs = new ScriptedDialogs;
  g_dialogs->Register();

  int result = 0;
  {
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    result = RUN_ALL_TESTS();
  }

  g_dialogs->Unregister();
  delete g_dialogs;
  wxEntryCleanup();  // also deletes the active log target
  std::error_code ignored;  // a directory left behind fails no test
  std::filesystem::remove_all(g_tempDir, ignored);
  return result;
}

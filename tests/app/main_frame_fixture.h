// A main window built as the program builds it, from a working directory
// that holds the run-time data (bitmaps/, helpfiles/).
#pragma once

#include <wx/filefn.h>

#include "app_globals.h"
#include "gui_test.h"
#include "main_frame.h"

class MainFrameTest : public qv::test::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    g_modified = false;
    g_fileAssociated = false;
    g_printPlotCode = 0;
    g_locationFrameCount = 0;
    g_channelsRandom = false;
    ASSERT_TRUE(wxSetWorkingDirectory(QV_RUNTIME_DATA_DIR));
  }

  MyFrame* BuildFrame() {
    frame = qv::CreateMainFrame();
    qv::test::PumpPending();
    return frame;
  }

  MyFrame* frame = nullptr;
};

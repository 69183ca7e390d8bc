/*
 * Drives the Output Data dialog through the ResultWindowsTest fixture. Its four notebook pages
 * list what the results store holds, and each entry's three buttons open a plot, text or
 * statistics window for that result code. Global flags per code and kind record which window is
 * open. The tests check that a second press reuses the open window, and that closing a window
 * clears only its own flag. They also check that open plots refuse a run until closed. Refreshing
 * after a reset, Ctrl+F4 on the front plot, and map times kept from the run are covered too.
 */
#include <vector>

#include <wx/mdi.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "analytical.h"
#include "result_windows_fixture.h"
#include "run/engine_reset.h"
#include "statistics_data.h"

namespace qv::test {
namespace {

using Page = MyDialog4;

// Collects a list box's entries as UTF-8 strings so they can be compared with vector literals.
std::vector<std::string> Labels(wxListBox* list) {
  std::vector<std::string> labels;
  for (unsigned i = 0; i < list->GetCount(); ++i) labels.push_back(list->GetString(i).utf8_string());
  return labels;
}

class OutputDataDialogTest : public ResultWindowsTest {};

TEST_F(OutputDataDialogTest, EmptyStoreGivesFourEmptyPagesAndButtonsDoNothing) {
  MyDialog4* dialog = OpenOutputData();
  ASSERT_NE(nullptr, dialog);
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_EQ("Output Data", dialog->GetTitle());
  wxNotebook* notebook = dialog->GetNotebook();
  ASSERT_EQ(4u, notebook->GetPageCount());
  const char* const titles[] = {"Average [Ca]", "Average [B]", "Calcium Maps", " Secretion  "};
  for (int page = 0; page < MyDialog4::kPageCount; ++page) {
    EXPECT_EQ(titles[page], notebook->GetPageText(static_cast<size_t>(page)));
    EXPECT_EQ(0u, dialog->GetList(static_cast<MyDialog4::Page>(page))->GetCount());
    for (int button = 0; button < 3; ++button) {
      // An index of -1 selects no entry, so no button on an empty page may open anything.
      Press(dialog, static_cast<MyDialog4::Page>(page), -1, button);
    }
  }
  // CountShown includes the dialog itself, hence the minus one.
  EXPECT_EQ(0, CountShown<wxDialog>(frame) - 1);  // the output data dialog only
  EXPECT_EQ(0, g_plotFrameCount);
}

TEST_F(OutputDataDialogTest, ListsWhatTheStoreHoldsWithTheirLabels) {
  // Codes 1 to 3 land on the calcium page. Codes 10, 19, 28 and 37 are the free and bound buffers
  // of slice 1, and 45 is bound buffer 2 of slice 9, as the labels below show.
  for (int code : {1, 2, 3, 10, 19, 28, 37, 45}) add_series(code, {{0.5f, 1}, {1.0f, 2}});
  add_map(1, {{0, 0, 1}, {1, 0, 1}});  // too few cells: map 1 is missing
  add_map(3, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}});
  add_secretion({{0.5f, 0}, {1.0f, 0}});  // no fusion
  MyDialog4* dialog = OpenOutputData();

  EXPECT_EQ((std::vector<std::string>{"[Ca] in Slice 1", "[Ca] in Slice 2", "[Ca] in Slice 3"}),
            Labels(dialog->GetList(Page::kCalciumPage)));
  EXPECT_EQ((std::vector<std::string>{"[B1] (free) in Slice 1", "[B1] (bound) in Slice 1",
                                      "[B2] (free) in Slice 1", "[B2] (bound) in Slice 1",
                                      "[B2] (bound) in Slice 9"}),
            Labels(dialog->GetList(Page::kBufferPage)));
  EXPECT_EQ((std::vector<std::string>{"Calcium Map 3"}), Labels(dialog->GetList(Page::kMapPage)));
  EXPECT_EQ((std::vector<std::string>{"Secretory Events", "Accum. Secretory Events"}),
            Labels(dialog->GetList(Page::kSecretionPage)));
  // A secretion series with no fusion is listed but cannot be plotted.
  EXPECT_FALSE(dialog->GetSecretionPlotButton()->IsEnabled());

  // Entries open the results their labels name.
  Press(dialog, Page::kBufferPage, 4, 1);
  // Button 1 on buffer entry 4 opens the text window for code 45.
  ASSERT_TRUE(g_textWindowOpen[45]);
  EXPECT_EQ("[B2] (bound) in Slice 9", g_textWindowOpen.Owner(45)->GetLabel());
  // Map entry 0 is map 3, which opens statistics under code 48.
  Press(dialog, Page::kMapPage, 0, 2);
  EXPECT_TRUE(g_statisticsWindowOpen[48]);
  Press(dialog, Page::kSecretionPage, 1, 1);
  EXPECT_TRUE(g_textWindowOpen[72]);

  // A later listing of an empty store keeps the open windows.
  reset_engine();
  // reset_engine empties the store, and the menu command refills the lists without closing windows
  // that are already open.
  SendCommand(frame, ID_MENU_OUTPUT_DATA);
  EXPECT_EQ(0u, dialog->GetList(Page::kBufferPage)->GetCount());
  EXPECT_TRUE(g_textWindowOpen[45]);
}

// One kind of result window and how the user closes it.
struct Kind {
  const char* name;
  int button;
  // Open flags per code for this kind. Owner gives the window that set the flag.
  OpenWindowFlags* flags;
  // Closes every window of this kind at once.
  void (MyDialog4::*closeAll)();
};

const Kind kKinds[] = {{"plot", 0, &g_plotFrameOpen, &MyDialog4::ClosePlotFrames},
                       {"text", 1, &g_textWindowOpen, &MyDialog4::CloseTextWindows},
                       {"statistics", 2, &g_statisticsWindowOpen,
                        &MyDialog4::CloseStatisticsWindows}};

TEST_F(OutputDataDialogTest, OneWindowPerCodeAndKindUntilTheUserClosesIt) {
  add_series(2, {{0.5f, 1}, {1.0f, 2}});
  MyDialog4* dialog = OpenOutputData();
  for (const Kind& kind : kKinds) {
    Press(dialog, Page::kCalciumPage, 0, kind.button);
    wxWindow* first = kind.flags->Owner(2);
    ASSERT_NE(nullptr, first) << kind.name;
    EXPECT_EQ("[Ca] in Slice 2", first->GetLabel()) << kind.name;
    // A second press on the same entry must bring back the same window.
    Press(dialog, Page::kCalciumPage, 0, kind.button);
    EXPECT_EQ(first, kind.flags->Owner(2)) << kind.name << ": a second window opened";

    first->Close();  // the close box
    PumpPending();
    // The flag clears only after pending events have run the window's close handling.
    EXPECT_FALSE((*kind.flags)[2]) << kind.name;
    Press(dialog, Page::kCalciumPage, 0, kind.button);
    ASSERT_TRUE((*kind.flags)[2]) << kind.name;
    EXPECT_NE(first, kind.flags->Owner(2)) << kind.name;
  }
  // Of the plot windows, only the reopened one remains.
  EXPECT_EQ(1, g_plotFrameCount);
}

TEST_F(OutputDataDialogTest, AWindowGoingAwayLeavesTheFlagOfANewerWindowAlone) {
  add_series(1, {{0.5f, 1}, {1.0f, 2}});
  MyDialog4* dialog = OpenOutputData();
  for (const Kind& kind : kKinds) {
    Press(dialog, Page::kCalciumPage, 0, kind.button);
    wxWindow* old = kind.flags->Owner(1);
    bool oldGone = false;
    // Records when the old window is really destroyed. Skip lets other handlers still receive the
    // event.
    old->Bind(wxEVT_DESTROY, [&oldGone, old](wxWindowDestroyEvent& event) {
      if (event.GetEventObject() == old) oldGone = true;
      event.Skip();
    });
    // Closing all windows of the kind destroys them only when the program
    // is next idle; a new window for the code may open before that.
    (dialog->*kind.closeAll)();
    EXPECT_FALSE((*kind.flags)[1]) << kind.name;
    const bool destroyedAtOnce = oldGone;  // child frames may go at once
    Press(dialog, Page::kCalciumPage, 0, kind.button);
    wxWindow* newer = kind.flags->Owner(1);
    ASSERT_NE(nullptr, newer) << kind.name;
    // If the old window is still alive, the new press must create a separate window.
    if (!destroyedAtOnce) {
      ASSERT_NE(old, newer) << kind.name;
    }
    ASSERT_TRUE(PumpUntil([&] { return oldGone; })) << kind.name;
    PumpPending();  // the destructor has run by now
    // The old window's teardown must not clear the flag that now belongs to the newer window.
    EXPECT_EQ(newer, kind.flags->Owner(1)) << kind.name;
    Press(dialog, Page::kCalciumPage, 0, kind.button);
    EXPECT_EQ(newer, kind.flags->Owner(1)) << kind.name;
  }
  EXPECT_EQ(1, g_plotFrameCount);
}

TEST_F(OutputDataDialogTest, OpenPlotsRefuseARunAndCloseDialogsClosesEverything) {
  add_series(1, {{0.5f, 1}, {1.0f, 2}});
  add_map(1, {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}});
  EXPECT_TRUE(BuildFrame()->ResultWindowsAllowRun());  // no output data dialog yet
  MyDialog4* dialog = OpenOutputData();
  Press(dialog, Page::kCalciumPage, 0, 1);
  Press(dialog, Page::kMapPage, 0, 2);
  EXPECT_TRUE(frame->ResultWindowsAllowRun()) << "text and statistics do not block a run";

  Press(dialog, Page::kCalciumPage, 0, 0);
  Press(dialog, Page::kMapPage, 0, 0);
  EXPECT_EQ(2, g_plotFrameCount);
  // The refusal shows this message box, so it is expected before the check that triggers it.
  Dialogs().ExpectMessage("You have to close before all the output data and plot screens",
                          "Simulation Dialog");
  EXPECT_FALSE(frame->ResultWindowsAllowRun());
  EXPECT_EQ(2, g_plotFrameCount);

  g_plotFrameOpen.Owner(1)->Close();
  PumpPending();
  EXPECT_EQ(1, g_plotFrameCount);

  // The print tool is enabled by hand so the test can see Close Dialogs disable it again.
  frame->GetMainToolBar()->EnableTool(ID_PRINT_TOOL, true);
  SendCommand(frame, ID_MENU_CLOSE_DIALOGS);
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_FALSE(frame->GetMainToolBar()->GetToolEnabled(ID_PRINT_TOOL));
  EXPECT_EQ(0, g_plotFrameCount);
  for (const Kind& kind : kKinds) {
    // No flag of any kind is left set for any result code.
    for (int code = 1; code <= kResultCodeCount; ++code) EXPECT_FALSE((*kind.flags)[code]);
  }
  // Closed windows go away only as events are pumped, so the test waits until none of the three
  // kinds is shown.
  ASSERT_TRUE(PumpUntil([&] {
    return CountShown<wxMDIChildFrame>(frame) + CountShown<analytical>(frame) +
               CountShown<statistics_data>(frame) == 0;
  }));
  EXPECT_TRUE(frame->ResultWindowsAllowRun());
}

// The main window's command for a key, through its accelerators as a key
// press in the main window takes it; -1 for none.
int CommandForKey(wxWindow* window, int modifiers, int keyCode) {
  // Only Control is set on this made-up key. The accelerator table turns it into a command id.
  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.m_keyCode = keyCode;
  key.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
  return window->GetAcceleratorTable()->GetCommand(key);
}

// GTK shows the plot windows as tabs without a close box: Ctrl+F4 closes
// the one in front through its own close handler, and once no plot is left
// a run is no longer refused.
TEST_F(OutputDataDialogTest, CtrlF4ClosesThePlotInFront) {
  add_series(1, {{0.5f, 1}, {1.0f, 2}});
  add_map(1, {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}});
  MyDialog4* dialog = OpenOutputData();
  const int closeChild = CommandForKey(frame, wxMOD_CONTROL, WXK_F4);
  ASSERT_EQ(ID_CLOSE_CHILD_IN_FRONT, closeChild);
  SendCommand(frame, closeChild);  // no child window: nothing happens

  Press(dialog, Page::kCalciumPage, 0, 0);
  Press(dialog, Page::kMapPage, 0, 0);
  ASSERT_EQ(2, g_plotFrameCount);
  wxMDIChildFrame* front = frame->GetActiveChild();
  ASSERT_NE(nullptr, front);
  // Which plot is in front is taken from the active child: the map has code 46 and the series has
  // code 1.
  const int frontCode = front == g_plotFrameOpen.Owner(46) ? 46 : 1;
  const int otherCode = frontCode == 46 ? 1 : 46;

  SendCommand(frame, closeChild);
  ASSERT_TRUE(PumpUntil([&] { return g_plotFrameOpen.Owner(frontCode) == nullptr; }));
  EXPECT_EQ(1, g_plotFrameCount);
  EXPECT_NE(nullptr, g_plotFrameOpen.Owner(otherCode)) << "the plot behind stays";
  Dialogs().ExpectMessage("You have to close before all the output data and plot screens",
                          "Simulation Dialog");
  EXPECT_FALSE(frame->ResultWindowsAllowRun());

  SendCommand(frame, closeChild);
  ASSERT_TRUE(PumpUntil([&] { return CountShown<wxMDIChildFrame>(frame) == 0; }));
  EXPECT_EQ(0, g_plotFrameCount);
  // With no plot left, there is no plot to print.
  EXPECT_EQ(0, g_printPlotCode);
  EXPECT_TRUE(frame->ResultWindowsAllowRun());
}

TEST_F(OutputDataDialogTest, RefreshListsOnlyWhenTheDialogExists) {
  add_series(1, {{0.5f, 1}, {1.0f, 2}});
  BuildFrame()->RefreshResultLists();  // no dialog: nothing to do
  MyDialog4* dialog = OpenOutputData();
  // A hidden dialog still has its lists refreshed and stays hidden.
  dialog->Hide();
  add_series(2, {{0.5f, 1}, {1.0f, 2}});
  frame->RefreshResultLists();
  EXPECT_EQ(2u, dialog->GetList(Page::kCalciumPage)->GetCount());
  EXPECT_FALSE(dialog->IsShown());
}

TEST_F(OutputDataDialogTest, MapTimesOfTheRunOutliveLaterOutputs) {
  const float runTimes[] = {2.5f};
  set_outputs(1, 9, 1, runTimes);  // as the run pushed them
  add_map(1, {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}});
  // This refresh marks the end of the run, before the outputs change.
  BuildFrame()->RefreshResultLists();  // the end of the run
  const float applied[] = {7.0f};
  set_outputs(1, 9, 1, applied);  // the outputs dialog, after the run
  MyDialog4* dialog = OpenOutputData();
  Press(dialog, Page::kMapPage, 0, 1);
  auto* text = dynamic_cast<wxTextCtrl*>(
      wxWindow::FindWindowById(ID_TEXT_WINDOW_TEXT, g_textWindowOpen.Owner(46)));
  ASSERT_NE(nullptr, text);
  EXPECT_TRUE(text->GetValue().StartsWith("2-D calcium map\nat time  2.500ms\n"));
}

}  // namespace
}  // namespace qv::test

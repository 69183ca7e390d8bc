/*
 * Checks the main window that CreateMainFrame builds: every menu and tool, compared position by
 * position with literal tables, and its starting state. Further tests cover the View items that
 * show and hide the bars, and the enabling rules applied whenever a menu opens, read from globals
 * and the parameter layer. Two tests run from prepared working directories: one starts without
 * run-time data, and one opens the help book without writing beside the working directory. The
 * last tests cover Close Dialogs and Exit.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <wx/html/helpctrl.h>
#include <wx/html/helpdata.h>
#include <wx/html/helpwnd.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "about_box.h"
#include "command_ids.h"
#include "main_frame_fixture.h"
#include "parameter_layer.h"

using namespace qv;
using qv::test::ClickCheckItem;
using qv::test::Dialogs;
using qv::test::Log;
using qv::test::OpenMenu;
using qv::test::PumpUntil;
using qv::test::SendCommand;

namespace {

// An item as the frame builds it at start: id (0 for a separator), label with mnemonic and
// accelerator, kind, and whether it is enabled.
struct ItemRow {
  int id;  // 0: separator
  const char* label;
  wxItemKind kind;
  bool enabled;
};

struct MenuRow {
  const char* title;
  std::vector<ItemRow> items;
};

// Separators are compared by kind only, so their other fields are never read.
const ItemRow kSep{0, "", wxITEM_SEPARATOR, true};

// The table uses numbers rather than the command_ids.h names, so the id values themselves are
// checked as well. Items stay in menu order.
const std::vector<MenuRow> kExpectedMenus = {
    {"File",
     {{10001, "&New...\tCtrl+N", wxITEM_NORMAL, true},
      {10002, "&Open...\tCtrl+O", wxITEM_NORMAL, true},
      kSep,
      {10023, "&Save...\tCtrl+S", wxITEM_NORMAL, false},
      {10024, "Save As...", wxITEM_NORMAL, true},
      kSep,
      {10025, "&Print...\tCtrl+P", wxITEM_NORMAL, false},
      {10026, "&Print Options...", wxITEM_NORMAL, true},
      {261, "&Print Setup...", wxITEM_NORMAL, false},
      {262, "&Print Preview...", wxITEM_NORMAL, false},
      kSep,
      {10027, "&Exit...\tAlt+X", wxITEM_NORMAL, true}}},
    {"Edit",
     {{10020, "&Cut...\tCtrl+X", wxITEM_NORMAL, false},
      {10021, "&Copy...\tCtrl+C", wxITEM_NORMAL, false},
      {10022, "&Paste...\tCtrl+V", wxITEM_NORMAL, false}}},
    {"Input Data",
     {{10006, "&Geometrical Configuration...\tCtrl+G", wxITEM_NORMAL, true},
      {10007, "&Calcium Current...\tCtrl+C", wxITEM_NORMAL, true},
      {10008, "&Reaction - Diffussion parameters...\tCtrl+R", wxITEM_NORMAL, true},
      {10009, "&Outputs Selection...\tCtrl+S", wxITEM_NORMAL, true},
      {10019, "&Location of Channels and Vesicles...\tCtrl+L", wxITEM_NORMAL, false}}},
    {"Simulation", {{10028, "&Run Simulation...\tCtrl+R", wxITEM_NORMAL, true}}},
    {"Output Data",
     {{10029, "&Output Data...\tCtrl+U", wxITEM_NORMAL, true},
      {291, "&Calcium Map Animation...\tCtrl+A", wxITEM_NORMAL, true}}},
    {"View",
     {{10030, "&Toolbar", wxITEM_CHECK, true},
      {10031, "&Logbar", wxITEM_CHECK, true}}},
    {"Window", {{10032, "&Close Dialogs", wxITEM_NORMAL, true}}},
    {"Help",
     {{10033, "&Help...\tF1", wxITEM_NORMAL, true},
      {10034, "&About", wxITEM_NORMAL, true}}},
};

struct ToolRow {
  int id;  // 0: separator
  bool enabled;
};

// Twelve positions, three of them separators. Four tools start disabled.
const std::vector<ToolRow> kExpectedTools = {
    {10004, true},  {10005, true},  {10010, true},  {10011, true}, {0, true},
    {10012, false}, {0, true},      {10013, false}, {10014, false},
    {10015, false}, {0, true},      {10016, true},
};

void ExpectMenus(wxMenuBar* bar) {
  // The counts are asserted first, so the loops below never index past either list.
  ASSERT_EQ(kExpectedMenus.size(), bar->GetMenuCount());
  for (size_t m = 0; m < kExpectedMenus.size(); ++m) {
    const MenuRow& want = kExpectedMenus[m];
    EXPECT_EQ(want.title, bar->GetMenuLabelText(m).utf8_string());
    const wxMenuItemList& items = bar->GetMenu(m)->GetMenuItems();
    ASSERT_EQ(want.items.size(), items.size()) << want.title;
    // wxMenuItemList can only be iterated, so i follows the same position in the table.
    size_t i = 0;
    for (const wxMenuItem* item : items) {
      const ItemRow& row = want.items[i++];
      SCOPED_TRACE(std::string(want.title) + " item " + std::to_string(i));
      EXPECT_EQ(row.kind, item->GetKind());
      if (row.kind == wxITEM_SEPARATOR) continue;
      EXPECT_EQ(row.id, item->GetId());
      EXPECT_EQ(row.label, item->GetItemLabel().utf8_string());
      EXPECT_EQ(row.enabled, item->IsEnabled());
      if (row.kind == wxITEM_CHECK) {
        // Check items start unchecked, because both bars start hidden.
        EXPECT_FALSE(item->IsChecked());
      }
      // Only Open, id 10002, has a help string. Every other item's help text must be empty.
      EXPECT_EQ(row.id == 10002 ? "Opens a file" : "", item->GetHelp().utf8_string());
    }
  }
}

void ExpectTools(wxToolBar* bar) {
  ASSERT_EQ(kExpectedTools.size(), bar->GetToolsCount());
  for (size_t pos = 0; pos < kExpectedTools.size(); ++pos) {
    const wxToolBarToolBase* tool = bar->GetToolByPos(pos);
    const ToolRow& row = kExpectedTools[pos];
    SCOPED_TRACE("tool position " + std::to_string(pos));
    if (row.id == 0) {
      EXPECT_TRUE(tool->IsSeparator());
      continue;
    }
    EXPECT_EQ(row.id, tool->GetId());
    EXPECT_EQ(row.enabled, tool->IsEnabled());
    // Tools carry only images: no label and no short help.
    EXPECT_TRUE(tool->GetLabel().empty());
    EXPECT_TRUE(tool->GetShortHelp().empty());
  }
}

TEST_F(MainFrameTest, StartsAsSpecifiedWithBarsHidden) {
  BuildFrame();
  EXPECT_EQ("Quorvane", frame->GetTitle().utf8_string());
  EXPECT_EQ(wxSize(580, 580), frame->GetSize());
  EXPECT_EQ(ID_MAIN_FRAME, frame->GetId());
  EXPECT_TRUE(frame->GetIcon().IsOk());
  ExpectMenus(frame->GetMenuBar());
  ExpectTools(frame->GetMainToolBar());

  EXPECT_EQ(ID_TOOLBAR, frame->GetMainToolBar()->GetId());
  // Both bars start hidden. The log bar is also the frame's status bar and has two fields.
  EXPECT_FALSE(frame->GetMainToolBar()->IsShown());
  wxStatusBar* logBar = frame->GetLogBar();
  EXPECT_EQ(ID_LOGBAR, logBar->GetId());
  EXPECT_EQ(2, logBar->GetFieldsCount());
  EXPECT_FALSE(logBar->IsShown());
  EXPECT_EQ(logBar, frame->GetStatusBar());

  // SetUp cleared g_channelsRandom, so the true value here comes from building the frame.
  EXPECT_TRUE(g_channelsRandom);
  EXPECT_FALSE(frame->m_simulationFinished);
  EXPECT_NE(nullptr, g_printData);
  EXPECT_NE(nullptr, g_pageSetupData);
  // Every image and the help book were found: nothing to report.
  EXPECT_TRUE(Log().TextsAt(wxLOG_Warning).empty());
  EXPECT_TRUE(Dialogs().AnsweredMessages().empty());
}

struct BarToggle {
  int menuId;
  // A captureless lambda converts to this function pointer, which picks the bar for its View item.
  wxWindow* (*bar)(MyFrame*);
};

TEST_F(MainFrameTest, ViewItemsShowAndHideTheirBars) {
  BuildFrame();
  const BarToggle toggles[] = {
      {ID_MENU_TOOLBAR, [](MyFrame* f) -> wxWindow* { return f->GetMainToolBar(); }},
      {ID_MENU_LOGBAR, [](MyFrame* f) -> wxWindow* { return f->GetLogBar(); }},
  };
  const wxSize size = frame->GetSize();
  for (const BarToggle& t : toggles) {
    SCOPED_TRACE(t.menuId);
    // Each click flips the bar's visibility, while the frame keeps its size both times.
    ClickCheckItem(frame, t.menuId);
    EXPECT_TRUE(t.bar(frame)->IsShown());
    EXPECT_EQ(size, frame->GetSize());
    ClickCheckItem(frame, t.menuId);
    EXPECT_FALSE(t.bar(frame)->IsShown());
    EXPECT_EQ(size, frame->GetSize());
  }
}

TEST_F(MainFrameTest, OpeningAMenuAppliesTheRulesAndPrintsTheDistributions) {
  BuildFrame();
  // The globals describe an associated file, a print code of 5 and an open location window. The
  // layer holds channels user-placed (idncha 2).
  g_fileAssociated = true;
  g_printPlotCode = 5;
  g_locationFrameCount = 1;
  set_geometry(0, 1.0f, 1.0f, 0.1f, /*idncha=*/2, 0, /*ivesi=*/0, 0);

  ::testing::internal::CaptureStdout();
  OpenMenu(frame, "File");
  const std::string out = ::testing::internal::GetCapturedStdout();
  // The layer is zeroed again right away, so these values do not reach later checks.
  set_geometry(0, 0.0f, 0.0f, 0.0f, 0, 0, 0, 0);

  EXPECT_EQ("IDNCHA------------:2\nIVESI----------------:0\n", out);
  wxMenuBar* bar = frame->GetMenuBar();
  // An open location window disables the geometry item and enables the location item. The
  // associated file enables Save, and print code 5 enables the three print items and the print
  // tool.
  EXPECT_FALSE(bar->IsEnabled(ID_MENU_GEOMETRY));
  EXPECT_TRUE(bar->IsEnabled(ID_MENU_LOCATION));
  EXPECT_TRUE(bar->IsEnabled(ID_MENU_SAVE));
  for (int id : {ID_MENU_PRINT, ID_MENU_PAGE_SETUP, ID_MENU_PRINT_PREVIEW}) {
    EXPECT_TRUE(bar->IsEnabled(id)) << id;
  }
  EXPECT_TRUE(frame->GetMainToolBar()->GetToolEnabled(ID_PRINT_TOOL));

  g_printPlotCode = 0;
  g_locationFrameCount = 0;
  ::testing::internal::CaptureStdout();
  // Any menu applies the same rules: Help is used here, and its printed output is captured and
  // dropped.
  OpenMenu(frame, "Help");
  ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(bar->IsEnabled(ID_MENU_GEOMETRY));
  EXPECT_FALSE(bar->IsEnabled(ID_MENU_LOCATION));
  EXPECT_FALSE(bar->IsEnabled(ID_MENU_PRINT));
  EXPECT_FALSE(frame->GetMainToolBar()->GetToolEnabled(ID_PRINT_TOOL));
}

// Run-time data missing altogether: the one message about the help book,
// then a complete main window with stand-in tool images.
TEST_F(MainFrameTest, MissingHelpBookAndImagesDoNotStopStartUp) {
  // An empty folder as the working directory: no bitmaps and no helpfiles.
  const std::filesystem::path empty =
      std::filesystem::path(qv::test::TestTempDir()) / "empty-workdir";
  std::filesystem::create_directories(empty);
  ASSERT_TRUE(wxSetWorkingDirectory(empty.string()));
  // The only message expected is the failure to add helpfiles/testing.hhp, under the caption
  // "Message".
  Dialogs().ExpectMessage("Failed adding book helpfiles/testing.hhp", "Message");

  BuildFrame();

  EXPECT_EQ(1u, Dialogs().AnsweredMessages().size());
  ExpectMenus(frame->GetMenuBar());
  ExpectTools(frame->GetMainToolBar());
  // The missing images are reported as warnings only, exactly nine of them, while the menus and
  // tools still match the tables.
  EXPECT_EQ(9u, Log().TextsAt(wxLOG_Warning).size());
  SendCommand(frame, ID_MENU_HELP);  // a help window without a book still opens
  EXPECT_TRUE(PumpUntil([&] {
    wxHtmlHelpFrame* help = frame->GetHelpController()->GetFrame();
    return help != nullptr && help->IsShown();
  }));
}

TEST_F(MainFrameTest, HelpShowsTheBookAndWritesNoCacheBesideTheWorkingDir) {
  // Work from a copy of the data, so that anything the help controller
  // writes next to the working directory would show up here.
  const std::filesystem::path root =
      std::filesystem::path(qv::test::TestTempDir()) / "help-case";
  const std::filesystem::path work = root / "work";
  // Only helpfiles is copied, into work under root. Anything the help controller writes beside
  // work would appear as a second entry under root.
  std::filesystem::create_directories(work);
  std::filesystem::copy(std::filesystem::path(QV_RUNTIME_DATA_DIR) / "helpfiles",
                        work / "helpfiles", std::filesystem::copy_options::recursive);
  ASSERT_TRUE(wxSetWorkingDirectory(work.string()));
  Log().Clear();

  BuildFrame();
  SendCommand(frame, ID_MENU_HELP);
  wxHtmlHelpController* help = frame->GetHelpController();
  // Waits until the help frame exists and is shown, since opening it may take pending events.
  ASSERT_TRUE(PumpUntil([&] { return help->GetFrame() && help->GetFrame()->IsShown(); }));

  const wxHtmlHelpData* data = help->GetHelpWindow()->GetData();
  ASSERT_EQ(1u, data->GetBookRecArray().size());
  EXPECT_EQ("Quorvane Help", data->GetBookRecArray()[0].GetTitle().utf8_string());
  // Six contents entries: the book itself and its five pages.
  EXPECT_EQ(6u, data->GetContentsArray().size());  // the book and its five pages

  std::vector<std::string> entries;
  for (const auto& e : std::filesystem::directory_iterator(root)) {
    entries.push_back(e.path().filename().string());
  }
  EXPECT_EQ(std::vector<std::string>{"work"}, entries);
}

TEST_F(MainFrameTest, CloseDialogsHidesTheAboutBoxAndKeepsIt) {
  BuildFrame();
  // Before About has been used, the dialog does not exist, and Close Dialogs has nothing to act
  // on.
  SendCommand(frame, ID_MENU_CLOSE_DIALOGS);  // nothing created yet: no effect
  EXPECT_EQ(nullptr, frame->GetAboutDialog());

  SendCommand(frame, ID_MENU_ABOUT);
  wxDialog* about = frame->GetAboutDialog();
  ASSERT_NE(nullptr, about);
  ASSERT_TRUE(about->IsShown());
  SendCommand(frame, ID_MENU_CLOSE_DIALOGS);
  // Close Dialogs hides the About box but keeps it, so GetAboutDialog still returns the same
  // pointer.
  EXPECT_FALSE(about->IsShown());
  EXPECT_EQ(about, frame->GetAboutDialog());
}

TEST_F(MainFrameTest, ExitClosesTheMainWindow) {
  BuildFrame();
  // Exit closes the frame, and the test pumps events until no top-level window is left.
  SendCommand(frame, ID_MENU_EXIT);
  EXPECT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }));
}

}  // namespace

// The channel and vesicle location window, opened from the main window on
// the user's positions of a parameter file: marks, clicks, drawing, commit
// and the ways the window closes.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "command_ids.h"
#include "core/engine_data.h"
#include "core/location_grid.h"
#include "dialogs/geometry_dialog.h"
#include "location/distribution_confirm_frame.h"
#include "location/location_canvas.h"
#include "location/location_frame.h"
#include "location/site_marks.h"
#include "main_frame_fixture.h"
#include "parameter_file.h"
#include "parameter_layer.h"
#include "run/engine_reset.h"

using namespace qv;
using qv::test::Dialogs;
using qv::test::OpenMenu;
using qv::test::PumpUntil;
using qv::test::SendCommand;

namespace {

// Title of the confirmation frame, which is also the caption of its overflow message.
const char kConfirmTitle[] = "Geometric distribution confirmation";

// The fixture's positions on its disc of radius 4 cells.
const std::vector<std::pair<int, int>> kChannelPositions = {{-2, 3}, {0, -4}, {1, 1}};
// The single vesicle that the fixture file places, at the disc's centre.
const std::pair<int, int> kVesiclePosition = {0, 0};

// Each test starts from user_positions.xml, where both distributions are user-placed. The file's
// geometry is pushed to the layer and a fresh main window is built.
class LocationWindowTest : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    // Engine, positions, location mode and modified flag are reset before loading, so nothing from
    // an earlier test adds to the file's positions.
    reset_engine();
    clear_positions();
    g_locationMode = kChannelSites;
    g_locationsModified = false;
    const std::string path = std::string(QV_APP_FIXTURE_DIR) + "/user_positions.xml";
    // load_parameter_file returns 1 on success. On failure, its error list is printed with the
    // assertion.
    ASSERT_EQ(1, load_parameter_file(path.c_str())) << parse_error_list();
    PushGeometry();
    BuildFrame();
  }

  // What the geometry dialog's Apply does with the loaded values.
  static void PushGeometry() {
    // Argument order used throughout: imicro, rbas, rdepth, deltax, idncha, ncha, ivesi, nvestot.
    set_geometry(get_imicro(), get_rbas(), get_rdepth(), get_deltax(), get_idncha(),
                 get_ncha(), get_ivesi(), get_nvestot());
  }

  LocationFrame* OpenWindow() {
    // The command may post its work as pending events, so they are pumped before the window is
    // looked up. Location returns null when no window is open.
    SendCommand(frame, ID_MENU_LOCATION);
    PumpPending();
    return Location();
  }
  static void PumpPending() { qv::test::PumpPending(); }

  LocationFrame* Location() const {
    return static_cast<LocationFrame*>(frame->GetLocationFrame());
  }
  DistributionConfirmFrame* Confirm() const {
    // The confirmation frame is reached through the location window, so it is null once that
    // window is gone.
    return Location() != nullptr ? Location()->GetConfirmFrame() : nullptr;
  }

  // Scans the top-level windows instead of keeping a pointer, because the confirmation frame may
  // already be destroyed. PumpUntil uses this to wait out a delayed destruction.
  static bool ConfirmWindowAlive() {
    for (wxWindow* window : wxTopLevelWindows) {
      if (dynamic_cast<DistributionConfirmFrame*>(window) != nullptr) return true;
    }
    return false;
  }

  // A left press on the canvas at a logical point of the drawing.
  void Click(const wxPoint& logical, wxEventType type = wxEVT_LEFT_DOWN) {
    LocationCanvas* canvas = Location()->GetCanvas();
    wxMouseEvent event(type);
    // The logical point is converted to a device point, so a click lands on the same site however
    // the canvas is scrolled.
    event.SetPosition(canvas->CalcScrolledPosition(logical));
    event.SetEventObject(canvas);
    canvas->ProcessWindowEvent(event);
  }
  void ClickSite(SiteKind kind, int site) {
    // Clicks the centre of the site's square. For example, a square with left 100 and side 20 is
    // clicked at x 110.
    const SiteSquare s = SiteSquareOf(kind, site);
    Click(wxPoint(s.left + s.side / 2, s.top + s.side / 2));
  }

  void PressButton(int id) {
    // Buttons are found by id among the confirmation frame's children, and a missing button stops
    // the test.
    wxWindow* button = Confirm()->FindWindow(id);
    ASSERT_NE(nullptr, button);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
  }

  void SelectKind(SiteKind kind) {
    wxRadioBox* radio = Confirm()->GetKindRadio();
    // SetSelection sends no event, so a radio-box event carrying the kind is processed by hand to
    // run the frame's handler, which sets g_locationMode.
    radio->SetSelection(kind);
    wxCommandEvent event(wxEVT_RADIOBOX, ID_CONFIRM_KIND);
    event.SetInt(kind);
    event.SetEventObject(radio);
    radio->ProcessWindowEvent(event);
  }

  static std::vector<int> MarkedSites(SiteKind kind) {
    std::vector<int> sites;
    // Walks every site in ascending order, so the result compares directly with SitesOf.
    for (int site = 0; site < get_cell_count(); ++site) {
      if (SiteMarked(kind, site)) sites.push_back(site);
    }
    return sites;
  }

  static std::vector<int> SitesOf(const std::vector<std::pair<int, int>>& cells) {
    std::vector<int> sites;
    // Each grid cell becomes its site number, and the list is sorted to match MarkedSites.
    for (const auto& [x, y] : cells) sites.push_back(location_cell_number(x, y));
    std::sort(sites.begin(), sites.end());
    return sites;
  }

  // The canvas drawn into a 1000 x 1000 image over a black background.
  wxImage Render() {
    wxBitmap bitmap(kLocationAreaPixels, kLocationAreaPixels, 24);
    {
      // The memory DC is closed in its own scope before ConvertToImage, so the bitmap is no longer
      // selected into it when it is read.
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxBLACK_BRUSH);
      dc.Clear();
      Location()->GetCanvas()->OnDraw(dc);
    }
    return bitmap.ConvertToImage();
  }
  static wxColour PixelAtSite(const wxImage& image, SiteKind kind, int site) {
    const SiteSquare s = SiteSquareOf(kind, site);
    // Reads the pixel at the centre of the site's square, the same point ClickSite presses.
    const int x = s.left + s.side / 2;
    const int y = s.top + s.side / 2;
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
  }
};

TEST_F(LocationWindowTest, OpensWithTheUserPositionsMarked) {
  OpenMenu(frame, "Input Data");
  // Both distributions are user-placed, so opening the menu enables the location item.
  EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(ID_MENU_LOCATION));

  LocationFrame* location = OpenWindow();
  ASSERT_NE(nullptr, location);
  // g_locationFrameCount counts the open location windows and drops back to 0 on every close.
  EXPECT_EQ(1, g_locationFrameCount);
  EXPECT_EQ("Location of Channels", location->GetTitle());
  ASSERT_NE(nullptr, Confirm());
  EXPECT_EQ(kConfirmTitle, Confirm()->GetTitle());
  // With both kinds user-placed, both are offered, and the window starts on channels.
  EXPECT_EQ(kChannelSites, Confirm()->GetKindRadio()->GetSelection());
  EXPECT_TRUE(Confirm()->GetKindRadio()->IsItemEnabled(kChannelSites));
  EXPECT_TRUE(Confirm()->GetKindRadio()->IsItemEnabled(kVesicleSites));

  EXPECT_EQ(SitesOf(kChannelPositions), MarkedSites(kChannelSites));
  EXPECT_EQ(SitesOf({kVesiclePosition}), MarkedSites(kVesicleSites));

  // A second command while the window is open does nothing.
  SendCommand(frame, ID_MENU_LOCATION);
  PumpPending();
  EXPECT_EQ(location, Location());
  OpenMenu(frame, "Input Data");
  // While the location window is open, the geometry item is disabled.
  EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(ID_MENU_GEOMETRY));
}

// The whole road: the geometry dialog refilled from the file (as Open does)
// with both distributions specified by the user, the location window opened
// once the dialog is closed, a click, Ok, and the dialog's counts.
TEST_F(LocationWindowTest, GeometryDialogTakesOverTheCommittedCounts) {
  frame->CreateMissingParameterDialogs();
  // The first parameter dialog is the geometry dialog.
  auto* geometry = static_cast<MyDialog*>(frame->ParameterDialogs()[0]);
  geometry->LoadFromEngine();
  ASSERT_EQ(1, geometry->Apply());
  // A shown geometry dialog disables the location item. Hiding the dialog enables it again.
  SendCommand(frame, ID_MENU_GEOMETRY);
  OpenMenu(frame, "Input Data");
  EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(ID_MENU_LOCATION));
  geometry->Hide();
  OpenMenu(frame, "Input Data");
  ASSERT_TRUE(frame->GetMenuBar()->IsEnabled(ID_MENU_LOCATION));

  ASSERT_NE(nullptr, OpenWindow());
  // (3, 2) adds a fourth channel to the file's three, and (-1, 0) adds a second vesicle to (0, 0).
  ClickSite(kChannelSites, location_cell_number(3, 2));
  SelectKind(kVesicleSites);
  ClickSite(kVesicleSites, location_cell_number(-1, 0));
  PressButton(ID_CONFIRM_OK);

  // Ok writes the committed counts into the geometry dialog's texts.
  EXPECT_EQ("4", geometry->ChannelsText()->GetValue());
  EXPECT_EQ("2", geometry->VesiclesText()->GetValue());
  ASSERT_EQ(1, geometry->Apply());  // what a run or a save does first
  EXPECT_EQ(4, get_ncha());
  EXPECT_EQ(2, get_nvestot());
  // Positions are stored in site order, which puts (3, 2) at index 3.
  EXPECT_EQ(3, get_calpos_x(3));   // (3, 2) is the last channel in site order
  EXPECT_EQ(2, get_calpos_y(3));
  EXPECT_EQ(-1, get_vespos_x(0));  // (-1, 0) comes before (0, 0)
}

TEST_F(LocationWindowTest, ClickTogglesExactlyTheSiteUnderThePointer) {
  ASSERT_NE(nullptr, OpenWindow());
  const std::vector<int> vesicles = MarkedSites(kVesicleSites);
  // (2, -1) lies inside the disc of radius 4, so it is a site.
  const int site = location_cell_number(2, -1);
  ASSERT_GE(site, 0);

  ClickSite(kChannelSites, site);
  std::vector<int> expected = SitesOf(kChannelPositions);
  expected.push_back(site);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, MarkedSites(kChannelSites));
  EXPECT_EQ(vesicles, MarkedSites(kVesicleSites));
  EXPECT_TRUE(g_locationsModified);

  // A second press on the same site unmarks it again.
  ClickSite(kChannelSites, site);
  EXPECT_EQ(SitesOf(kChannelPositions), MarkedSites(kChannelSites));

  // Outside the disc, in the drawing's corners and beyond it: nothing.
  for (const wxPoint& outside : {wxPoint(5, 5), wxPoint(995, 995), wxPoint(-3, -3),
                                 wxPoint(1200, 500)}) {
    Click(outside);
  }
  // Only a press toggles: a double click's second press and a release do not.
  const SiteSquare s = SiteSquareOf(kChannelSites, site);
  // Both points lie one pixel inside the site's square, so only the event type keeps the marks
  // unchanged.
  Click(wxPoint(s.left + 1, s.top + 1), wxEVT_LEFT_DCLICK);
  Click(wxPoint(s.left + 1, s.top + 1), wxEVT_LEFT_UP);
  EXPECT_EQ(SitesOf(kChannelPositions), MarkedSites(kChannelSites));

  // The other kind toggles its own marks only.
  SelectKind(kVesicleSites);
  // SelectKind runs the handler, which switches the window to vesicle sites.
  EXPECT_EQ(kVesicleSites, g_locationMode);
  ClickSite(kVesicleSites, site);
  EXPECT_TRUE(SiteMarked(kVesicleSites, site));
  EXPECT_EQ(SitesOf(kChannelPositions), MarkedSites(kChannelSites));
}

TEST_F(LocationWindowTest, DrawsEveryMarkedSiteInTheColourOfItsKind) {
  ASSERT_NE(nullptr, OpenWindow());
  // The file's first channel, at (-2, 3).
  const int channel = location_cell_number(kChannelPositions[0].first,
                                           kChannelPositions[0].second);
  const int vesicle = location_cell_number(0, 0);  // the only vesicle, at (0, 0)
  // (3, 0) is inside the disc and carries no mark.
  const int free = location_cell_number(3, 0);

  wxImage image = Render();
  // In channel mode only channels are red. Every other site is drawn white, the vesicle's site
  // included. (2, 2) lies outside the disc, so it keeps the black background.
  EXPECT_EQ(*wxRED, PixelAtSite(image, kChannelSites, channel));
  EXPECT_EQ(*wxWHITE, PixelAtSite(image, kChannelSites, free));
  EXPECT_EQ(*wxWHITE, PixelAtSite(image, kChannelSites, vesicle));
  EXPECT_EQ(*wxBLACK, wxColour(image.GetRed(2, 2), image.GetGreen(2, 2), image.GetBlue(2, 2)));

  SelectKind(kVesicleSites);
  image = Render();
  // In vesicle mode the colours change over: the vesicle is cyan and the channel's site is white.
  EXPECT_EQ(*wxCYAN, PixelAtSite(image, kVesicleSites, vesicle));
  EXPECT_EQ(*wxWHITE, PixelAtSite(image, kVesicleSites, channel));
}

TEST_F(LocationWindowTest, EmptyLayoutOpensAnEmptyWindow) {
  // Radius and resolution 0, with both kinds user-placed and no objects, give a layout without any
  // cell.
  set_geometry(get_imicro(), 0.0f, get_rdepth(), 0.0f, 2, 0, 2, 0);
  ASSERT_NE(nullptr, OpenWindow());
  EXPECT_EQ(0, get_cell_count());

  const wxImage image = Render();
  const unsigned char* data = image.GetData();
  // Every byte is 0: nothing is drawn over the black background.
  EXPECT_TRUE(std::all_of(data, data + 3 * image.GetWidth() * image.GetHeight(),
                          [](unsigned char c) { return c == 0; }));
  // A click without any site under it leaves g_locationsModified false.
  Click(wxPoint(500, 500));
  EXPECT_FALSE(g_locationsModified);
}

TEST_F(LocationWindowTest, ApplyCommitsPositionsCountsAndOneTitleMarker) {
  ASSERT_NE(nullptr, OpenWindow());
  const wxString title = frame->GetTitle();
  // Apply with nothing toggled changes neither the title nor g_modified.
  PressButton(ID_CONFIRM_APPLY);  // nothing toggled: the title stays
  EXPECT_EQ(title, frame->GetTitle());
  EXPECT_FALSE(g_modified);

  ClickSite(kChannelSites, location_cell_number(-4, 0));  // first in site order
  SelectKind(kVesicleSites);
  ClickSite(kVesicleSites, location_cell_number(0, 0));   // unmarks the vesicle
  PressButton(ID_CONFIRM_APPLY);

  EXPECT_EQ(4, get_ncha());
  // The expected positions in site order: the new (-4, 0) first, then the file's remaining three.
  const std::vector<std::pair<int, int>> expected = {{-4, 0}, {-2, 3}, {0, -4}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(expected[i].first, get_calpos_x(i)) << i;
    EXPECT_EQ(expected[i].second, get_calpos_y(i)) << i;
  }
  EXPECT_EQ(0, get_nvestot());
  EXPECT_TRUE(g_modified);
  // The first change adds " [*] " to the title.
  EXPECT_EQ(title + " [*] ", frame->GetTitle());

  // (1, 0) is the only vesicle now, so it is stored at index 0.
  ClickSite(kVesicleSites, location_cell_number(1, 0));
  PressButton(ID_CONFIRM_APPLY);
  EXPECT_EQ(1, get_nvestot());
  EXPECT_EQ(1, get_vespos_x(0));
  EXPECT_EQ(title + " [*] ", frame->GetTitle());  // no second marker
  EXPECT_NE(nullptr, Location());  // Apply leaves both windows open
}

TEST_F(LocationWindowTest, CommittedPositionsAreSavedInTheFile) {
  ASSERT_NE(nullptr, OpenWindow());
  // (1, 1) is one of the file's channels, so this press unmarks it and leaves two.
  ClickSite(kChannelSites, location_cell_number(1, 1));  // unmarks (1, 1)
  PressButton(ID_CONFIRM_OK);

  const std::string path = qv::test::TestTempDir() + "/placed.xml";
  // Saved, then cleared, then loaded again: only positions that were written to the file can come
  // back.
  ASSERT_EQ(1, save_parameter_file(path.c_str()));
  clear_positions();
  ASSERT_EQ(1, load_parameter_file(path.c_str())) << parse_error_list();
  EXPECT_EQ(2, get_ncha());
  // The two remaining channels come back in site order: (-2, 3), then (0, -4).
  EXPECT_EQ(-2, get_calpos_x(0));
  EXPECT_EQ(3, get_calpos_y(0));
  EXPECT_EQ(0, get_calpos_x(1));
  EXPECT_EQ(-4, get_calpos_y(1));
  EXPECT_EQ(1, get_nvestot());
}

// Every way the window closes destroys it and its confirmation window once,
// leaves the main window without it, and commits only on Ok.
TEST_F(LocationWindowTest, EveryWayOfClosingDestroysBothWindowsOnce) {
  // Each way of closing: a name for the trace, whether it commits, and the action that closes.
  struct Case {
    const char* what;
    bool commits;
    std::function<void()> close;
  } cases[] = {
      {"Ok", true, [this] { PressButton(ID_CONFIRM_OK); }},
      {"Cancel", false, [this] { PressButton(ID_CONFIRM_CANCEL); }},
      {"close box", false, [this] { Location()->Close(); }},
      {"Ctrl+F4", false, [this] { SendCommand(frame, ID_CLOSE_CHILD_IN_FRONT); }},
      {"Close Dialogs", false, [this] { SendCommand(frame, ID_MENU_CLOSE_DIALOGS); }},
      {"main window's request", false, [this] { frame->CloseLocationWindow(); }},
  };
  // (0, 1) is none of the file's positions, so the press marks it, and a commit raises ncha by
  // exactly one.
  const int site = location_cell_number(0, 1);
  for (const Case& c : cases) {
    ASSERT_NE(nullptr, OpenWindow()) << c.what;
    const int channels = get_ncha();
    ClickSite(kChannelSites, site);

    c.close();
    // Destruction may wait for idle time, so the test pumps until the confirmation frame has gone.
    EXPECT_TRUE(PumpUntil([] { return !ConfirmWindowAlive(); })) << c.what;
    EXPECT_EQ(nullptr, Location()) << c.what;
    EXPECT_EQ(0, g_locationFrameCount) << c.what;
    EXPECT_EQ(channels + (c.commits ? 1 : 0), get_ncha()) << c.what;

    // Reopening shows the committed marks, without the dropped toggle.
    ASSERT_NE(nullptr, OpenWindow()) << c.what;
    EXPECT_EQ(c.commits, SiteMarked(kChannelSites, site)) << c.what;
    PressButton(ID_CONFIRM_CANCEL);
    PumpUntil([] { return !ConfirmWindowAlive(); });
    // After a commit, the site is toggled back and Ok is pressed again, so the next case starts
    // from the file's three channels.
    if (c.commits) {  // back to the file's positions for the next case
      ASSERT_NE(nullptr, OpenWindow());
      ClickSite(kChannelSites, site);
      PressButton(ID_CONFIRM_OK);
      PumpUntil([] { return !ConfirmWindowAlive(); });
    }
  }
}

TEST_F(LocationWindowTest, ClosingTheMainWindowTakesBothWindows) {
  ASSERT_NE(nullptr, OpenWindow());
  // Destroying the main window must also take the location and confirmation windows, leaving no
  // top-level window at all.
  frame->Destroy();
  EXPECT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }));
}

TEST_F(LocationWindowTest, RandomDistributionIsNotOffered) {
  struct Case {
    int idncha, ivesi;
    int mode;
    bool channelsOffered, vesiclesOffered;
  } cases[] = {
      {1, 2, kVesicleSites, false, true},
      {2, 1, kChannelSites, true, false},
      {2, 2, kChannelSites, true, true},
  };
  // In these cases 1 means random and 2 user-placed. The random kind is disabled in the radio box,
  // and the mode starts on an offered kind, channels when both are offered.
  for (const Case& c : cases) {
    set_geometry(get_imicro(), get_rbas(), get_rdepth(), get_deltax(), c.idncha,
                 get_ncha(), c.ivesi, get_nvestot());
    ASSERT_NE(nullptr, OpenWindow());
    wxRadioBox* radio = Confirm()->GetKindRadio();
    EXPECT_EQ(c.mode, g_locationMode) << c.idncha << c.ivesi;
    EXPECT_EQ(c.mode, radio->GetSelection()) << c.idncha << c.ivesi;
    EXPECT_EQ(c.channelsOffered, radio->IsItemEnabled(kChannelSites)) << c.idncha << c.ivesi;
    EXPECT_EQ(c.vesiclesOffered, radio->IsItemEnabled(kVesicleSites)) << c.idncha << c.ivesi;
    // Closed before the next case, so each OpenWindow builds a fresh window.
    frame->CloseLocationWindow();
    PumpUntil([] { return !ConfirmWindowAlive(); });
  }
}

TEST_F(LocationWindowTest, PositionsThatAreNotSitesAreToldOnceAndNotMarked) {
  // x 150 lies beyond the grid. (4, 4) is on the grid but about 5.66 cells from the centre,
  // outside the radius of 4.
  set_calpos_x(0, 150);   // beyond the membrane grid
  set_calpos_y(0, -7);
  set_calpos_x(1, 4);     // on the grid, outside the disc of radius 4
  set_calpos_y(1, 4);
  // One message covers both positions, with a count of 2. It is queued before the window opens,
  // because the window raises it while it marks the positions.
  Dialogs().ExpectMessage(
      "2 calcium channel positions are not cells of the membrane layer of the "
      "current geometry and were not marked.\n",
      "Location of Channels");
  ASSERT_NE(nullptr, OpenWindow());
  EXPECT_EQ(SitesOf({kChannelPositions[2]}), MarkedSites(kChannelSites));
}

TEST_F(LocationWindowTest, CommitOfMoreThan5000SitesKeepsTheFirstAndSaysSo) {
  // A radius of 100 at resolution 1 gives enough cells to mark more than kMaxObjects. The grid is
  // laid out before marks are written straight into the saved array.
  set_geometry(get_imicro(), 100.0f, get_rdepth(), 1.0f, 2, 0, 2, 0);
  layout_location_grid();
  // kMaxObjects + 10 marks are preset and one more is added by click, which gives the 11 sites
  // left out in the message.
  constexpr int kMarked = kMaxObjects + 10;
  std::fill_n(engine().marks.g_channelSiteSaved.begin(), kMarked, 1);
  ASSERT_NE(nullptr, OpenWindow());
  ClickSite(kChannelSites, kMarked);  // one more, far down the list

  Dialogs().ExpectMessage(
      "Only the first 5000 marked sites of calcium channels were stored as "
      "their positions; 11 further marked sites were left out.\n",
      kConfirmTitle);
  PressButton(ID_CONFIRM_OK);
  // Only the first kMaxObjects marked sites are stored. The last stored position is the cell of
  // site kMaxObjects - 1, so the excess is cut from the end.
  EXPECT_EQ(kMaxObjects, get_ncha());
  EXPECT_EQ(get_cell_x(kMaxObjects - 1), get_calpos_x(kMaxObjects - 1));
  EXPECT_EQ(get_cell_y(kMaxObjects - 1), get_calpos_y(kMaxObjects - 1));
}

}  // namespace


// The location window's logic without a window: hit test, toggles, marking
// the user's positions and committing the marks.
#include <gtest/gtest.h>

#include "core/engine_data.h"
#include "core/location_grid.h"
#include "location/site_marks.h"
#include "parameter_layer.h"

using namespace qv;

namespace {

// Each test starts from a radius-5 disc with one-cell spacing, no positions and no marks, and can
// lay out another disc with UseDisc.
class SiteMarksTest : public ::testing::Test {
 protected:
  void SetUp() override { UseDisc(5.0f, 1.0f); }

  // A disc of INT(rbas / deltax) cells, with the given distributions and
  // counts, laid out as the location window lays it out; no mark set.
  static void UseDisc(float rbas, float deltax, int idncha = 2, int ncha = 0,
                      int ivesi = 2, int nvestot = 0) {
    clear_positions();
    set_geometry(1, rbas, 1.0f, deltax, idncha, ncha, ivesi, nvestot);
    layout_location_grid();
    // Cleared after the layout so that a test can see whether its own toggles set the flag.
    g_locationsModified = false;
  }

  // Adds SiteMarked's result as 0 or 1 for every cell index of the current layout.
  static int MarkedCount(SiteKind kind) {
    int marked = 0;
    for (int site = 0; site < get_cell_count(); ++site) marked += SiteMarked(kind, site);
    return marked;
  }
};

// Radius 5: squares of 66 pixels every 67 pixels, centred on (500, 500).
TEST_F(SiteMarksTest, HitTestFindsTheSquareUnderThePoint) {
  // A half size of 33 around 500 gives the pixels 467 to 532 for the middle square; the leftmost
  // square sits five steps left, at 500 - 5 * 67 = 165, and (165, 835) is the corner cell (-5, 5),
  // outside the radius-5 disc.
  ASSERT_EQ(33, get_cell_half_size());
  const int centre = location_cell_number(0, 0);
  const int left = location_cell_number(-5, 0);
  struct Case {
    int x, y, site;
    const char* what;
  } cases[] = {
      {500, 500, centre, "centre of the middle square"},
      {467, 467, centre, "its top-left pixel"},
      {532, 532, centre, "its bottom-right pixel"},
      {533, 500, -1, "the gap right of it"},
      {466, 500, -1, "the gap left of it"},
      {165, 500, left, "centre of the leftmost square"},
      {165, 835, -1, "inside the drawing, outside the disc"},
      {0, 0, -1, "top-left of the drawing"},
      {-1, -1, -1, "above and left of the drawing"},
      {999, 999, -1, "bottom-right of the drawing"},
  };
  // Both kinds share one layout, so the same point must find the same site for each.
  for (const Case& c : cases) {
    EXPECT_EQ(c.site, SiteAt(kChannelSites, c.x, c.y)) << c.what;
    EXPECT_EQ(c.site, SiteAt(kVesicleSites, c.x, c.y)) << c.what;
  }
}

TEST_F(SiteMarksTest, EmptyLayoutHasNoSiteToHitOrToggle) {
  // A zero radius and spacing leave a layout of no cells.
  UseDisc(0.0f, 0.0f);  // after a reset: no geometry pushed yet
  EXPECT_EQ(0, get_cell_count());
  EXPECT_EQ(-1, SiteAt(kChannelSites, 500, 500));
  // With no cells, index 0 is out of range: the toggle returns false, leaves the modified flag
  // clear and writes no mark.
  EXPECT_FALSE(ToggleSite(kChannelSites, 0));
  EXPECT_FALSE(g_locationsModified);
  EXPECT_EQ(0, engine().marks.g_channelSiteMark[0]);
}

TEST_F(SiteMarksTest, ToggleFlipsOneKindAndKeepsItsCount) {
  const int site = location_cell_number(1, 2);
  // ToggleSite returns the site's new state; marking it sets both the count and its copy to 1 for
  // that kind only.
  EXPECT_TRUE(ToggleSite(kVesicleSites, site));
  EXPECT_TRUE(g_locationsModified);
  EXPECT_TRUE(SiteMarked(kVesicleSites, site));
  EXPECT_FALSE(SiteMarked(kChannelSites, site));
  EXPECT_EQ(1, engine().marks.g_vesicleSiteCount);
  EXPECT_EQ(1, engine().marks.g_vesicleSiteCountCopy);

  // The second toggle unmarks the site, returns false and brings the count back to 0.
  EXPECT_FALSE(ToggleSite(kVesicleSites, site));
  EXPECT_EQ(0, MarkedCount(kVesicleSites));
  EXPECT_EQ(0, engine().marks.g_vesicleSiteCount);

  // Indices -1 and the cell count lie just outside the range, so neither marks anything.
  EXPECT_FALSE(ToggleSite(kChannelSites, -1));
  EXPECT_FALSE(ToggleSite(kChannelSites, get_cell_count()));
  EXPECT_EQ(0, MarkedCount(kChannelSites));
}

// A position marks its site only when it is a cell of the current disc; any
// other position marks nothing and is counted, whatever the number table
// holds there.
TEST_F(SiteMarksTest, OpeningMarksEveryPositionThatIsASite) {
  struct Case {
    int x, y;
    bool placed;
    const char* what;
  } cases[] = {
      {0, 0, true, "the centre, alone in the list"},
      {-5, 0, true, "the disc's edge"},
      {3, -4, true, "inside the disc"},
      {4, 4, false, "inside the grid, outside the disc"},
      {8, 0, false, "a cell of the earlier, larger disc"},
      {101, 101, false, "the grid's last cell"},
      {150, 0, false, "beyond the grid"},
      {-200, -300, false, "far beyond the grid"},
  };
  for (const Case& c : cases) {
    // The radius-10 disc first fills the number table beyond radius 5, so that (8, 0) has a number
    // there; the radius-5 disc then asks for one channel and one vesicle, both with distribution
    // 2.
    UseDisc(10.0f, 1.0f);  // leaves numbers beyond radius 5 in the table
    UseDisc(5.0f, 1.0f, 2, 1, 2, 1);
    set_calpos_x(0, c.x);
    set_calpos_y(0, c.y);
    set_vespos_x(0, c.x);
    set_vespos_y(0, c.y);

    // Marks the site of every position that is a cell of the disc and returns, per kind, how many
    // positions were not.
    const UnplacedPositions unplaced = MarkUserPositions();

    const int expectedUnplaced = c.placed ? 0 : 1;
    EXPECT_EQ(expectedUnplaced, unplaced.channels) << c.what;
    EXPECT_EQ(expectedUnplaced, unplaced.vesicles) << c.what;
    for (SiteKind kind : {kChannelSites, kVesicleSites}) {
      EXPECT_EQ(c.placed ? 1 : 0, MarkedCount(kind)) << c.what;
      if (c.placed) {
        EXPECT_TRUE(SiteMarked(kind, location_cell_number(c.x, c.y))) << c.what;
      }
    }
    // After marking, the saved copy equals the marks themselves.
    EXPECT_EQ(engine().marks.g_channelSiteMark, engine().marks.g_channelSiteSaved);
  }
}

TEST_F(SiteMarksTest, OpeningLeavesRandomDistributionsUnmarked) {
  // Distribution 1 for both kinds: their positions are neither marked nor counted as unplaced.
  UseDisc(5.0f, 1.0f, 1, 1, 1, 1);  // positions (0, 0) for both, unused
  const UnplacedPositions unplaced = MarkUserPositions();
  EXPECT_EQ(0, unplaced.channels + unplaced.vesicles);
  EXPECT_EQ(0, MarkedCount(kChannelSites));
  EXPECT_EQ(0, MarkedCount(kVesicleSites));
}

TEST_F(SiteMarksTest, UnplacedPositionsAreToldInOneText) {
  // No unplaced positions give an empty text; otherwise there is one line for each kind with a
  // nonzero count.
  EXPECT_EQ("", UnplacedPositionsMessage({0, 0}));
  EXPECT_EQ("2 calcium channel positions are not cells of the membrane layer of "
            "the current geometry and were not marked.\n"
            "1 vesicle positions are not cells of the membrane layer of the "
            "current geometry and were not marked.\n",
            UnplacedPositionsMessage({2, 1}));
}

TEST_F(SiteMarksTest, CommitWritesMarkedSitesInSiteOrder) {
  // Position 7 is set beforehand; after a commit of two channels it reads 0.
  set_calpos_x(7, 9);  // a stale position beyond the new ones
  // The test expects (-3, 2) stored first though it is toggled second, so the commit goes by site
  // index, not by the order of toggles.
  const int late = location_cell_number(4, 1);
  const int early = location_cell_number(-3, 2);
  ToggleSite(kChannelSites, late);
  ToggleSite(kChannelSites, early);

  // Writes the marked sites as the new counts and positions, and saves the marks; returns how many
  // sites of each kind did not fit.
  const CommitOverflow overflow = CommitMarks();

  EXPECT_EQ(0, overflow.channels + overflow.vesicles);
  EXPECT_EQ(2, get_ncha());
  EXPECT_EQ(0, get_nvestot());
  EXPECT_EQ(-3, get_calpos_x(0));
  EXPECT_EQ(2, get_calpos_y(0));
  EXPECT_EQ(4, get_calpos_x(1));
  EXPECT_EQ(1, get_calpos_y(1));
  EXPECT_EQ(0, get_calpos_x(7));
  EXPECT_EQ(engine().marks.g_channelSiteMark, engine().marks.g_channelSiteSaved);

  // Toggles after the commit are dropped by the next opening.
  ToggleSite(kChannelSites, early);
  // The unmarking toggle is undone: the marks return to the copy saved by the commit, where early
  // is marked.
  RestoreSavedMarks();
  EXPECT_TRUE(SiteMarked(kChannelSites, early));
}

TEST_F(SiteMarksTest, CommitKeepsTheFirst5000SitesOfAKind) {
  // Far more sites than one kind can store, so every site index marked below can exist.
  UseDisc(100.0f, 1.0f);  // 31417 sites
  // Three more than can be stored; the expected message gives kMaxObjects as 5000.
  constexpr int kMarked = kMaxObjects + 3;
  for (int site = 0; site < kMarked; ++site) ToggleSite(kVesicleSites, site);

  const CommitOverflow overflow = CommitMarks();

  EXPECT_EQ(0, overflow.channels);
  EXPECT_EQ(3, overflow.vesicles);
  EXPECT_EQ(kMaxObjects, get_nvestot());
  // The last stored position is cell kMaxObjects - 1, so the sites kept are the lowest-numbered
  // ones and indices 5000 to 5002 are dropped.
  EXPECT_EQ(get_cell_x(kMaxObjects - 1), get_vespos_x(kMaxObjects - 1));
  EXPECT_EQ(get_cell_y(kMaxObjects - 1), get_vespos_y(kMaxObjects - 1));
  EXPECT_EQ("Only the first 5000 marked sites of vesicles were stored as their "
            "positions; 3 further marked sites were left out.\n",
            CommitOverflowMessage(overflow));
  // No overflow gives an empty text.
  EXPECT_EQ("", CommitOverflowMessage({0, 0}));
}

}  // namespace

// The location window's logic, without a window: which site of the location
// grid lies under a point, toggling a site, marking the user's positions when
// the window opens, and committing the marked sites as the user's positions.
//
// The site-mark tables live in the engine data (engine().marks) so that
// clear_positions zeroes them on New and Open; a site number indexes them
// from 0 up to get_cell_count() - 1.
#pragma once

#include <string>

namespace qv {

// Which kind of site the location window shows and toggles.
enum SiteKind : int { kChannelSites = 0, kVesicleSites = 1 };

// Logical position (scroll offset applied) and size of one site's square on
// the 1000 x 1000 drawing area.
struct SiteSquare {
  int left;
  int top;
  int side;
};

// The square of site i (0 .. get_cell_count() - 1) in the view of that kind.
SiteSquare SiteSquareOf(SiteKind kind, int site);

// The site whose square holds the logical point (x, y), or -1 when the point
// lies outside every square (outside the disc or between two squares).
int SiteAt(SiteKind kind, int x, int y);

// Whether site i is marked in the working marks of that kind.
bool SiteMarked(SiteKind kind, int site);

// Flips the working mark of site i of that kind, keeps the kind's running
// site count and notes the change (g_locationsModified). Returns the new
// state. A site outside the current grid is left alone (returns false).
bool ToggleSite(SiteKind kind, int site);

// Drops toggles that were never committed: the working marks := the saved
// marks, for both kinds.
void RestoreSavedMarks();

// Positions of one kind that could not be marked when the window opened.
struct UnplacedPositions {
  int channels = 0;
  int vesicles = 0;
};

// Marks (working and saved) the site of every user position of each kind
// whose distribution is specified by the user (idncha, ivesi = 2). A
// position that is not a site of the current grid (outside the membrane
// grid, or outside the disc) marks nothing and is counted instead.
UnplacedPositions MarkUserPositions();

// Marked sites of one kind beyond the capacity of the position tables.
struct CommitOverflow {
  int channels = 0;
  int vesicles = 0;
};

// Saves the working marks and writes the marked sites, in site order, as the
// user's positions (calpos_x/y, vespos_x/y, all other entries 0) and their
// numbers as ncha and nvestot. At most the tables' capacity (5000) per kind
// is written; the sites left out are counted in the result.
CommitOverflow CommitMarks();

// The text telling the user which marked sites a commit left out; empty
// when none was.
std::string CommitOverflowMessage(const CommitOverflow& overflow);

// The text telling the user which positions the opening could not mark;
// empty when every position was marked.
std::string UnplacedPositionsMessage(const UnplacedPositions& unplaced);

}  // namespace qv

// Process-wide state of the location window (main thread only).
extern int g_locationMode;         // SiteKind shown and toggled
extern bool g_locationsModified;   // a site was toggled since the last commit

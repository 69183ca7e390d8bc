/*
 * Keeps a working mark and a saved mark for each grid site, for channels and for vesicles, all in
 * engine().marks, and moves them to and from the engine's position tables. Toggling changes only
 * the working table and that kind's count. CommitMarks copies working to saved and rewrites the
 * position tables from the working marks in site order. RestoreSavedMarks copies saved back to
 * working, dropping uncommitted toggles, and MarkUserPositions marks the sites under positions
 * already held by the engine.
 */
#include "site_marks.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "core/engine_data.h"
#include "core/location_grid.h"
#include "parameter_layer.h"

// Holds a SiteKind as an int; the confirmation window writes it and the canvas reads it.
int g_locationMode = qv::kChannelSites;
// Set by every toggle and cleared by the confirmation window after each commit.
bool g_locationsModified = false;

namespace qv {
namespace {

using MarkTable = std::array<int, kSiteMarkEntries>;

// Point 2 (from 0) of a cell is the top-left corner of its square.
constexpr int kTopLeftCorner = 2;

MarkTable& WorkingMarks(SiteKind kind) {
  LocationMarks& m = engine().marks;
  return kind == kChannelSites ? m.g_channelSiteMark : m.g_vesicleSiteMark;
}

// A site must lie inside both the current grid and the mark tables' length.
bool OnGrid(int site) {
  return site >= 0 && site < get_cell_count() && site < kSiteMarkEntries;
}

// The site of the current grid at lattice cell (x, y), or -1 when (x, y) is
// not one: outside the membrane grid, or a cell the current disc does not
// hold (its number table may still carry a number from an earlier layout).
int SiteOfCell(int x, int y) {
  const int site = location_cell_number(x, y);
  if (!OnGrid(site)) return -1;
  if (get_cell_x(site) != x || get_cell_y(site) != y) return -1;
  return site;
}

// Marks the sites of the first `count` positions of one kind in its working
// and saved tables; returns how many positions are not sites of the grid.
template <typename GetX, typename GetY>
int MarkPositions(int count, GetX get_x, GetY get_y, MarkTable& mark,
                  MarkTable& saved) {
  int unplaced = 0;
  // Negative counts mark nothing and counts above kMaxObjects are cut to it; only positions inside
  // that range are counted as unplaced.
  for (int i = 0; i < std::clamp(count, 0, kMaxObjects); ++i) {
    const int site = SiteOfCell(get_x(i), get_y(i));
    if (site < 0) {
      ++unplaced;
      continue;
    }
    // Both tables are set so these marks survive a later RestoreSavedMarks.
    mark[static_cast<std::size_t>(site)] = 1;
    saved[static_cast<std::size_t>(site)] = 1;
  }
  return unplaced;
}

}  // namespace

SiteSquare SiteSquareOf(SiteKind kind, int site) {
  // The side is twice the half size, e.g. a half size of 4 gives 8-pixel squares.
  const int side = 2 * get_cell_half_size();
  if (kind == kChannelSites) {
    return {get_cell_px(kTopLeftCorner, site), get_cell_py(kTopLeftCorner, site), side};
  }
  return {get_ves_cell_px(kTopLeftCorner, site), get_ves_cell_py(kTopLeftCorner, site),
          side};
}

// Linear search over every site, returning the lowest matching site or -1; right and bottom edges
// are excluded, so two touching squares never both match.
int SiteAt(SiteKind kind, int x, int y) {
  const int count = get_cell_count();
  for (int site = 0; site < count; ++site) {
    const SiteSquare s = SiteSquareOf(kind, site);
    if (x >= s.left && x < s.left + s.side && y >= s.top && y < s.top + s.side) {
      return site;
    }
  }
  return -1;
}

bool SiteMarked(SiteKind kind, int site) {
  return OnGrid(site) && WorkingMarks(kind)[static_cast<std::size_t>(site)] == 1;
}

bool ToggleSite(SiteKind kind, int site) {
  if (!OnGrid(site)) return false;
  int& mark = WorkingMarks(kind)[static_cast<std::size_t>(site)];
  LocationMarks& m = engine().marks;
  int& count = kind == kChannelSites ? m.g_channelSiteCount : m.g_vesicleSiteCount;
  mark = mark == 1 ? 0 : 1;
  // The count moves by one with the mark, so it tracks the working table only while the two
  // started in step.
  count += mark == 1 ? 1 : -1;
  g_locationsModified = true;
  if (kind == kChannelSites) {
    // The new count reaches the engine at once, before any commit.
    store_channel_site_count(count);
  } else {
    store_vesicle_site_count(count);
  }
  return mark == 1;
}

void RestoreSavedMarks() {
  LocationMarks& m = engine().marks;
  m.g_channelSiteMark = m.g_channelSiteSaved;
  m.g_vesicleSiteMark = m.g_vesicleSiteSaved;
}

UnplacedPositions MarkUserPositions() {
  LocationMarks& m = engine().marks;
  UnplacedPositions unplaced;
  // Positions are read only when the flag is 2; any other value leaves that kind's tables
  // untouched.
  if (get_idncha() == 2) {
    unplaced.channels = MarkPositions(get_ncha(), get_calpos_x, get_calpos_y,
                                      m.g_channelSiteMark, m.g_channelSiteSaved);
  }
  if (get_ivesi() == 2) {
    for (int i = 0; i < std::clamp(get_nvestot(), 0, kMaxObjects); ++i) {
      std::printf("RETIEV---------------------------:%d\n", get_vespos_x(2));
      std::printf("RETJEV---------------------------:%d\n", get_vespos_y(2));
    }
    std::fflush(stdout);
    unplaced.vesicles = MarkPositions(get_nvestot(), get_vespos_x, get_vespos_y,
                                      m.g_vesicleSiteMark, m.g_vesicleSiteSaved);
  }
  return unplaced;
}

CommitOverflow CommitMarks() {
  LocationMarks& m = engine().marks;
  // Saved copies are taken first, so a later restore returns exactly what was committed.
  m.g_channelSiteSaved = m.g_channelSiteMark;
  m.g_vesicleSiteSaved = m.g_vesicleSiteMark;

  // Every slot is zeroed, so positions of sites no longer marked do not linger past the new
  // counts.
  for (int i = 0; i < kMaxObjects; ++i) {
    set_calpos_x(i, 0);
    set_calpos_y(i, 0);
    set_vespos_x(i, 0);
    set_vespos_y(i, 0);
  }

  // Sites in site order; the position tables take the first kMaxObjects.
  int channels = 0;
  int vesicles = 0;
  // Sites beyond the mark tables' length are never read.
  const int count = std::min(get_cell_count(), kSiteMarkEntries);
  for (int site = 0; site < count; ++site) {
    const auto s = static_cast<std::size_t>(site);
    if (m.g_channelSiteMark[s] == 1) {
      // Marked sites past kMaxObjects are still counted, so the number left out can be reported.
      if (channels < kMaxObjects) {
        set_calpos_x(channels, get_cell_x(site));
        set_calpos_y(channels, get_cell_y(site));
      }
      ++channels;
    }
    if (m.g_vesicleSiteMark[s] == 1) {
      if (vesicles < kMaxObjects) {
        set_vespos_x(vesicles, get_cell_x(site));
        set_vespos_y(vesicles, get_cell_y(site));
      }
      ++vesicles;
    }
  }
  set_ncha(std::min(channels, kMaxObjects));
  set_nvestot(std::min(vesicles, kMaxObjects));
  // E.g. with kMaxObjects at 100, 130 marked channels store 100 positions, set ncha to 100 and
  // report 30 left out.
  return {std::max(channels - kMaxObjects, 0), std::max(vesicles - kMaxObjects, 0)};
}

namespace {

std::string OverflowLine(const char* kind, int leftOut) {
  return "Only the first " + std::to_string(kMaxObjects) + " marked sites of " +
         kind + " were stored as their positions; " + std::to_string(leftOut) +
         " further marked sites were left out.\n";
}

std::string UnplacedLine(const char* kind, int count) {
  return std::to_string(count) + " " + kind +
         " positions are not cells of the membrane layer of the current "
         "geometry and were not marked.\n";
}

}  // namespace

// Each kind adds at most one line; an empty result means nothing needs reporting.
std::string CommitOverflowMessage(const CommitOverflow& overflow) {
  std::string text;
  if (overflow.channels > 0) text += OverflowLine("calcium channels", overflow.channels);
  if (overflow.vesicles > 0) text += OverflowLine("vesicles", overflow.vesicles);
  return text;
}

// Built the same way as CommitOverflowMessage, one line per kind with a count above zero.
std::string UnplacedPositionsMessage(const UnplacedPositions& unplaced) {
  std::string text;
  if (unplaced.channels > 0) text += UnplacedLine("calcium channel", unplaced.channels);
  if (unplaced.vesicles > 0) text += UnplacedLine("vesicle", unplaced.vesicles);
  return text;
}

}  // namespace qv

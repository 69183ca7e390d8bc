// What a plot window shows, copied out of the results store once when the
// window opens. Plain data and functions: no window, no plotting library.
#pragma once

#include <string>
#include <vector>

namespace qv {

// The picture a result code is drawn as.
enum class PlotKind { None = 0, Series = 1, Map = 2, Events = 3 };
// 1..45 series, 46..70 user calcium maps, 71 and 72 secretion; None else.
PlotKind PlotKindOf(int code);

// Points joined by a line, with the extents the axes span.
struct PlotSeries {
  std::vector<float> x;
  std::vector<float> y;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// A calcium map on a square grid of side 2 * radius + 1; value(i, j) is
// the cell at x = i - radius, y = j - radius, 0 where the map has no cell.
struct MapGrid {
  int radius = 1;
  std::vector<float> values;
  int Side() const { return 2 * radius + 1; }
  float& value(int i, int j) { return values[static_cast<size_t>(i) * Side() + j]; }
  float value(int i, int j) const { return values[static_cast<size_t>(i) * Side() + j]; }
  // The largest value, 0 for an empty map.
  float Maximum() const;
};

// Axis and title texts of a plot, with PLplot's text escapes.
struct PlotLabels {
  std::string x, y, title;
};

// Slice series of codes 1..45.
PlotSeries LoadSliceSeries(int code);
// Fusions per step (71) or since the start (72), counts as reals.
PlotSeries LoadSecretion(int code);
// User map of codes 46..70. The grid is sized by the map's own cells, so a
// geometry changed after the run cannot make it too small.
MapGrid LoadMapGrid(int code);
// The grid of n cells; cells farther out than maxRadius are dropped.
MapGrid BuildMapGrid(const int* x, const int* y, const float* value, int n,
                     int maxRadius = 101);

PlotLabels SeriesLabels(int code);
PlotLabels SecretionLabels(int code);
// "#frCalcium map at 2.500ms" for a map taken at 2.5 ms.
std::string MapTitle(float timeMs);

}  // namespace qv

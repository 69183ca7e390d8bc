/*
 * Turns a result code into what a plot window draws. It classifies the code, copies the result
 * once through copy_result, and builds a point series, a square calcium-map grid, or axis and
 * title texts. Series and events share one copy of times and values with the store's extents,
 * while maps are placed on a grid sized by their own cells. Labels read slice depths through
 * get_slice_top and get_slice_bottom.
 */
#include "plot_data.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "parameter_layer.h"
#include "result_codes.h"
#include "result_copy.h"

namespace qv {

// Codes outside 1..72 are sorted out first, because result_kind takes any code below 46 as a
// series.
PlotKind PlotKindOf(int code) {
  if (!is_result_code(code)) return PlotKind::None;
  switch (result_kind(code)) {
    case ResultKind::Series: return PlotKind::Series;
    case ResultKind::Map: return PlotKind::Map;
    case ResultKind::Events: return PlotKind::Events;
  }
  // Reached only for a value outside the three listed kinds.
  return PlotKind::None;
}

float MapGrid::Maximum() const {
  // Starting from the first value rather than 0 keeps the true maximum of an all-negative map.
  float top = values.empty() ? 0.0f : values[0];
  for (float v : values) top = std::max(top, v);
  return top;
}

namespace {

// The points of a series or of the secretion events, with the store's
// extents.
PlotSeries PointsOf(const ResultCopy& copy) {
  PlotSeries s;
  s.x = copy.times;
  s.y = copy.values;
  s.minX = copy.minTime;
  s.maxX = copy.maxTime;
  s.minY = copy.minValue;
  s.maxY = copy.maxValue;
  return s;
}

}  // namespace

// Any code that is not a series code gives an empty series with zero extents.
PlotSeries LoadSliceSeries(int code) {
  if (PlotKindOf(code) != PlotKind::Series) return {};
  return PointsOf(copy_result(code));
}

PlotSeries LoadSecretion(int code) {
  if (PlotKindOf(code) != PlotKind::Events) return {};
  return PointsOf(copy_result(code));
}

MapGrid BuildMapGrid(const int* x, const int* y, const float* value, int n,
                     int maxRadius) {
  // The radius is the farthest reach (the larger of |x| and |y|) among cells within maxRadius,
  // never below 1. Example: cells (3,-5) and (200,0) with maxRadius 101 give radius 5 and side 11,
  // and the second cell is skipped below.
  int radius = 1;
  for (int k = 0; k < n; ++k) {
    const int reach = std::max(std::abs(x[k]), std::abs(y[k]));
    if (reach <= maxRadius) radius = std::max(radius, reach);
  }
  MapGrid grid;
  grid.radius = radius;
  grid.values.assign(static_cast<size_t>(grid.Side()) * grid.Side(), 0.0f);
  for (int k = 0; k < n; ++k) {
    if (std::abs(x[k]) > radius || std::abs(y[k]) > radius) continue;
    // Adding radius moves x and y from -radius..radius onto indices 0..Side()-1.
    grid.value(x[k] + radius, y[k] + radius) = value[k];  // the last cell wins
  }
  return grid;
}

MapGrid LoadMapGrid(int code) {
  // A non-map code gives radius 1: a 3 by 3 grid of zeros.
  if (PlotKindOf(code) != PlotKind::Map) return BuildMapGrid(nullptr, nullptr, nullptr, 0);
  const ResultCopy copy = copy_result(code);
  // An empty map copies as empty vectors, so n is 0 and no pointer is read.
  return BuildMapGrid(copy.cellX.data(), copy.cellY.data(), copy.values.data(),
                      copy.PointCount());
}

namespace {

struct SliceFamily {
  const char* titleStart;
  const char* yLabel;
};

// Indexed by SliceQuantity, so the rows must stay in that enum's order.
const SliceFamily kFamilies[] = {
    {"#frCalcium concentration from ", "Calcium (microM)"},
    {"#frFree buffer1 concentration from ", "F.Buf.1 (microM)"},
    {"#frBound buffer1 concentration from ", "B.Buf.1 (microM)"},
    {"#frFree buffer2 concentration from ", "F.Buf.2 (microM)"},
    {"#frBound buffer2 concentration from ", "B.Buf.2 (microM)"},
};

}  // namespace

PlotLabels SeriesLabels(int code) {
  if (PlotKindOf(code) != PlotKind::Series) return {};
  // Example: code 12 gives quantity 1 (free buffer 1) and slice 3.
  const SliceFamily& family = kFamilies[static_cast<int>(slice_quantity(code))];
  const int slice = slice_of(code);
  char depths[96];
  std::snprintf(depths, sizeof depths, "%.1fnm to %.1fnm", get_slice_top(slice),
                get_slice_bottom(slice));
  return {"time (ms)", family.yLabel, std::string(family.titleStart) + depths};
}

PlotLabels SecretionLabels(int code) {
  // Any code other than 72, non-event codes included, gets the per-step texts.
  if (code == kSecretionTotalCode) {
    return {"time (ms)", "Acum number of vesicles", "#frAccum Secretory Events "};
  }
  return {"time (ms)", "Number of vesicles", "#frSecretory Events "};
}

std::string MapTitle(float timeMs) {
  char text[64];
  std::snprintf(text, sizeof text, "#frCalcium map at %.3fms", timeMs);
  return text;
}

}  // namespace qv

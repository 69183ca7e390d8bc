/*
 * Gives plot windows their data by reading the results store directly. A code is classified by the
 * store's series constants, and codes are store indices plus 1. Series, secretion counts or map
 * cells are then copied into vectors sized from series_length. Map cells are laid on a square grid
 * sized by their own reach, and series labels take slice depths from the parameter layer.
 */
#include "plot_data.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "parameter_layer.h"
#include "results_store.h"

namespace qv {

PlotKind PlotKindOf(int code) {
  // Slice series come first, maps follow up to kSecretionSeries, and each secretion series' code
  // is its store index plus 1.
  if (code >= 1 && code <= kSliceSeriesCount) return PlotKind::Series;
  if (code > kSliceSeriesCount && code <= kSecretionSeries) return PlotKind::Map;
  if (code == kSecretionSeries + 1 || code == kSecretionTotalSeries + 1) return PlotKind::Events;
  return PlotKind::None;
}

float MapGrid::Maximum() const {
  // Starting from the first value rather than 0 keeps the true maximum of an all-negative map.
  float top = values.empty() ? 0.0f : values[0];
  for (float v : values) top = std::max(top, v);
  return top;
}

PlotSeries LoadSliceSeries(int code) {
  PlotSeries s;
  if (PlotKindOf(code) != PlotKind::Series) return s;
  const int index = code - 1;
  const int n = series_length(index);
  // The store writes into the buffers, so both vectors are sized to n first; the copy is skipped
  // when n is 0.
  s.x.resize(n);
  s.y.resize(n);
  slice_series_extents(s.maxX, s.maxY, s.minX, s.minY, index);
  if (n > 0) copy_slice_series(s.x.data(), s.y.data(), index);
  return s;
}

PlotSeries LoadSecretion(int code) {
  PlotSeries s;
  if (PlotKindOf(code) != PlotKind::Events) return s;
  // Code 72 reads the accumulated series; any other event code reads the per-step one.
  const bool total = code == kSecretionTotalSeries + 1;
  const int n = series_length(total ? kSecretionTotalSeries : kSecretionSeries);
  s.x.resize(n);
  s.y.resize(n);
  int maxCount = 0, minCount = 0;
  if (total) {
    secretion_total_extents(s.maxX, maxCount, s.minX, minCount);
    if (n > 0) copy_secretion_total(s.x.data(), s.y.data());
  } else {
    secretion_extents(s.maxX, maxCount, s.minX, minCount);
    if (n > 0) copy_secretion(s.x.data(), s.y.data());
  }
  // The store gives the counts as integers; they become the float extents of the y axis.
  s.minY = static_cast<float>(minCount);
  s.maxY = static_cast<float>(maxCount);
  return s;
}

MapGrid BuildMapGrid(const int* x, const int* y, const float* value, int n,
                     int maxRadius) {
  // Example: cells (-2,1) and (0,4) with maxRadius 101 give radius 4 and side 9. Cell (-2,1) lands
  // at index (2,5).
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
    grid.value(x[k] + radius, y[k] + radius) = value[k];  // the last cell wins
  }
  return grid;
}

MapGrid LoadMapGrid(int code) {
  // A non-map code gives a 3 by 3 grid of zeros.
  if (PlotKindOf(code) != PlotKind::Map) return BuildMapGrid(nullptr, nullptr, nullptr, 0);
  const int index = code - 1;
  const int n = series_length(index);
  // These buffers hold the store's cells only until BuildMapGrid places them on the grid.
  std::vector<int> x(n), y(n);
  std::vector<float> v(n);
  if (n > 0) copy_map(x.data(), y.data(), v.data(), index);
  return BuildMapGrid(x.data(), y.data(), v.data(), n);
}

namespace {

struct SliceFamily {
  const char* titleStart;
  const char* yLabel;
};

// Row order follows the nine-code blocks of the series codes: calcium, free and bound buffer 1,
// then free and bound buffer 2.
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
  // Example: code 23 gives family 22 / 9 = 2 (bound buffer 1) and slice 22 % 9 + 1 = 5.
  const SliceFamily& family = kFamilies[(code - 1) / 9];
  const int slice = (code - 1) % 9 + 1;
  char depths[96];
  std::snprintf(depths, sizeof depths, "%.1fnm to %.1fnm", get_slice_top(slice),
                get_slice_bottom(slice));
  return {"time (ms)", family.yLabel, std::string(family.titleStart) + depths};
}

PlotLabels SecretionLabels(int code) {
  // Only code 72 gets the accumulated texts; every other code, non-event codes included, gets the
  // per-step texts.
  if (code == kSecretionTotalSeries + 1) {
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

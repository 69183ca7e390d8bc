/*
 * Copies one result out of the results store into a ResultCopy. copy_result checks the code, takes
 * the length from series_length, and passes vectors of that length to the store's copy and extents
 * calls for the code's kind. The store writes through the vectors' buffers, so they are resized to
 * n before each copy. Invalid codes and empty results return with empty vectors and zero extents.
 */
#include "result_copy.h"

#include "run/results_store.h"

namespace qv {

namespace {

void copy_series(ResultCopy& r, int series, int n) {
  r.times.resize(static_cast<size_t>(n));
  r.values.resize(static_cast<size_t>(n));
  copy_slice_series(r.times.data(), r.values.data(), series);
  // The store's extents call takes the maxima before the minima.
  slice_series_extents(r.maxTime, r.maxValue, r.minTime, r.minValue, series);
}

void copy_cells(ResultCopy& r, int series, int n) {
  r.cellX.resize(static_cast<size_t>(n));
  r.cellY.resize(static_cast<size_t>(n));
  r.values.resize(static_cast<size_t>(n));
  copy_map(r.cellX.data(), r.cellY.data(), r.values.data(), series);
  map_extents(r.maxX, r.maxY, r.maxValue, r.minX, r.minY, r.minValue, series);
}

void copy_events(ResultCopy& r, int n) {
  r.times.resize(static_cast<size_t>(n));
  r.values.resize(static_cast<size_t>(n));
  int maxCount = 0;
  int minCount = 0;
  // The secretion extents come as integer counts; both branches leave them to be turned into
  // floats below.
  if (r.code == kSecretionCode) {
    copy_secretion(r.times.data(), r.values.data());
    secretion_extents(r.maxTime, maxCount, r.minTime, minCount);
  } else {
    copy_secretion_total(r.times.data(), r.values.data());
    secretion_total_extents(r.maxTime, maxCount, r.minTime, minCount);
  }
  r.maxValue = static_cast<float>(maxCount);
  r.minValue = static_cast<float>(minCount);
}

}  // namespace

ResultCopy copy_result(int code) {
  ResultCopy r;
  if (!is_result_code(code)) return r;
  r.code = code;
  r.kind = result_kind(code);
  // Store series are indexed from 0, so code 71 reads series 70.
  const int series = code - 1;
  const int n = series_length(series);
  if (n <= 0) return r;  // the store has no extents for an empty list
  switch (r.kind) {
    case ResultKind::Series: copy_series(r, series, n); break;
    case ResultKind::Map: copy_cells(r, series, n); break;
    case ResultKind::Events: copy_events(r, n); break;
  }
  return r;
}

}  // namespace qv

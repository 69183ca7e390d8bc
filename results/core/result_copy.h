// A result window's own copy of one result of the last run, taken once out
// of the results store, with the extents the store reports for it.
#pragma once

#include <vector>

#include "result_codes.h"

namespace qv {

struct ResultCopy {
  int code = 0;
  ResultKind kind = ResultKind::Series;
  // Series and events: time in ms of each point.
  std::vector<float> times;
  // Series: concentration in microM; maps: each cell's concentration in
  // microM; events: fusion counts (whole numbers).
  std::vector<float> values;
  // Maps: cell column and row of each value.
  std::vector<int> cellX;
  std::vector<int> cellY;

  // The store's extents of a non-empty result (zero when empty). Series and
  // events: times and values (counts); maps: values and cell coordinates.
  float maxTime = 0, minTime = 0;
  float maxValue = 0, minValue = 0;
  int maxX = 0, minX = 0, maxY = 0, minY = 0;

  int PointCount() const { return static_cast<int>(values.size()); }
};

// Copies result `code` (1..72) out of the results store; an empty result
// for a code outside that range.
ResultCopy copy_result(int code);

}  // namespace qv

// The outputs selection dialog's values and the rules on them that need no
// window: checks with their advice lines and spin steps.
#pragma once

#include <array>

#include "advice_text.h"
#include "core/engine_data.h"
#include "spin_rules.h"

namespace qv {

// The dialog holds at most this many map times.
inline constexpr int kMaxMapTimes = kMaxMaps;

struct OutputsValues {
  int ibuf = 1;        // buffer concentrations recorded too: 1 yes, 0 no
  int nslice = 0;      // slices with recorded averages, 0 to 9
  int nmaps = 0;       // map times in the list
  std::array<float, kMaxMapTimes> times{};  // ms, in list order
  float timeBox = 0.0f;  // the time being entered (not pushed)
};

inline constexpr FloatSpinRule kTimeSpin{999.989, 0.001, 0.0f, 999.999f};

// Slice spin: up from 9 or more gives 0, down from 0 or less gives 9.
int StepSlices(int slices, bool up);

// `sliceBlank`: the slice text is empty.
AdviceText CheckOutputs(float timeBox, int slices, bool sliceBlank);

}  // namespace qv

// The geometry dialog's values and the rules on them that need no window:
// checks with their advice lines, spin steps, and the limit of the random
// channel and vesicle counts.
#pragma once

#include <optional>

#include "advice_text.h"
#include "spin_rules.h"

namespace qv {

struct GeometryValues {
  int domainType = 1;          // 1 conical, 2 cylindrical
  float radius = 0.01f;        // microns
  float depth = 0.01f;         // microns
  float resolution = 0.01f;    // microns
  int channelDistribution = 1; // 1 random, 2 specified by the user
  int channelCount = 0;
  int vesicleDistribution = 1;
  int vesicleCount = 0;
};

// Which of the dialog's texts are empty.
struct GeometryBlanks {
  bool radius = false;
  bool depth = false;
  bool resolution = false;
  bool channels = false;
  bool vesicles = false;
};

inline constexpr FloatSpinRule kLengthSpin{99.98, 0.01, 0.01f, 99.99f};
inline constexpr FloatSpinRule kResolutionSpin{999.98, 0.01, 0.01f, 999.99f};

// Whether radius or depth, counted in cells of the resolution, is beyond int.
bool CellCountsOverflow(float radius, float depth, float resolution);

// Membrane-layer cells of this geometry (membrane_cell_limit, which also
// rebuilds the engine's geometry tables); 0 when the cell counts overflow.
int SiteLimitFor(int domainType, float radius, float depth, float resolution);

// The largest random count: random placement draws among the membrane cells
// but the four rim cells on the axes, and the engine holds 5000 of each.
int RandomCountLimit(int siteLimit);

// Count spin: the count after one press, or nothing when the press does
// nothing (up while the site limit is unknown, down at 0 or below). Up stays
// at the random count limit.
std::optional<int> StepCount(int count, bool up, int siteLimit);

// The checks, in the order of the advice box; the counts are checked only
// for a random distribution, against `siteLimit`.
AdviceText CheckGeometry(const GeometryValues& values, const GeometryBlanks& blanks,
                         int siteLimit);

}  // namespace qv

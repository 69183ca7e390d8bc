/*
 * Window-free rules of the geometry dialog: CheckGeometry builds the advice lines in box order,
 * SiteLimitFor asks the engine for the membrane cell count, and RandomCountLimit and StepCount
 * bound the random channel and vesicle counts by that count. CellCountsOverflow guards both the
 * check and the engine call, so a geometry whose cell counts exceed int is reported rather than
 * computed.
 */
#include "geometry_rules.h"

#include <algorithm>
#include <cmath>

#include "core/engine_data.h"
#include "parameter_layer.h"

namespace qv {

namespace {
constexpr double kIntLimit = 2147483648.0;  // 2^31
}  // namespace

bool CellCountsOverflow(float radius, float depth, float resolution) {
  // A zero, negative or NaN resolution is left to the range checks; dividing by it here would give
  // infinities or NaN.
  if (!(resolution > 0.0f)) return false;
  for (float length : {radius, depth}) {
    if (!std::isfinite(length)) continue;  // reported as out of range
    // The ratio is taken in double, so a quotient past int is compared rather than converted; e.g.
    // radius 10 with resolution 1e-9 gives about 1e10, at least 2^31, and reports overflow.
    if (std::fabs(static_cast<double>(length) / resolution) >= kIntLimit) return true;
  }
  return false;
}

int SiteLimitFor(int domainType, float radius, float depth, float resolution) {
  // On overflow the engine is not called and the limit is 0, so RandomCountLimit gives 0 and any
  // random count above 0 fails the check.
  if (CellCountsOverflow(radius, depth, resolution)) return 0;
  int cells = 0;
  membrane_cell_limit(domainType, radius, depth, resolution, cells);
  return cells;
}

int RandomCountLimit(int siteLimit) {
  // E.g. a site limit of 10 gives 6; limits of 4 or less give 0.
  return std::clamp(siteLimit - 4, 0, kMaxObjects);
}

std::optional<int> StepCount(int count, bool up, int siteLimit) {
  if (up) {
    if (siteLimit <= 0) return std::nullopt;
    // At the limit the count stays put, and a count already above it is not lowered: with site
    // limit 10, counts 6 and 9 both stay.
    return count < RandomCountLimit(siteLimit) ? count + 1 : count;
  }
  if (count <= 0) return std::nullopt;
  return count - 1;
}

AdviceText CheckGeometry(const GeometryValues& v, const GeometryBlanks& blanks,
                         int siteLimit) {
  AdviceText advice;
  if (blanks.radius) {
    advice.Add("the Radius of the base of the domain (in microns) input box can't be void \n");
  }
  advice.AddRange(v.radius, v.radius > 99.99,
                  "the Radius of the base of the domain (in microns) can't be superior to 99.99 value \n",
                  v.radius <= 0,
                  "the Radius of the base of the domain (in microns) must be superior to 0.00 value \n");
  if (blanks.depth) advice.Add("Height of the domain (in microns) input box can't be void \n");
  advice.AddRange(v.depth, v.depth > 99.99,
                  "Height of the domain (in microns) can't be superior to 99.99 value \n",
                  v.depth <= 0,
                  "Height of the domain (in microns) must be superior to 0.00 value  \n");
  if (blanks.resolution) advice.Add("Spatial resolution (in microns) input box can't be void \n");
  advice.AddRange(v.resolution, v.resolution > 999.99,
                  "Spatial resolution (in microns) can't be superior to 999.99 value \n",
                  v.resolution <= 0,
                  "Spatial resolution (in microns) must be superior to 0.00 value  \n");
  if (CellCountsOverflow(v.radius, v.depth, v.resolution)) {
    advice.Add("Spatial resolution (in microns) is too small for the size of the domain \n");
  }

  const int countLimit = RandomCountLimit(siteLimit);
  if (v.channelDistribution == 1) {
    if (blanks.channels) advice.Add("Number of entry calcium channels  input box can't be void \n");
    if (v.channelCount > countLimit) {
      advice.Add("Number of entry calcium channels can't be superior to the limit calculated for this configuration\n");
    }
    if (v.channelCount < 0) advice.Add("Number of entry calcium channels must be a positive value \n");
  }
  if (v.vesicleDistribution == 1) {
    if (blanks.vesicles) advice.Add("Number of vesicles input box can't be void \n");
    if (v.vesicleCount > countLimit) {
      advice.Add("Number of vesicles can't be superior to the limit calculated for this configuration\n");
    }
    if (v.vesicleCount < 0) advice.Add("Number of vesicles must be a positive value \n");
  }
  return advice;
}

}  // namespace qv

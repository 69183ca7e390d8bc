/*
 * Keeps a snapshot of the parameter layer's map times in a file-level array, which run_map_time
 * reads until the next snapshot.
 */
#include "run_map_times.h"

#include <array>

#include "core/engine_data.h"
#include "parameter_layer.h"

namespace qv {

namespace {
std::array<float, kMaxMaps> g_runMapTimes{};
}

void remember_run_map_times() {
  for (int i = 0; i < kMaxMaps; ++i) g_runMapTimes[static_cast<size_t>(i)] = get_tmap(i);
}

float run_map_time(int map) {
  if (map < 1 || map > kMaxMaps) return 0.0f;
  return g_runMapTimes[static_cast<size_t>(map - 1)];
}

}  // namespace qv

#include "engine_threads.h"

#include <algorithm>
#include <thread>

namespace qv {

namespace {
int g_threads = 0;
}

void set_engine_threads(int n) { g_threads = n; }

int engine_threads() {
  if (g_threads > 0) return g_threads;
  // Asking the system is not free, and the sweeps ask several times a step.
  static const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  return cores;
}

}  // namespace qv

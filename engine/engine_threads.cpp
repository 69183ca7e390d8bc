#include "engine_threads.h"

#include <thread>

namespace qv {

namespace {
int g_threads = 0;
}

void set_engine_threads(int n) { g_threads = n; }

int engine_threads() {
  if (g_threads > 0) return g_threads;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

}  // namespace qv

#include "fast/engine_threads.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "fast/machine_load.h"
#include "fast/thread_team.h"

namespace qv {

namespace {

int g_threads = 0;

// How often the load is looked at, and the weight of each new look in the
// running average: the average follows a change of load within a few tens
// of milliseconds, and a passing command does not shake it.
constexpr auto kLoadSampleInterval = std::chrono::milliseconds(2);
constexpr double kLoadSampleWeight = 1.0 / 8;

int machine_cores() {
  static const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  return cores;
}

// The cores that other programs leave free, from a running average of the
// tasks that want a core besides this thread and the engine's awake workers.
// Threads beyond them would share cores with other programs, and a team that
// waits at every barrier for its slowest member then runs slower than one
// thread alone.
class FreeCores {
 public:
  int count() {
    const auto now = std::chrono::steady_clock::now();
    if (!sampled_ || now - last_ >= kLoadSampleInterval) {
      last_ = now;
      const int running = runnable_tasks();
      if (running >= 0) {
        const double others = std::max(0, running - 1 - awake_workers());
        others_ = sampled_ ? others_ + kLoadSampleWeight * (others - others_) : others;
        sampled_ = true;
      }
    }
    return std::max(1, static_cast<int>(std::floor(machine_cores() - others_ + 0.5)));
  }

 private:
  bool sampled_ = false;
  double others_ = 0;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace

void set_engine_threads(int n) { g_threads = n; }

int engine_threads() {
  if (g_threads > 0) return g_threads;
  static FreeCores free_cores;
  return std::min(machine_cores(), free_cores.count());
}

}  // namespace qv

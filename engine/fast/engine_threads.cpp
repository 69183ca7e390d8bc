#include "fast/engine_threads.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "fast/machine_load.h"
#include "fast/thread_team.h"
#include "fast/usable_processors.h"

namespace qv {

namespace {

int g_threads = 0;

// How often the load is looked at, and the weight of each new look in the
// running average: the average follows a change of load within a few tens
// of milliseconds, and a passing command does not shake it.
constexpr auto kLoadSampleInterval = std::chrono::milliseconds(2);
constexpr double kLoadSampleWeight = 1.0 / 8;
// How often the processors this process may use are read again: a CPU set
// or quota seldom changes, and reading it opens a few files.
constexpr auto kProcessorsInterval = std::chrono::seconds(1);

int machine_cores() {
  static const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  return cores;
}

// The processors this process may use (its affinity mask and CPU quota)
// that other programs leave free, from a running average of the tasks that
// want a core besides this thread and the engine's awake workers. Threads
// beyond them would share cores with other programs or wait for the quota,
// and a team that waits at every barrier for its slowest member then runs
// slower than one thread alone. The machine's other tasks are counted
// against all its cores: the scheduler moves them off the cores this
// process is held to, where they may run elsewhere.
class FreeCores {
 public:
  int count() {
    const auto now = std::chrono::steady_clock::now();
    if (usable_ == 0 || now - usable_read_ >= kProcessorsInterval) {
      usable_read_ = now;
      usable_ = usable_processors();
    }
    if (!sampled_ || now - last_ >= kLoadSampleInterval) {
      last_ = now;
      const int running = runnable_tasks();
      if (running >= 0) {
        const double others = std::max(0, running - 1 - awake_workers());
        others_ = sampled_ ? others_ + kLoadSampleWeight * (others - others_) : others;
        sampled_ = true;
      }
    }
    const int free = static_cast<int>(std::floor(machine_cores() - others_ + 0.5));
    return std::max(1, std::min(usable_, free));
  }

 private:
  int usable_ = 0;
  std::chrono::steady_clock::time_point usable_read_;
  bool sampled_ = false;
  double others_ = 0;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace

void set_engine_threads(int n) { g_threads = n; }

int engine_threads() {
  if (g_threads > 0) return g_threads;
  static FreeCores free_cores;
  return free_cores.count();
}

int threads_for_cells(int cells) {
  if (g_threads > 0) return g_threads;
  return std::max(1, std::min(engine_threads(), cells / kCellsPerThread));
}

}  // namespace qv

#include "fast/thread_team.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#ifdef __linux__
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace qv {

namespace {

using Clock = std::chrono::steady_clock;

// How long a waiting thread spins before it sleeps: long enough to bridge
// the serial stretches of a step on an idle machine (the reaction walk, the
// records), where waking a sleeper costs more than the spin; short enough
// that an idle worker soon gives its core back to other programs. Of 20,
// 50, 100, 200 and 500 microseconds, 500 ran bench.xml fastest on an idle
// machine and no slower under a full load, where the default thread count
// drops to one anyway.
constexpr auto kSpin = std::chrono::microseconds(500);

std::atomic<int> g_awake{0};
thread_local bool t_worker = false;  // a pool worker, counted in g_awake

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t),
              "the kernel waits on the atomic's own word");

void sleep_while_equal(std::atomic<std::uint32_t>& word, std::uint32_t value) {
#ifdef __linux__
  // Returns at once when the word no longer holds `value`.
  syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT_PRIVATE, value, nullptr,
          nullptr, 0);
#else
  (void)word;
  (void)value;
  std::this_thread::yield();
#endif
}

void wake_all(std::atomic<std::uint32_t>& word) {
#ifdef __linux__
  syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr,
          nullptr, 0);
#else
  (void)word;
#endif
}

// A counter that threads wait on to change: they spin for kSpin, then sleep.
// A publisher makes the system call only when somebody sleeps.
struct alignas(64) WaitWord {
  std::atomic<std::uint32_t> value{0};
  std::atomic<int> sleepers{0};

  // Waits until the value differs from `seen`, or until `given_up` is set
  // (its setter publishes every word a team member may wait on). A worker's
  // sleep is counted out of the awake workers.
  void wait_change(std::uint32_t seen, const std::atomic<bool>* given_up = nullptr) {
    const bool worker = t_worker;
    const Clock::time_point deadline = Clock::now() + kSpin;
    for (unsigned i = 1; value.load(std::memory_order_acquire) == seen; ++i) {
      if (given_up != nullptr && given_up->load(std::memory_order_acquire)) return;
      if (i % 64 == 0 && Clock::now() > deadline) {
        // Counted before the value is read again (inside the system call),
        // so a publisher either sees the sleeper or the sleeper the value.
        sleepers.fetch_add(1);
        if (worker) g_awake.fetch_sub(1, std::memory_order_relaxed);
        sleep_while_equal(value, seen);
        if (worker) g_awake.fetch_add(1, std::memory_order_relaxed);
        sleepers.fetch_sub(1);
      } else {
        cpu_relax();
      }
    }
  }

  void publish(std::uint32_t next) {
    value.store(next);
    if (sleepers.load() > 0) wake_all(value);
  }
};

class Pool {
 public:
  ~Pool() {
    quit_.store(true);
    for (auto& w : workers_) w->start.publish(w->start.value.load() + 1);
    for (auto& w : workers_) w->thread.join();
  }

  void run(int team, void (*call)(void*, int), void* context) {
    while (static_cast<int>(workers_.size()) < team - 1) add_worker();
    call_ = call;
    context_ = context;
    team_ = team;
    remaining_.store(team - 1, std::memory_order_relaxed);
    const std::uint32_t done_seen = done_.value.load(std::memory_order_relaxed);
    for (int i = 0; i < team - 1; ++i) {
      WaitWord& start = workers_[static_cast<size_t>(i)]->start;
      start.publish(start.value.load(std::memory_order_relaxed) + 1);
    }
    try {
      call(context, 0);
    } catch (const TeamGivenUp&) {
    } catch (...) {
      note_failure(std::current_exception());
    }
    done_.wait_change(done_seen);
    // Every worker has left the team: its failure, if any, is the caller's.
    if (failed_.load()) {
      arrived_.store(0);
      failed_.store(false);
      std::exception_ptr error = std::exchange(error_, nullptr);
      std::rethrow_exception(error);
    }
  }

  // The last thread to arrive lets thread 0 run `serial`, unless it is
  // thread 0 itself; thread 0 then lets everyone go on.
  void barrier_then(bool first, void (*serial)(void*), void* context) {
    const std::uint32_t seen = barrier_.value.load(std::memory_order_acquire);
    const std::uint32_t gathered_seen = gathered_.value.load(std::memory_order_acquire);
    const bool last = arrived_.fetch_add(1, std::memory_order_acq_rel) + 1 == team_;
    if (first) {
      if (!last) gathered_.wait_change(gathered_seen, &failed_);
      leave_if_failed();
      serial(context);
      arrived_.store(0, std::memory_order_relaxed);
      barrier_.publish(seen + 1);
      return;
    }
    if (last) gathered_.publish(gathered_.value.load(std::memory_order_relaxed) + 1);
    barrier_.wait_change(seen, &failed_);
    leave_if_failed();
  }

  void barrier() {
    const std::uint32_t seen = barrier_.value.load(std::memory_order_acquire);
    if (arrived_.fetch_add(1, std::memory_order_acq_rel) + 1 == team_) {
      arrived_.store(0, std::memory_order_relaxed);
      barrier_.publish(seen + 1);
    } else {
      barrier_.wait_change(seen, &failed_);
      leave_if_failed();
    }
  }

 private:
  struct Worker {
    WaitWord start;  // bumped for each team the worker joins
    std::thread thread;
  };

  void add_worker() {
    const int thread = static_cast<int>(workers_.size()) + 1;
    // Listed only once its thread runs: a thread the system refuses leaves
    // the pool as it was (and the refusal reaches run_team's caller).
    auto worker = std::make_unique<Worker>();
    Worker& w = *worker;
    g_awake.fetch_add(1, std::memory_order_relaxed);
    try {
      w.thread = std::thread([this, &w, thread] { serve(w, thread); });
    } catch (...) {
      g_awake.fetch_sub(1, std::memory_order_relaxed);
      throw;
    }
    workers_.push_back(std::move(worker));
  }

  void serve(Worker& w, int thread) {
    t_worker = true;
    std::uint32_t seen = 0;
    for (;;) {
      w.start.wait_change(seen);
      seen = w.start.value.load(std::memory_order_acquire);
      if (quit_.load()) return;
      try {
        call_(context_, thread);
      } catch (const TeamGivenUp&) {
      } catch (...) {
        note_failure(std::current_exception());
      }
      if (remaining_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        done_.publish(done_.value.load(std::memory_order_relaxed) + 1);
      }
    }
  }

  // Thrown at the team's barriers once a member has failed: the member will
  // never arrive, so the others leave the team's work instead of waiting.
  struct TeamGivenUp {};

  void leave_if_failed() const {
    if (failed_.load(std::memory_order_acquire)) throw TeamGivenUp{};
  }

  // Keeps the first failure for the caller and wakes every member waiting
  // at a barrier, so that all of them leave the team's work.
  void note_failure(std::exception_ptr error) {
    {
      std::lock_guard<std::mutex> lock(error_mutex_);
      if (!error_) error_ = std::move(error);
    }
    failed_.store(true);
    barrier_.publish(barrier_.value.load() + 1);
    gathered_.publish(gathered_.value.load() + 1);
  }

  std::vector<std::unique_ptr<Worker>> workers_;  // worker i is thread i + 1
  void (*call_)(void*, int) = nullptr;
  void* context_ = nullptr;
  int team_ = 1;
  std::atomic<bool> quit_{false};
  alignas(64) std::atomic<int> remaining_{0};
  WaitWord done_;
  alignas(64) std::atomic<int> arrived_{0};
  WaitWord barrier_;
  WaitWord gathered_;  // bumped when all but thread 0 have reached barrier_then
  // A member's exception ends the team: the first one is rethrown to the
  // caller once every worker has left.
  std::atomic<bool> failed_{false};
  std::mutex error_mutex_;
  std::exception_ptr error_;
};

Pool& pool() {
  static Pool instance;
  return instance;
}

}  // namespace

void team_barrier() { pool().barrier(); }

int awake_workers() { return g_awake.load(std::memory_order_relaxed); }

namespace detail {
void run_team_erased(int team, void (*call)(void*, int), void* context) {
  pool().run(team, call, context);
}

void team_barrier_then_erased(bool first, void (*serial)(void*), void* context) {
  pool().barrier_then(first, serial, context);
}
}  // namespace detail

}  // namespace qv

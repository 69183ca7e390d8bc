// The engine's thread team: every thread runs once per team, barriers (and
// their serial parts) order the threads' writes, and sleeping workers wake
// for the next team.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "fast/engine_threads.h"
#include "fast/machine_load.h"
#include "fast/thread_team.h"
#include "fast/usable_processors.h"

namespace qv::test {
namespace {

// Teams of changing sizes, some right after each other (workers still
// spinning), some after a pause long enough for every worker to sleep.
TEST(ThreadTeamTest, EveryThreadRunsOncePerTeam) {
  struct Case { int team; int pause_ms; } cases[] = {{1, 0}, {2, 0}, {5, 0}, {3, 0}, {8, 5}, {2, 5}, {6, 0}, {6, 5}};
  for (const Case& c : cases) {
    std::this_thread::sleep_for(std::chrono::milliseconds(c.pause_ms));
    std::vector<std::atomic<int>> runs(static_cast<size_t>(c.team) + 1);
    run_team(c.team, [&](int thread) { runs[static_cast<size_t>(thread)].fetch_add(1); });
    for (int t = 0; t < c.team; ++t) EXPECT_EQ(runs[static_cast<size_t>(t)].load(), 1) << "team " << c.team;
    EXPECT_EQ(runs[static_cast<size_t>(c.team)].load(), 0) << "team " << c.team;
  }
}

// Between barriers each thread writes its own slot and then reads every
// other thread's: all must see the writes of the phase before. One thread
// is slow now and then, so that the others fall asleep at the barrier.
TEST(ThreadTeamTest, BarriersOrderTheThreadsWrites) {
  constexpr int kTeam = 4, kPhases = 50;
  std::vector<int> slots(kTeam * 16, -1);  // one cache line per thread
  std::atomic<int> stale{0};
  run_team(kTeam, [&](int thread) {
    for (int phase = 0; phase < kPhases; ++phase) {
      if (phase % 10 == thread) std::this_thread::sleep_for(std::chrono::microseconds(500));
      slots[static_cast<size_t>(thread * 16)] = phase;
      team_barrier();
      for (int t = 0; t < kTeam; ++t) {
        if (slots[static_cast<size_t>(t * 16)] != phase) stale.fetch_add(1);
      }
      team_barrier();
    }
  });
  EXPECT_EQ(stale.load(), 0);
}

// The serial part of a barrier sees every thread's writes before it, and
// every thread sees its writes after it; thread 0 is slow now and then as
// well as the others, so that it is now the last to arrive, now asleep.
TEST(ThreadTeamTest, TheSerialPartOfABarrierSeesAndIsSeenByEveryThread) {
  constexpr int kTeam = 4, kPhases = 50;
  std::vector<int> slots(kTeam * 16, -1);  // one cache line per thread
  int serial_phase = -1;
  std::atomic<int> stale{0}, serial_runs{0};
  run_team(kTeam, [&](int thread) {
    for (int phase = 0; phase < kPhases; ++phase) {
      if (phase % 10 == thread) std::this_thread::sleep_for(std::chrono::microseconds(700));
      slots[static_cast<size_t>(thread * 16)] = phase;
      team_barrier_then(thread, [&] {
        serial_runs.fetch_add(1);
        for (int t = 0; t < kTeam; ++t) {
          if (slots[static_cast<size_t>(t * 16)] != phase) stale.fetch_add(1);
        }
        serial_phase = phase;
      });
      if (serial_phase != phase) stale.fetch_add(1);
    }
  });
  EXPECT_EQ(stale.load(), 0);
  EXPECT_EQ(serial_runs.load(), kPhases);
}

// An exception in any thread's work, wherever it is thrown, reaches the
// caller once every thread has left; the others, waiting at a barrier the
// thrower never reaches, leave instead of waiting for ever, and the pool
// runs the next team normally.
TEST(ThreadTeamTest, AnExceptionInAnyThreadReachesTheCaller) {
  enum class Where { BeforeBarrier, InSerialPart, AfterLastBarrier };
  struct Case { int thrower; Where where; } cases[] = {
      {2, Where::BeforeBarrier}, {0, Where::BeforeBarrier}, {0, Where::InSerialPart},
      {3, Where::AfterLastBarrier}, {1, Where::BeforeBarrier},
  };
  constexpr int kTeam = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE("thread " + std::to_string(c.thrower) + " at " + std::to_string(static_cast<int>(c.where)));
    auto fail_here = [&](int thread, Where where) {
      if (thread == c.thrower && where == c.where) throw std::runtime_error("part failed");
    };
    try {
      run_team(kTeam, [&](int thread) {
        // One thread arrives late, so that the others are asleep by then.
        if (thread == c.thrower) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        fail_here(thread, Where::BeforeBarrier);
        team_barrier();
        team_barrier_then(thread, [&] { fail_here(0, Where::InSerialPart); });
        team_barrier();
        fail_here(thread, Where::AfterLastBarrier);
      });
      ADD_FAILURE() << "no exception reached the caller";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "part failed");
    }
    std::atomic<int> runs{0};
    run_team(kTeam, [&](int) {
      team_barrier();
      runs.fetch_add(1);
    });
    EXPECT_EQ(runs.load(), kTeam);
  }
}

// A set count holds on every domain; the default stays within the
// processors this process may use and gives each thread enough cells.
TEST(ThreadTeamTest, TheDefaultThreadCountStaysWithinTheProcessorsAndTheWork) {
  const int processors = usable_processors();
  set_engine_threads(3);
  EXPECT_EQ(engine_threads(), 3);
  EXPECT_EQ(threads_for_cells(100), 3);
  set_engine_threads(0);
  for (int look = 0; look < 5; ++look) {
    const int threads = engine_threads();
    EXPECT_GE(threads, 1);
    EXPECT_LE(threads, processors);
    for (int cells : {0, kCellsPerThread - 1, 2 * kCellsPerThread + 1, 100 * kCellsPerThread}) {
      const int team = threads_for_cells(cells);
      EXPECT_GE(team, 1) << cells << " cells";
      EXPECT_LE(team, std::max(1, cells / kCellsPerThread)) << cells << " cells";
      EXPECT_LE(team, processors) << cells << " cells";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
#ifdef __linux__
  EXPECT_GE(runnable_tasks(), 1);  // this thread at least
#endif
}

}  // namespace
}  // namespace qv::test

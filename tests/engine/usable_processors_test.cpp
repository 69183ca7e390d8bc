// The processors the engine counts on: the machine's, cut by the affinity
// mask and by a CPU quota, from values fed in; and the readings of the
// cgroup files and /proc/self/cgroup those values come from.
#include <gtest/gtest.h>

#include <thread>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

#include "fast/usable_processors.h"

namespace qv::test {
namespace {

TEST(UsableProcessorsTest, TheMaskAndTheQuotaCutTheMachinesProcessors) {
  struct Case {
    int machine, mask;
    CpuQuota quota;
    int expected;
  } cases[] = {
      {8, 8, {}, 8},                     // the whole machine
      {8, 1, {}, 1},                     // taskset -c 0
      {8, 2, {}, 2},                     // taskset -c 0,1
      {8, 0, {}, 8},                     // mask not known
      {8, 8, {-1, 100000}, 8},           // "max": no quota
      {8, 8, {200000, 100000}, 2},       // two processors' worth
      {8, 8, {150000, 100000}, 2},       // one and a half: rounded up
      {8, 8, {50000, 100000}, 1},        // half a processor: still one thread
      {8, 8, {1, 100000}, 1},            // a sliver
      {8, 3, {400000, 100000}, 3},       // the mask is the tighter
      {8, 4, {250000, 100000}, 3},       // the quota is the tighter
      {8, 8, {1600000, 100000}, 8},      // a quota beyond the machine
      {0, 0, {}, 1},                     // nothing known: one
      {0, 4, {}, 4},                     // machine count not known: the mask's
      {-1, 2, {150000, 100000}, 2},      // nor that, under a quota
      {0, 0, {250000, 100000}, 1},       // only a quota: still no more than one is sure
      {8, 8, {300000, 0}, 8},            // no period: no quota
  };
  for (const Case& c : cases) {
    EXPECT_EQ(usable_processors(c.machine, c.mask, c.quota), c.expected)
        << "machine " << c.machine << ", mask " << c.mask << ", quota " << c.quota.quota << "/"
        << c.quota.period;
  }
}

TEST(UsableProcessorsTest, TheTighterQuotaOfTwoWins) {
  const CpuQuota none, half{50000, 100000}, two{400000, 200000}, three{300000, 100000};
  EXPECT_EQ(tighter_quota(none, half).quota, 50000);
  EXPECT_EQ(tighter_quota(half, none).quota, 50000);
  EXPECT_EQ(tighter_quota(two, three).quota, 400000);
  EXPECT_EQ(tighter_quota(three, two).quota, 400000);
  EXPECT_FALSE(tighter_quota(none, none).limits());
}

TEST(UsableProcessorsTest, CgroupQuotaFilesAreReadStrictly) {
  struct Case {
    const char* text;
    bool valid;
    long long quota, period;
  } v2[] = {
      {"max 100000\n", true, -1, 100000},
      {"150000 100000\n", true, 150000, 100000},
      {"  50000   100000  ", true, 50000, 100000},
      {"", false, 0, 0},
      {"max", false, 0, 0},
      {"150000 100000 7", false, 0, 0},
      {"-5 100000", false, 0, 0},
      {"150000 0", false, 0, 0},
      {"12x 100000", false, 0, 0},
      {"99999999999999999999999 100000", false, 0, 0},
  };
  for (const Case& c : v2) {
    const std::optional<CpuQuota> q = parse_cpu_max(c.text);
    ASSERT_EQ(q.has_value(), c.valid) << '"' << c.text << '"';
    if (q) {
      EXPECT_EQ(q->quota, c.quota) << c.text;
      EXPECT_EQ(q->period, c.period) << c.text;
    }
  }
  struct V1 {
    const char *quota, *period;
    bool valid;
    long long expected_quota;
  } v1[] = {
      {"-1\n", "100000\n", true, -1},
      {"250000\n", "100000\n", true, 250000},
      {"", "100000", false, 0},
      {"250000", "", false, 0},
      {"-2", "100000", false, 0},
      {"250000", "0", false, 0},
  };
  for (const V1& c : v1) {
    const std::optional<CpuQuota> q = parse_cfs_quota(c.quota, c.period);
    ASSERT_EQ(q.has_value(), c.valid) << c.quota << " / " << c.period;
    if (q) {
      EXPECT_EQ(q->quota, c.expected_quota);
    }
  }
}

TEST(UsableProcessorsTest, TheProcessGroupsAreFoundInProcSelfCgroup) {
  const ProcessGroups v2 = parse_process_groups("0::/user.slice/session-3.scope\n");
  EXPECT_EQ(v2.unified, "/user.slice/session-3.scope");
  EXPECT_EQ(v2.cpu, "");
  const ProcessGroups v1 = parse_process_groups(
      "12:memory:/docker/abc\n"
      "4:cpu,cpuacct:/docker/abc\n"
      "3:cpuset:/docker/abc\n"
      "1:name=systemd:/docker/abc\n"
      "0::/\n");
  EXPECT_EQ(v1.cpu, "/docker/abc");
  EXPECT_EQ(v1.unified, "/");
  const ProcessGroups odd = parse_process_groups("garbage\n5:cpuacct:/x\n0::/a:b\n");
  EXPECT_EQ(odd.cpu, "");  // cpuacct alone holds no quota
  EXPECT_EQ(odd.unified, "/a:b");
}

// What the system says, whatever this machine is: a count within its processors.
TEST(UsableProcessorsTest, TheSystemsCountIsWithinTheMachine) {
  const int processors = usable_processors();
  EXPECT_GE(processors, 1);
  EXPECT_LE(processors, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}

#ifdef __linux__
// A thread held to one processor (as taskset does) counts one.
TEST(UsableProcessorsTest, AThreadHeldToOneProcessorCountsOne) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  int first = 0;
  while (first < CPU_SETSIZE && !CPU_ISSET(first, &allowed)) ++first;
  ASSERT_LT(first, CPU_SETSIZE);
  int counted = 0;
  std::thread held([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    if (pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0) counted = usable_processors();
  });
  held.join();
  EXPECT_EQ(counted, 1);
}
#endif

}  // namespace
}  // namespace qv::test

#include "fast/usable_processors.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace qv {

namespace {

// A whole decimal number > 0 that fits a long long; empty otherwise.
std::optional<long long> positive_number(const std::string& word) {
  if (word.empty() || word[0] < '0' || word[0] > '9') return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(word.c_str(), &end, 10);
  if (*end != '\0' || errno != 0 || value <= 0) return std::nullopt;
  return value;
}

// The whitespace-separated words of a text.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// A quota of `quota` (or `no_quota`, the word for none) in `period`
// microseconds; empty unless both are numbers > 0.
std::optional<CpuQuota> quota_of(const std::string& quota, const std::string& period,
                                 const char* no_quota) {
  const std::optional<long long> p = positive_number(period);
  if (!p) return std::nullopt;
  if (quota == no_quota) return CpuQuota{-1, *p};
  const std::optional<long long> q = positive_number(quota);
  if (!q) return std::nullopt;
  return CpuQuota{*q, *p};
}

// The text of a small file; empty when it cannot be read.
std::string file_text(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return in ? text.str() : std::string();
}

// The tightest quota of a group and the groups above it, up to `root`
// (where the group tree is mounted), read by `quota_in(folder)`.
CpuQuota quota_up_to(const std::string& root, std::string group,
                     std::optional<CpuQuota> (*quota_in)(const std::string& folder)) {
  CpuQuota quota;
  for (;;) {
    while (!group.empty() && group.back() == '/') group.pop_back();
    if (const std::optional<CpuQuota> q = quota_in(root + group)) quota = tighter_quota(quota, *q);
    if (group.empty()) return quota;
    group.erase(group.rfind('/') == std::string::npos ? 0 : group.rfind('/'));
  }
}

std::optional<CpuQuota> cpu_max_in(const std::string& folder) {
  return parse_cpu_max(file_text(folder + "/cpu.max"));
}

std::optional<CpuQuota> cfs_quota_in(const std::string& folder) {
  return parse_cfs_quota(file_text(folder + "/cpu.cfs_quota_us"),
                         file_text(folder + "/cpu.cfs_period_us"));
}

// The tightest quota over the process's groups, in cgroup v2 and in v1's cpu
// controller (mounted under either name). Inside a container the listed
// group may be the host's path, which the container sees at the mount's
// root: the walk up reaches the root too.
CpuQuota read_quota() {
  const ProcessGroups groups = parse_process_groups(file_text("/proc/self/cgroup"));
  CpuQuota quota = quota_up_to("/sys/fs/cgroup", groups.unified, cpu_max_in);
  if (!groups.cpu.empty()) {
    for (const char* root : {"/sys/fs/cgroup/cpu,cpuacct", "/sys/fs/cgroup/cpu"}) {
      quota = tighter_quota(quota, quota_up_to(root, groups.cpu, cfs_quota_in));
    }
  }
  return quota;
}

// The processors in the calling thread's affinity mask; 0 when not known.
int mask_processors() {
#ifdef __linux__
  // The mask may be larger than cpu_set_t on very large machines: grow it
  // until the kernel's fits.
  for (int size = CPU_SETSIZE; size <= (1 << 20); size *= 2) {
    cpu_set_t* set = CPU_ALLOC(size);
    if (set == nullptr) return 0;
    const size_t bytes = CPU_ALLOC_SIZE(size);
    CPU_ZERO_S(bytes, set);
    const int got = sched_getaffinity(0, bytes, set);
    const int count = got == 0 ? CPU_COUNT_S(bytes, set) : 0;
    const bool too_small = got != 0 && errno == EINVAL;
    CPU_FREE(set);
    if (!too_small) return count;
  }
#endif
  return 0;
}

}  // namespace

CpuQuota tighter_quota(const CpuQuota& a, const CpuQuota& b) {
  if (!a.limits()) return b;
  if (!b.limits()) return a;
  // a.quota / a.period <= b.quota / b.period, without dividing; the
  // products of the files' numbers may pass the range of a long long.
  const long double a_share = static_cast<long double>(a.quota) * b.period;
  const long double b_share = static_cast<long double>(b.quota) * a.period;
  return a_share <= b_share ? a : b;
}

int usable_processors(int machine_processors, int mask_processors, const CpuQuota& quota) {
  // Either count may be unknown (0); the mask never holds more than the machine.
  long long processors = machine_processors > 0 ? machine_processors : 1;
  if (mask_processors > 0) {
    processors = machine_processors > 0 ? std::min(machine_processors, mask_processors)
                                        : mask_processors;
  }
  if (quota.limits()) {
    // Rounded up: a quota of 1.5 processors runs two threads 75% of the time.
    const long long whole = quota.quota / quota.period + (quota.quota % quota.period != 0);
    processors = std::min(processors, whole);
  }
  return static_cast<int>(std::max(1LL, processors));
}

std::optional<CpuQuota> parse_cpu_max(const std::string& text) {
  const std::vector<std::string> w = words(text);
  if (w.size() != 2) return std::nullopt;
  return quota_of(w[0], w[1], "max");
}

std::optional<CpuQuota> parse_cfs_quota(const std::string& quota_text,
                                        const std::string& period_text) {
  const std::vector<std::string> q = words(quota_text), p = words(period_text);
  if (q.size() != 1 || p.size() != 1) return std::nullopt;
  return quota_of(q[0], p[0], "-1");
}

ProcessGroups parse_process_groups(const std::string& text) {
  ProcessGroups groups;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // "hierarchy:controllers:path"; the path may itself hold colons.
    const size_t first = line.find(':');
    const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string hierarchy = line.substr(0, first);
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    if (hierarchy == "0" && controllers.empty()) {
      groups.unified = path;
      continue;
    }
    std::istringstream names(controllers);
    for (std::string name; std::getline(names, name, ',');) {
      if (name == "cpu") groups.cpu = path;
    }
  }
  return groups;
}

int usable_processors() {
  return usable_processors(static_cast<int>(std::thread::hardware_concurrency()), mask_processors(),
                           read_quota());
}

}  // namespace qv

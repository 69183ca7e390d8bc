// How many processors this process may run on: the machine's, fewer when
// its affinity mask leaves out some (taskset, a container's CPU set), and
// fewer again under a CPU bandwidth quota (a container's CPU limit).
#pragma once

#include <optional>
#include <string>

namespace qv {

// A CPU bandwidth quota: `quota` microseconds of processor time in every
// `period` microseconds, over all the group's threads. No quota: quota < 0.
struct CpuQuota {
  long long quota = -1;
  long long period = 0;

  bool limits() const { return quota > 0 && period > 0; }
};

// The tighter of two quotas (a group's and its parent's, say).
CpuQuota tighter_quota(const CpuQuota& a, const CpuQuota& b);

// The processors a process may use: the machine's processors, no more than
// its affinity mask holds and no more than its quota buys, rounded up to
// whole processors; at least 1. A count <= 0 is not known.
int usable_processors(int machine_processors, int mask_processors, const CpuQuota& quota);

// cgroup v2 cpu.max: "max 100000" (no quota) or "150000 100000". Empty when
// the text is not of that form.
std::optional<CpuQuota> parse_cpu_max(const std::string& text);

// cgroup v1 cpu.cfs_quota_us ("-1": no quota) and cpu.cfs_period_us.
std::optional<CpuQuota> parse_cfs_quota(const std::string& quota_text,
                                        const std::string& period_text);

// The process's groups from /proc/self/cgroup: the v2 group ("0::/path")
// and the v1 group of the cpu controller ("4:cpu,cpuacct:/path"); empty
// where there is none.
struct ProcessGroups {
  std::string unified;
  std::string cpu;
};
ProcessGroups parse_process_groups(const std::string& text);

// The processors this process may use now, read from the system.
int usable_processors();

}  // namespace qv

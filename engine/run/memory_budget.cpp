/*
 * Estimates how many more bytes this process can take, as the smaller of the memory the system
 * reports available and the room left under the address-space limit. Either source that cannot be
 * read or has no limit becomes an unbounded value, so the minimum falls back to the other source.
 */
#include "run/memory_budget.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>

namespace qv {
namespace {

constexpr std::uint64_t kNoBound = std::numeric_limits<std::uint64_t>::max();

// MemAvailable of /proc/meminfo: free memory plus what the system can reclaim.
std::uint64_t physical_available() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t kilobytes = 0;
  // Each meminfo line is a key, a kilobyte count and a unit; the rest of the line is skipped so
  // the next read starts at the next key.
  while (meminfo >> key >> kilobytes) {
    if (key == "MemAvailable:") return kilobytes * 1024;
    meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  // Used only when no MemAvailable line was found: free physical pages times the page size.
  const long pages = sysconf(_SC_AVPHYS_PAGES), page = sysconf(_SC_PAGESIZE);
  if (pages > 0 && page > 0) return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page);
  return kNoBound;
}

// The address space this process holds now (the first field of /proc/self/statm, in pages).
std::uint64_t address_space_used() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  if (!(statm >> pages)) return 0;
  return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

std::uint64_t address_space_left() {
  rlimit limit{};
  // No limit, or a failed query, gives the unbounded value, so memory_available then returns the
  // physical figure alone.
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kNoBound;
  const std::uint64_t used = address_space_used();
  const std::uint64_t cap = static_cast<std::uint64_t>(limit.rlim_cur);
  // Example: a 4 GiB limit with 1 GiB held leaves 3 GiB; holding more than the limit leaves 0, not
  // a wrapped-around value.
  return cap > used ? cap - used : 0;
}

}  // namespace

std::uint64_t memory_available() { return std::min(physical_available(), address_space_left()); }

}  // namespace qv

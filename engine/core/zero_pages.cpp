#include "core/zero_pages.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace qv {

namespace {

// Below this size writing zeros is cheaper than a system call.
constexpr std::size_t kGiveBackBytes = 64 * 1024;

// The one region from allocate_zero_pages (the engine data block).
std::atomic<std::uintptr_t> g_begin{0}, g_end{0};

std::uintptr_t page_size() {
  static const std::uintptr_t size = [] {
    const long s = sysconf(_SC_PAGESIZE);
    return s > 0 ? static_cast<std::uintptr_t>(s) : std::uintptr_t{4096};
  }();
  return size;
}

}  // namespace

void* allocate_zero_pages(std::size_t size) {
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) {
    p = std::calloc(1, size);  // cleared by writing, then
    if (p == nullptr) throw std::bad_alloc();
    return p;
  }
  if (g_begin.load() == 0) {
    g_end.store(reinterpret_cast<std::uintptr_t>(p) + size);
    g_begin.store(reinterpret_cast<std::uintptr_t>(p));
  }
  return p;
}

void zero_bytes(void* data, std::size_t size) {
  auto* bytes = static_cast<unsigned char*>(data);
#ifdef __linux__
  // On Linux, private anonymous pages that are given back read as zero.
  const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(bytes), end = begin + size;
  if (size >= kGiveBackBytes && begin >= g_begin.load() && end <= g_end.load()) {
    const std::uintptr_t page = page_size();
    const std::uintptr_t first = (begin + page - 1) & ~(page - 1), last = end & ~(page - 1);
    if (first < last &&
        madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) == 0) {
      std::memset(bytes, 0, first - begin);
      std::memset(reinterpret_cast<void*>(last), 0, end - last);
      return;
    }
  }
#endif
  std::memset(bytes, 0, size);
}

}  // namespace qv

#include "fast/wide_vectors.h"

#include <atomic>

#include "fast/avx512.h"

namespace qv {

namespace {
std::atomic<bool> g_wide{true};

bool processor_has_wide_vectors() {
#ifdef QV_HAS_AVX512  // the wide forms are built
  static const bool has = __builtin_cpu_supports("avx512f");
  return has;
#else
  return false;
#endif
}
}  // namespace

bool wide_vectors() { return g_wide.load(std::memory_order_relaxed) && processor_has_wide_vectors(); }

void use_wide_vectors(bool wide) { g_wide.store(wide); }

}  // namespace qv

#include "fast/wide_vectors.h"

#include <atomic>

#include "core/attributes.h"

namespace qv {

namespace {
std::atomic<bool> g_wide{true};

// Whether the processor has AVX-512 and AVX2, where the forms for them are
// built; asked once (a constant of the machine).
struct ProcessorVectors {
#ifdef QV_HAS_AVX512
  bool avx512 = __builtin_cpu_supports("avx512f");
  bool avx2 = __builtin_cpu_supports("avx2");
#else
  bool avx512 = false;
  bool avx2 = false;
#endif
};

const ProcessorVectors& processor_vectors() {
  static const ProcessorVectors has;
  return has;
}
}  // namespace

bool wide_vectors() { return g_wide.load(std::memory_order_relaxed) && processor_vectors().avx512; }

bool avx2_vectors() { return g_wide.load(std::memory_order_relaxed) && processor_vectors().avx2; }

void use_wide_vectors(bool wide) { g_wide.store(wide); }

}  // namespace qv

#include "fast/layer_sums.h"

#include <cstdlib>

#include "core/domain_cells.h"
#include "fast/avx512.h"
#include "fast/wide_vectors.h"


namespace qv {

namespace {

struct Totals {
  long long sum = 0, magnitude = 0;
};

// The total of the layer's counts and of their magnitudes, row by row.
Totals layer_totals(const EngineData& e, const SpeciesGrid& grid, int z) {
  const int radius = e.layer_radius[static_cast<size_t>(z)];
  Totals t;
  for (int y = -radius; y <= radius; ++y) {
    const int half = e.row_halfwidth(z, y);
    const int* row = grid.cells.data() + SpeciesGrid::checked(-half, y, z);
    for (int i = 0; i <= 2 * half; ++i) {
      t.sum += row[i];
      t.magnitude += std::llabs(row[i]);
    }
  }
  return t;
}

#ifdef QV_HAS_AVX512
// The same, 16 counts at a time: rows are short, so a masked load takes a
// whole row or its tail in one go.
QV_AVX512 Totals layer_totals_wide(const EngineData& e,
                                                             const SpeciesGrid& grid, int z) {
  const int radius = e.layer_radius[static_cast<size_t>(z)];
  __m512i sum = _mm512_setzero_si512(), magnitude = _mm512_setzero_si512();
  for (int y = -radius; y <= radius; ++y) {
    const int half = e.row_halfwidth(z, y);
    const int* row = grid.cells.data() + SpeciesGrid::checked(-half, y, z);
    const int width = 2 * half + 1;
    for (int i = 0; i < width; i += 16) {
      const __mmask16 live =
          width - i >= 16 ? 0xFFFF : static_cast<__mmask16>((1u << (width - i)) - 1);
      const __m512i counts = _mm512_maskz_loadu_epi32(live, row + i);
      const __m512i sizes = _mm512_abs_epi32(counts);  // read unsigned: |INT_MIN| is 2^31
      sum = _mm512_add_epi64(sum, _mm512_cvtepi32_epi64(_mm512_castsi512_si256(counts)));
      sum = _mm512_add_epi64(sum, _mm512_cvtepi32_epi64(_mm512_extracti64x4_epi64(counts, 1)));
      magnitude = _mm512_add_epi64(magnitude, _mm512_cvtepu32_epi64(_mm512_castsi512_si256(sizes)));
      magnitude =
          _mm512_add_epi64(magnitude, _mm512_cvtepu32_epi64(_mm512_extracti64x4_epi64(sizes, 1)));
    }
  }
  return Totals{_mm512_reduce_add_epi64(sum), _mm512_reduce_add_epi64(magnitude)};
}
#endif

}  // namespace

float sum_layer(const EngineData& e, const SpeciesGrid& grid, int z) {
  // While every partial sum stays below 2^24 in magnitude, each rounded
  // addition is exact, so the float sum is the integer total: it is then
  // taken in integers, which vectorise, instead of one rounding at a time.
#ifdef QV_HAS_AVX512
  const Totals t = wide_vectors() ? layer_totals_wide(e, grid, z) : layer_totals(e, grid, z);
#else
  const Totals t = layer_totals(e, grid, z);
#endif
  if (t.magnitude < (1LL << 24)) return static_cast<float>(t.sum);
  float sum = 0.0f;
  for_each_layer_cell(e, z, [&](int x, int y) {
    sum = static_cast<float>(static_cast<double>(sum) + grid(x, y, z));
  });
  return sum;
}

}  // namespace qv

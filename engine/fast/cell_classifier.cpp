#include "fast/cell_classifier.h"

#include <algorithm>

#include "fast/avx512.h"
#include "fast/wide_vectors.h"

namespace qv {

void CellClassifier::update() {
  const float rates[5] = {e_.p_unbind_b1, e_.p_unbind_b2, e_.p_unbind_sensor, e_.p_bind_b1,
                          e_.p_bind_b2};
  if (!rates_.changed(rates)) return;
  for (int c1 = 0; c1 < kCached; ++c1) {
    for (int c2 = 0; c2 < kCached; ++c2) {
      float threshold = kNever;
      auto release = [&](int r, int n) {  // -1 once a release is not predictable
        if (n == 0 || threshold < 0.0f) return;
        const float zero = events_.release(r, n);
        threshold = zero >= limit_ ? std::min(threshold, zero) : -1.0f;
      };
      release(0, c1);
      release(1, c2);
      pair_threshold_[c1 * kCached + c2] = threshold;
    }
  }
  b1_limit_ = one_substep_limit(e_.p_bind_b1);
  b2_limit_ = one_substep_limit(e_.p_bind_b2);
}

// The common cell away from the membrane: one sub-step (every free buffer
// count within its limit) and few bound ions.
int CellClassifier::classify_fast(int ca, int b1, int cab1, int b2, int cab2,
                                  float& threshold) const {
  if (!(b1 >= 0 && b1 <= b1_limit_ && b2 >= 0 && b2 <= b2_limit_ &&
        static_cast<unsigned>(cab1) < kCached && static_cast<unsigned>(cab2) < kCached)) {
    return -2;
  }
  if (ca != 0 && (b1 | b2) != 0) return -1;  // a binding can happen
  threshold = pair_threshold_[cab1 * kCached + cab2];
  if (threshold < 0.0f) return -1;
  return 4 + (cab1 != 0) + (cab2 != 0);
}

long long CellClassifier::classify(const CellCounts& c, bool vesicle, float& threshold) const {
  if (c.ca == 0 && c.cab1 == 0 && c.cab2 == 0 && (!vesicle || c.cas == 0)) {
    // No free calcium and nothing bound: every binding needs calcium and
    // every release a bound source. All its reactions then have period 1.
    threshold = kNever;
    const float largest = binding_rates(c.b1, c.b2, c.s, vesicle).largest;
    return static_cast<long long>(substep_count(largest, kSubstepThreshold)) * (vesicle ? 6 : 4);
  }
  if (c.ca != 0 && (c.b1 != 0 || c.b2 != 0 || (vesicle && c.s != 0))) return -1;
  if (binding_rates(c.b1, c.b2, c.s, vesicle).largest > kSubstepThreshold) {  // more than one sub-step
    long long draws = 0;
    return predict_quiet_draws(c, vesicle, limit_, draws, threshold) ? draws : -1;
  }
  // One sub-step: each release runs once with its per-step probability.
  long long draws = vesicle ? 6 : 4;
  threshold = kNever;
  const int sources[3] = {c.cab1, c.cab2, c.cas};
  for (int r = 0; r < (vesicle ? 3 : 2); ++r) {
    const int n = sources[r];
    if (n == 0) continue;
    // A release that draws one uniform and releases nothing below `zero`,
    // a threshold the stream scan notes.
    const float zero = events_.release(r, n);
    if (!(zero >= limit_)) return -1;
    threshold = std::min(threshold, zero);
    ++draws;
  }
  return draws;
}

// The largest count b with product_f(b, rate) at most the sub-step threshold
// (the product grows with b), or -1 for a rate that is not a finite
// non-negative number, which leaves every cell to `classify`.
int CellClassifier::one_substep_limit(float rate) {
  if (!(rate >= 0.0f && rate < 1e30f)) return -1;
  long long low = 0, high = 2147483648LL;  // product_f(low) fits, product_f(high) does not
  if (product_f(0, rate) > kSubstepThreshold) return -1;
  if (!(product_f(2147483647.0, rate) > kSubstepThreshold)) return 2147483647;
  while (high - low > 1) {
    const long long mid = low + (high - low) / 2;
    (product_f(static_cast<double>(mid), rate) > kSubstepThreshold ? high : low) = mid;
  }
  return static_cast<int>(low);
}

#ifdef QV_HAS_AVX512
namespace {

// Entries index & 63 of a table of 64 floats held in four vectors.
QV_AVX512 QV_ALWAYS_INLINE __m512 lookup64(__m512i index, __m512 low, __m512 mid,
                                                                __m512 up, __m512 top) {
  return _mm512_mask_blend_ps(_mm512_test_epi32_mask(index, _mm512_set1_epi32(32)),
                              _mm512_permutex2var_ps(low, index, mid),
                              _mm512_permutex2var_ps(up, index, top));
}

}  // namespace

// classify_fast on 16 cells at a time, row after row.
QV_AVX512 void CellClassifier::classify_rows_wide(
    const CellClassifier& c, const SweepGrids& g, const DomainRow* first_row,
    const DomainRow* end_row, int* draws, float* threshold) {
  static_assert(CellClassifier::kCached == 64, "the lookups in registers cover 64 counts");
  const __m512i b1_limit = _mm512_set1_epi32(c.b1_limit_), b2_limit = _mm512_set1_epi32(c.b2_limit_);
  const __m512i cached = _mm512_set1_epi32(CellClassifier::kCached);
  const __m512i zero = _mm512_setzero_si512(), one = _mm512_set1_epi32(1);
  const __m512i unknown_code = _mm512_set1_epi32(-1), other_code = _mm512_set1_epi32(-2);
  const __m512 never = _mm512_set1_ps(kNever);
  // A pair's threshold is the smaller of its two releases' own (-1, below
  // every other, where one is not predictable), which are the table's first
  // column and first row: two lookups of 64 in registers instead of a gather.
  alignas(64) float by_cab1[CellClassifier::kCached];
  for (int k = 0; k < CellClassifier::kCached; ++k) by_cab1[k] = c.pair_threshold_[k * CellClassifier::kCached];
  const float* by_cab2 = c.pair_threshold_;
  const __m512 cab1_low = _mm512_load_ps(by_cab1), cab1_mid = _mm512_load_ps(by_cab1 + 16),
               cab1_up = _mm512_load_ps(by_cab1 + 32), cab1_top = _mm512_load_ps(by_cab1 + 48);
  const __m512 cab2_low = _mm512_loadu_ps(by_cab2), cab2_mid = _mm512_loadu_ps(by_cab2 + 16),
               cab2_up = _mm512_loadu_ps(by_cab2 + 32), cab2_top = _mm512_loadu_ps(by_cab2 + 48);
  for (const DomainRow* row_it = first_row; row_it != end_row; ++row_it) {
    const RowCounts row = g.row_counts(*row_it);
    const int width = 2 * row_it->half + 1;
    for (int i = 0; i < width; i += 16) {
      const __mmask16 live =
          width - i >= 16 ? 0xFFFF : static_cast<__mmask16>((1u << (width - i)) - 1);
      const __m512i ca = _mm512_maskz_loadu_epi32(live, row.ca + i);
      const __m512i b1 = _mm512_maskz_loadu_epi32(live, row.b1 + i);
      const __m512i cab1 = _mm512_maskz_loadu_epi32(live, row.cab1 + i);
      const __m512i b2 = _mm512_maskz_loadu_epi32(live, row.b2 + i);
      const __m512i cab2 = _mm512_maskz_loadu_epi32(live, row.cab2 + i);
      // Unsigned comparisons also turn negative counts away.
      const __mmask16 fast =
          _mm512_cmple_epu32_mask(b1, b1_limit) & _mm512_cmple_epu32_mask(b2, b2_limit) &
          _mm512_cmplt_epu32_mask(cab1, cached) & _mm512_cmplt_epu32_mask(cab2, cached);
      const __mmask16 binding = _mm512_cmpneq_epi32_mask(ca, zero) &
                                _mm512_cmpneq_epi32_mask(_mm512_or_si512(b1, b2), zero);
      const __m512 pair_threshold = _mm512_mask_mov_ps(
          never, fast,
          _mm512_min_ps(lookup64(cab1, cab1_low, cab1_mid, cab1_up, cab1_top),
                        lookup64(cab2, cab2_low, cab2_mid, cab2_up, cab2_top)));
      const __mmask16 unknown = binding | _mm512_cmplt_ps_mask(pair_threshold, _mm512_setzero_ps());
      __m512i count = _mm512_set1_epi32(4);
      count = _mm512_mask_add_epi32(count, _mm512_cmpneq_epi32_mask(cab1, zero), count, one);
      count = _mm512_mask_add_epi32(count, _mm512_cmpneq_epi32_mask(cab2, zero), count, one);
      count = _mm512_mask_mov_epi32(count, unknown, unknown_code);
      count = _mm512_mask_mov_epi32(other_code, fast, count);
      _mm512_mask_storeu_epi32(draws + i, live, count);
      _mm512_mask_storeu_ps(threshold + i, live, pair_threshold);
    }
    draws += width;
    threshold += width;
  }
}
#endif

void CellClassifier::classify_rows(const SweepGrids& g, const DomainRow* first_row,
                                   const DomainRow* end_row, int* draws, float* threshold) const {
#ifdef QV_HAS_AVX512
  // The limits are compared unsigned there: a negative one (no fast path)
  // would let every count through.
  if (b1_limit_ >= 0 && b2_limit_ >= 0 && wide_vectors()) {
    classify_rows_wide(*this, g, first_row, end_row, draws, threshold);
    return;
  }
#endif
  for (const DomainRow* row_it = first_row; row_it != end_row; ++row_it) {
    const RowCounts row = g.row_counts(*row_it);
    const int width = 2 * row_it->half + 1;
    for (int i = 0; i < width; ++i) {
      draws[i] = classify_fast(row.ca[i], row.b1[i], row.cab1[i], row.b2[i], row.cab2[i], threshold[i]);
    }
    draws += width;
    threshold += width;
  }
}


}  // namespace qv

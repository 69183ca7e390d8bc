// The reaction sweep over the whole domain. Cells react independently of
// each other; only their place in the one random stream ties them together.
// Quiet cells (nothing that can react) are skipped by stream jumps. Busy
// cells that can only change through an unlikely release are reacted only
// when the stream actually draws, within their share of it, a value that
// could start one; all other busy cells react in full.
#include <algorithm>
#include <vector>

#if defined(__x86_64__)
// GCC 12's vector intrinsics start some results from deliberately
// undefined registers, which its flow analysis reports as uninitialised.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#endif

#include "domain_rows.h"
#include "engine_threads.h"
#include "high_draws.h"
#include "placement.h"
#include "random.h"
#include "reactions.h"
#include "wide_vectors.h"

namespace qv {

namespace {

// Below these sizes the work runs on one thread.
constexpr int kParallelScanCells = 8192;

// How far ahead in the stream the walk over a run looks at a time.
constexpr long long kScanWindow = 1 << 16;

// A cell of the sweep: its grid index, and whether it holds a vesicle.
struct SweepCell {
  int grid;
  bool vesicle;

  // The membrane cell (x, y) of a cell of layer 1.
  int x() const { return grid % kPlaneCells % kGridSide - kGridHalf; }
  int y() const { return grid % kPlaneCells / kGridSide - kGridHalf; }
};

// Above every uniform: a cell with this threshold cannot change.
constexpr float kNever = 2.0f;

// A part's cells in sweep order fall into runs: each run starts at the
// part's start or after a cell whose draws are unknown, and within a run
// every cell's place in the stream is known relative to the run's start.
// Aligned so that parts written by different threads share no cache line.
struct alignas(64) ScanPart {
  int row_begin = 0, row_end = 0;
  std::vector<long long> start;   // where each cell's draws start, from its run's base
  std::vector<float> threshold;   // the smallest uniform that could change the cell
  std::vector<int> unknown;       // cells whose draws are unknown, ascending
  std::vector<SweepCell> unknown_cells;  // the same cells, as the sweep reacts them
  std::vector<int> draws;         // each cell's draws from the quick classification
  long long tail = 0;             // from the last run's base to the part's end
  long long expected_draws = 0;   // a guess of the part's draws, for the stream scan
};

// The counts of one row's cells, from its first cell on.
struct RowCounts {
  const int* ca;
  const int* b1;
  const int* cab1;
  const int* b2;
  const int* cab2;
};

struct Grids {
  SpeciesGrid& nca;
  SpeciesGrid& nb1;
  SpeciesGrid& nb2;
  SpeciesGrid& ncab1;
  SpeciesGrid& ncab2;
  MembraneGrid& sensor_free;
  MembraneGrid& sensor_bound;

  RowCounts row_counts(const DomainRow& row) const {
    const int i = row.first_grid;
    return RowCounts{nca.cells.data() + i, nb1.cells.data() + i, ncab1.cells.data() + i,
                     nb2.cells.data() + i, ncab2.cells.data() + i};
  }
  CellCounts read(const SweepCell& cell) const {
    const int i = cell.grid;
    CellCounts c{nca.cells[i], nb1.cells[i], ncab1.cells[i], nb2.cells[i], ncab2.cells[i], 0, 0};
    if (cell.vesicle) {
      c.s = sensor_free(cell.x(), cell.y());
      c.cas = sensor_bound(cell.x(), cell.y());
    }
    return c;
  }
  void write(const SweepCell& cell, const CellCounts& c) const {
    const int i = cell.grid;
    nca.cells[i] = c.ca;
    nb1.cells[i] = c.b1;
    ncab1.cells[i] = c.cab1;
    nb2.cells[i] = c.b2;
    ncab2.cells[i] = c.cab2;
    if (cell.vesicle) {
      sensor_free(cell.x(), cell.y()) = c.s;
      sensor_bound(cell.x(), cell.y()) = c.cas;
    }
  }
};

// Marks the membrane cells that hold at least one remaining vesicle.
const std::vector<unsigned char>& vesicle_cells(const List1<int, kMaxObjects>& ves_x,
                                                const List1<int, kMaxObjects>& ves_y,
                                                int nves_left) {
  static std::vector<unsigned char> marks(static_cast<size_t>(kPlaneCells), 0);
  static std::vector<int> marked;
  for (int index : marked) marks[static_cast<size_t>(index)] = 0;
  marked.clear();
  for (int k = 1; k <= std::min(nves_left, kMaxObjects); ++k) {
    if (!on_grid(ves_x(k), ves_y(k))) continue;  // matches no cell of the domain
    const int index = plane_index(ves_x(k), ves_y(k));
    if (!marks[static_cast<size_t>(index)]) {
      marks[static_cast<size_t>(index)] = 1;
      marked.push_back(index);
    }
  }
  return marks;
}

// The largest binding rate of a cell per free calcium ion (r1, r2 and, in a
// vesicle cell, r5), chosen in the order the sub-step planner chooses it.
float largest_binding_rate(const EngineData& e, int b1, int b2, int s, bool vesicle) {
  float largest = product_f(b1, e.p_bind_b1);
  const float r2 = product_f(b2, e.p_bind_b2);
  if (!(largest > r2)) largest = r2;
  if (vesicle) {
    const float r5 = product_f(s, e.p_bind_sensor);
    if (r5 > largest) largest = r5;
  }
  return largest;
}

// Uniforms from this value up are noted by the scan of the stream; cells
// whose releases could start below it are reacted in full.
constexpr float kReleaseLimit = 0.99f;

// Classifies cells for the sweep: how many uniforms a cell draws while it
// does not change, and the smallest uniform that could change it, or that
// its draws cannot be known beforehand.
class CellClassifier {
 public:
  CellClassifier(const EngineData& e, float limit) : e_(e), limit_(limit) {}

  // Refreshes the tables when the rates change (once per run in practice).
  void update() {
    const float rates[5] = {e_.p_unbind_b1, e_.p_unbind_b2, e_.p_unbind_sensor, e_.p_bind_b1,
                            e_.p_bind_b2};
    if (filled_ && std::equal(rates, rates + 5, rates_)) return;
    std::copy(rates, rates + 5, rates_);
    for (int r = 0; r < 3; ++r) {
      for (int n = 0; n < kCached; ++n) {
        zero_[r][n] = binomial_zero_threshold(n, rates_[r]);
        usable_[r][n] = usable(n, rates_[r], zero_[r][n]);
      }
    }
    for (int c1 = 0; c1 < kCached; ++c1) {
      for (int c2 = 0; c2 < kCached; ++c2) {
        float threshold = kNever;
        if (c1 != 0) threshold = usable_[0][c1] ? std::min(threshold, zero_[0][c1]) : -1.0f;
        if (c2 != 0 && threshold >= 0.0f) {
          threshold = usable_[1][c2] ? std::min(threshold, zero_[1][c2]) : -1.0f;
        }
        pair_threshold_[c1 * kCached + c2] = threshold;
      }
    }
    b1_limit_ = one_substep_limit(e_.p_bind_b1);
    b2_limit_ = one_substep_limit(e_.p_bind_b2);
    filled_ = true;
  }

  // The common cell away from the membrane: one sub-step (every free
  // buffer count within its limit) and few bound ions. Gives its draws, or
  // -1 when they are unknown, or -2 when the cell needs `classify`.
  int classify_fast(int ca, int b1, int cab1, int b2, int cab2, float& threshold) const {
    if (!(b1 >= 0 && b1 <= b1_limit_ && b2 >= 0 && b2 <= b2_limit_ &&
          static_cast<unsigned>(cab1) < kCached && static_cast<unsigned>(cab2) < kCached)) {
      return -2;
    }
    if (ca != 0 && (b1 | b2) != 0) return -1;  // a binding can happen
    threshold = pair_threshold_[cab1 * kCached + cab2];
    if (threshold < 0.0f) return -1;
    return 4 + (cab1 != 0) + (cab2 != 0);
  }

  // classify_fast for the cells of consecutive rows, one after another.
  void classify_rows(const Grids& g, const DomainRow* first_row, const DomainRow* end_row,
                     int* draws, float* threshold) const;

  // Any cell: its draws (threshold kNever when nothing can change it), or -1.
  long long classify(const CellCounts& c, bool vesicle, float& threshold) const {
    if (c.ca == 0 && c.cab1 == 0 && c.cab2 == 0 && (!vesicle || c.cas == 0)) {
      // No free calcium and nothing bound: every binding needs calcium and
      // every release a bound source. All its reactions then have period 1.
      threshold = kNever;
      const float largest = largest_binding_rate(e_, c.b1, c.b2, c.s, vesicle);
      return static_cast<long long>(substep_count(largest, kSubstepThreshold)) * (vesicle ? 6 : 4);
    }
    if (c.ca != 0 && (c.b1 != 0 || c.b2 != 0 || (vesicle && c.s != 0))) return -1;
    if (largest_binding_rate(e_, c.b1, c.b2, c.s, vesicle) > kSubstepThreshold) {  // more than one sub-step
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
      float zero;
      if (n > 0 && n < kCached) {
        if (!usable_[r][n]) return -1;
        zero = zero_[r][n];
      } else {
        zero = binomial_zero_threshold(n, rates_[r]);
        if (!usable(n, rates_[r], zero)) return -1;
      }
      threshold = std::min(threshold, zero);
      ++draws;
    }
    return draws;
  }

 private:
  static constexpr int kCached = 64;

  // A release of n sources that draws one uniform and releases nothing
  // below `zero`, a threshold the stream scan notes.
  bool usable(int n, float rate, float zero) const {
    return rate < 0.5f && product_f(n, rate) < 10.0f && zero >= limit_;
  }

  // The largest count b with product_f(b, rate) at most the sub-step
  // threshold (the product grows with b), or -1 for a rate that is not a
  // finite non-negative number, which leaves every cell to `classify`.
  static int one_substep_limit(float rate) {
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

  friend void classify_rows_wide(const CellClassifier& c, const Grids& g,
                                 const DomainRow* first_row, const DomainRow* end_row, int* draws,
                                 float* threshold);

  const EngineData& e_;
  float limit_;
  bool filled_ = false;
  float rates_[5] = {0, 0, 0, 0, 0};
  float zero_[3][kCached] = {};
  bool usable_[3][kCached] = {};
  float pair_threshold_[kCached * kCached] = {};
  int b1_limit_ = -1, b2_limit_ = -1;
};

#if defined(__x86_64__)
// classify_fast on 16 cells at a time, row after row.
__attribute__((target("avx512f"))) void classify_rows_wide(const CellClassifier& c,
                                                           const Grids& g,
                                                           const DomainRow* first_row,
                                                           const DomainRow* end_row, int* draws,
                                                           float* threshold) {
  static_assert(CellClassifier::kCached == 64, "pairs are indexed by cab1 * 64 + cab2");
  const __m512i b1_limit = _mm512_set1_epi32(c.b1_limit_), b2_limit = _mm512_set1_epi32(c.b2_limit_);
  const __m512i cached = _mm512_set1_epi32(CellClassifier::kCached);
  const __m512i zero = _mm512_setzero_si512(), one = _mm512_set1_epi32(1);
  const __m512i unknown_code = _mm512_set1_epi32(-1), other_code = _mm512_set1_epi32(-2);
  const __m512 never = _mm512_set1_ps(kNever);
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
      const __m512i pair = _mm512_add_epi32(_mm512_slli_epi32(cab1, 6), cab2);
      const __m512 pair_threshold =
          _mm512_mask_i32gather_ps(never, fast, pair, c.pair_threshold_, 4);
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

void CellClassifier::classify_rows(const Grids& g, const DomainRow* first_row,
                                   const DomainRow* end_row, int* draws, float* threshold) const {
#if defined(__x86_64__)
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

// A cell the quick classification left open, or a vesicle cell; kept out of
// line so that the hot loop keeps its values in registers.
__attribute__((noinline)) long long classify_open_cell(const Grids& g,
                                                      const CellClassifier& classifier, int grid,
                                                      bool has_vesicle, float& threshold) {
  return classifier.classify(g.read(SweepCell{grid, has_vesicle}), has_vesicle, threshold);
}

// Walks the part's rows, noting each cell's place within its run and its
// threshold; a cell whose draws are unknown ends the run.
void scan_rows(const Grids& g, const CellClassifier& classifier, const DomainRows& rows,
               const std::vector<unsigned char>& vesicle, ScanPart& out) {
  const DomainRow& first = rows.rows[static_cast<size_t>(out.row_begin)];
  const int end_cell = out.row_end < static_cast<int>(rows.rows.size())
                           ? rows.rows[static_cast<size_t>(out.row_end)].first_cell
                           : rows.cells;
  const size_t cells = static_cast<size_t>(end_cell - first.first_cell);
  out.start.resize(cells);
  out.threshold.resize(cells);
  out.unknown.clear();
  out.unknown_cells.clear();
  long long* start = out.start.data();
  float* threshold = out.threshold.data();
  out.draws.resize(cells);
  const int* draws = out.draws.data();
  const DomainRow* row_data = rows.rows.data();
  classifier.classify_rows(g, row_data + out.row_begin, row_data + out.row_end, out.draws.data(),
                           threshold);
  long long run = 0, expected = 0;
  int k = 0;
  for (int r = out.row_begin; r < out.row_end; ++r) {
    const DomainRow& row = rows.rows[static_cast<size_t>(r)];
    const int width = 2 * row.half + 1;
    const bool membrane = row.z == 1;
    for (int i = 0; i < width; ++i, ++k) {
      long long d = draws[k];
      if (d < 0 || membrane) {  // rare: the cells the quick classification left open
        const bool has_vesicle =
            membrane && vesicle[static_cast<size_t>(plane_index(i - row.half, row.y))] != 0;
        if (d == -2 || has_vesicle) {
          d = classify_open_cell(g, classifier, row.first_grid + i, has_vesicle, threshold[k]);
        }
        if (d < 0) {
          // A cell whose draws are unknown ends the run.
          start[k] = run;
          out.unknown.push_back(k);
          out.unknown_cells.push_back(SweepCell{row.first_grid + i, has_vesicle});
          run = 0;
          expected += 8;
          continue;
        }
      }
      start[k] = run;
      run += d;
      expected += d;
    }
  }
  out.tail = run;
  out.expected_draws = expected;
}

// Jumps `seed` over `draws` uniforms.
inline void advance(int& seed, long long draws) { skip_random(seed, static_cast<std::uint64_t>(draws)); }

// The smallest stream state whose uniform is at least kReleaseLimit.
std::uint32_t first_high_state() {
  static const std::uint32_t state = last_state_where([](float u) { return u < kReleaseLimit; }) + 1;
  return state;
}

// The cell at position `k` of a part: its grid index and vesicle mark.
SweepCell locate(const DomainRows& rows, const ScanPart& part, int k,
                 const std::vector<unsigned char>& vesicle) {
  const auto begin = rows.rows.begin() + part.row_begin, end = rows.rows.begin() + part.row_end;
  const int cell = begin->first_cell + k;
  const DomainRow& row =
      *(std::partition_point(begin, end, [&](const DomainRow& r) { return r.first_cell <= cell; }) - 1);
  const int i = cell - row.first_cell;
  const bool has_vesicle =
      row.z == 1 && vesicle[static_cast<size_t>(plane_index(i - row.half, row.y))] != 0;
  return SweepCell{row.first_grid + i, has_vesicle};
}

// The cell that draws the uniform at `relative` (counted from the run's
// base): the last one in [from, end) whose draws start before it, where
// cell `from` does. Hits come in order and close together, so the search
// gallops forward from `from` instead of bisecting the whole run.
int owning_cell(const long long* start, int from, int end, long long relative) {
  int low = from, step = 1;
  while (low + step < end && start[low + step] < relative) {
    low += step;
    step *= 2;
  }
  const int high = std::min(low + step, end);
  return static_cast<int>(std::lower_bound(start + low + 1, start + high, relative) - start) - 1;
}

// The cells in order. A cell whose uniforms all stay below its threshold
// cannot change, so the sweep only counts its draws; a cell that a noted
// draw could change, and every cell whose draws are unknown, reacts in full
// at its exact place in the stream.
void react_parts(const Grids& g, const DomainRows& rows, const std::vector<ScanPart>& parts,
                 int part_count, const std::vector<unsigned char>& vesicle, int threads,
                 int& seed) {
  static HighDraws high;
  high.restart(seed, first_high_state(), threads);
  // Scan the stream for the likely length of the sweep at once, in parallel.
  long long expected_draws = 0;
  for (int p = 0; p < part_count; ++p) expected_draws += parts[static_cast<size_t>(p)].expected_draws;
  high.reserve_until(expected_draws);

  int base = seed;  // the stream state at base_position
  long long base_position = 0;
  auto react_at = [&](const SweepCell& cell, long long start) {
    advance(base, start - base_position);
    CellCounts c = g.read(cell);
    long long draws = 0;
    if (!react_cell_if_quiet(base, c, cell.vesicle, draws)) {
      react_cell(base, c, cell.vesicle, draws);
      g.write(cell, c);
    }
    base_position = start + draws;
    return base_position;
  };

  long long position = 0;  // where the current part starts, in draws since `seed`
  long long floor = 0;     // noted draws up to here are dealt with
  for (int p = 0; p < part_count; ++p) {
    const ScanPart& part = parts[static_cast<size_t>(p)];
    const long long* start = part.start.data();
    const int n = static_cast<int>(part.start.size());
    long long run_base = position;
    size_t next_unknown = 0;
    int i = 0;
    while (i < n) {
      const int unknown = next_unknown < part.unknown.size() ? part.unknown[next_unknown] : n;
      if (unknown == i) {
        // A cell whose draws are unknown starts a new run where it ends.
        run_base = react_at(part.unknown_cells[next_unknown], run_base + start[i]);
        ++next_unknown;
        ++i;
        continue;
      }
      // Cells i .. unknown - 1 change only where a noted draw falls in their
      // own draws and reaches their threshold.
      const long long run_end = unknown < n ? start[unknown] : part.tail;
      const long long after = std::max(floor, run_base + start[i]);
      const long long run_last = run_base + run_end;
      // Look a window ahead at a time, so that long stretches of quiet draws
      // are jumped, not scanned.
      const long long window_end = std::min(run_last, after + kScanWindow);
      const HighDraw* hit = high.next_after(after, window_end);
      if (hit == nullptr) {
        if (window_end == run_last) {
          i = unknown;
        } else {
          // Continue from the cell that holds the window's last draw, or
          // after it when it cannot change: its remaining draws, which may
          // be very many, are then jumped rather than scanned.
          const long long relative = window_end - run_base;
          const int c = owning_cell(start, i, unknown, relative);
          i = part.threshold[static_cast<size_t>(c)] == kNever ? c + 1 : c;
          floor = window_end;
        }
        continue;
      }
      floor = hit->position;
      const long long relative = hit->position - run_base;
      const int c = owning_cell(start, i, unknown, relative);
      if (hit->uniform < part.threshold[static_cast<size_t>(c)]) {
        // Later hits fall in this cell or after it; the rest of a cell that
        // cannot change is jumped, not scanned.
        i = part.threshold[static_cast<size_t>(c)] == kNever ? c + 1 : c;
        continue;
      }
      const long long cell_end = c + 1 < unknown ? start[c + 1] : run_end;
      const long long end_position = react_at(locate(rows, part, c, vesicle), run_base + start[c]);
      // The rest of the run keeps its places relative to this cell's end.
      run_base = end_position - cell_end;
      i = c + 1;
    }
    position = run_base + part.tail;
  }
  advance(base, position - base_position);
  seed = base;
}

}  // namespace

void react(int& seed, SpeciesGrid& nca, SpeciesGrid& nb1, SpeciesGrid& nb2, SpeciesGrid& ncab1,
           SpeciesGrid& ncab2, MembraneGrid& sensor_free, MembraneGrid& sensor_bound,
           List1<int, kMaxObjects>& ves_x, List1<int, kMaxObjects>& ves_y) {
  const EngineData& e = engine();
  static DomainRows rows;
  static std::vector<int> bounds;
  static std::vector<ScanPart> parts;
  const Grids g{nca, nb1, nb2, ncab1, ncab2, sensor_free, sensor_bound};
  collect_domain_rows(e, rows);
  if (rows.cells == 0) return;
  const std::vector<unsigned char>& vesicle = vesicle_cells(ves_x, ves_y, e.nves_left);

  const int threads = engine_threads();
  // Part t is thread t's pair of diffusion slabs, whose cells are in its
  // caches already.
  static std::vector<int> slab_bounds;
  split_slabs(rows, e.nz, rows.cells >= kParallelScanCells ? threads : 1, slab_bounds);
  bounds.clear();
  for (size_t s = 0; s + 1 < slab_bounds.size(); s += 2) bounds.push_back(slab_bounds[s]);
  bounds.push_back(slab_bounds.back());
  const int part_count = static_cast<int>(bounds.size()) - 1;
  if (parts.size() < static_cast<size_t>(part_count)) parts.resize(static_cast<size_t>(part_count));
  for (int p = 0; p < part_count; ++p) {
    parts[static_cast<size_t>(p)].row_begin = bounds[static_cast<size_t>(p)];
    parts[static_cast<size_t>(p)].row_end = bounds[static_cast<size_t>(p) + 1];
  }
  static CellClassifier classifier(e, kReleaseLimit);
  classifier.update();
  auto scan_part = [&](int p) { scan_rows(g, classifier, rows, vesicle, parts[static_cast<size_t>(p)]); };
  if (part_count <= 1) {
    scan_part(0);
  } else {
#pragma omp parallel for num_threads(part_count) schedule(static, 1)
    for (int p = 0; p < part_count; ++p) scan_part(p);
  }
  react_parts(g, rows, parts, part_count, vesicle, threads, seed);
}

}  // namespace qv

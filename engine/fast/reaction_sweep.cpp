// The reaction sweep over the whole domain. Cells react independently of
// each other; only their place in the one random stream ties them together.
// A scan (in parallel parts) notes for every cell how many uniforms it
// draws while it does not change and the smallest uniform that could change
// it. The sweep then walks the stream: only cells whose draws are unknown
// (a binding can happen) and cells where the stream actually draws, within
// their share of it, a uniform that reaches their threshold react in full;
// every other cell is jumped over.
#include "fast/reaction_sweep.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/attributes.h"
#include "core/placement.h"
#include "core/random.h"
#include "fast/avx512.h"
#include "fast/cell_classifier.h"
#include "fast/cell_reactions.h"
#include "fast/domain_rows.h"
#include "fast/engine_threads.h"
#include "fast/high_draws.h"
#include "fast/sweep_cells.h"
#include "fast/sweep_scratch_definitions.h"
#include "fast/thread_team.h"
#include "fast/wide_vectors.h"

namespace qv {

namespace {

// Below these sizes the work runs on one thread.
constexpr int kParallelScanCells = 8192;

// How far ahead in the stream the walk over a run looks at a time.
constexpr long long kScanWindow = 1 << 16;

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

// The membrane cells that hold at least one remaining vesicle, one byte a
// cell, and the cells marked last time, to clear.
struct VesicleMarks {
  std::vector<unsigned char> marks = std::vector<unsigned char>(static_cast<size_t>(kPlaneCells), 0);
  std::vector<int> marked;
};

// Marks the membrane cells that hold at least one remaining vesicle.
const std::vector<unsigned char>& vesicle_cells(const List1<int, kMaxObjects>& ves_x,
                                                const List1<int, kMaxObjects>& ves_y,
                                                int nves_left, VesicleMarks& cells) {
  std::vector<unsigned char>& marks = cells.marks;
  std::vector<int>& marked = cells.marked;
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

// Uniforms from this value up are noted by the scan of the stream; cells
// whose releases could start below it are reacted in full.
constexpr float kReleaseLimit = 0.99f;

// A cell the quick classification left open, or a vesicle cell; kept out of
// line so that the hot loop keeps its values in registers.
QV_NOINLINE long long classify_open_cell(const SweepGrids& g,
                                                      const CellClassifier& classifier, int grid,
                                                      bool has_vesicle, float& threshold) {
  return classifier.classify(g.read(SweepCell{grid, has_vesicle}), has_vesicle, threshold);
}

#ifdef QV_HAS_AVX512
// The 8 lanes' sums of all lanes up to and including their own.
QV_AVX512 QV_ALWAYS_INLINE __m512i running_sums(__m512i x) {
  const __m512i zero = _mm512_setzero_si512();
  x = _mm512_add_epi64(x, _mm512_alignr_epi64(x, zero, 7));
  x = _mm512_add_epi64(x, _mm512_alignr_epi64(x, zero, 6));
  return _mm512_add_epi64(x, _mm512_alignr_epi64(x, zero, 4));
}

// The places of `count` (up to 16) cells whose draws are all known (none
// negative): each starts where the draws before it end. Returns false,
// writing nothing, when one of them is not known.
QV_AVX512 bool place_known_cells(const int* draws, int count, long long* start, long long& run) {
  const __mmask16 lanes = static_cast<__mmask16>(count >= 16 ? 0xFFFF : (1u << count) - 1);
  const __m512i d = _mm512_maskz_loadu_epi32(lanes, draws);
  if (_mm512_cmplt_epi32_mask(d, _mm512_setzero_si512()) != 0) return false;
  const __m512i low = _mm512_cvtepi32_epi64(_mm512_castsi512_si256(d));
  const __m512i high = _mm512_cvtepi32_epi64(_mm512_extracti64x4_epi64(d, 1));
  const __m512i last = _mm512_set1_epi64(7);
  const __m512i low_sums = running_sums(low);
  const __m512i high_base = _mm512_add_epi64(_mm512_set1_epi64(run), _mm512_permutexvar_epi64(last, low_sums));
  const __m512i high_sums = _mm512_add_epi64(running_sums(high), high_base);
  _mm512_mask_storeu_epi64(start, static_cast<__mmask8>(lanes),
                           _mm512_add_epi64(_mm512_sub_epi64(low_sums, low), _mm512_set1_epi64(run)));
  _mm512_mask_storeu_epi64(start + 8, static_cast<__mmask8>(lanes >> 8), _mm512_sub_epi64(high_sums, high));
  run = _mm_cvtsi128_si64(_mm512_castsi512_si128(_mm512_permutexvar_epi64(last, high_sums)));
  return true;
}
#endif

// Walks the part's rows, noting each cell's place within its run and its
// threshold; a cell whose draws are unknown ends the run.
void scan_rows(const SweepGrids& g, const CellClassifier& classifier, const DomainRows& rows,
               const std::vector<unsigned char>& vesicle, ScanPart& out) {
  // A part past the deepest layer with cells has no rows: it starts and
  // ends at the end of the domain.
  const size_t cells =
      static_cast<size_t>(rows.first_cell_of(out.row_end) - rows.first_cell_of(out.row_begin));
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
  const bool wide = wide_vectors();
  for (int r = out.row_begin; r < out.row_end; ++r) {
    const DomainRow& row = rows.rows[static_cast<size_t>(r)];
    const int width = 2 * row.half + 1;
    const bool membrane = row.z == 1;
    // Away from the membrane, 16 cells at a time (or the row's last ones)
    // where their draws are known; one at a time otherwise.
    [[maybe_unused]] const bool chunks = wide && !membrane;
    for (int i = 0; i < width;) {
#ifdef QV_HAS_AVX512
      if (chunks && i % 16 == 0) {
        const int count = std::min(16, width - i);
        const long long before = run;
        if (place_known_cells(draws + k, count, start + k, run)) {
          expected += run - before;
          i += count;
          k += count;
          continue;
        }
      }
#endif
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
          ++i;
          ++k;
          continue;
        }
      }
      start[k] = run;
      run += d;
      expected += d;
      ++i;
      ++k;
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
int owning_cell_galloping(const long long* start, int from, int end, long long relative) {
  int low = from, step = 1;
  while (low + step < end && start[low + step] < relative) {
    low += step;
    step *= 2;
  }
  const int high = std::min(low + step, end);
  return static_cast<int>(std::lower_bound(start + low + 1, start + high, relative) - start) - 1;
}

#ifdef QV_HAS_AVX512
// The same cell, found by counting the starts before the uniform among the
// next 32 cells, 8 at a time and with no branch: the owner is mostly a few
// cells ahead, where branches on each comparison are as good as random.
// Starts never decrease, so the count is the owner's distance. Far owners
// are left to the gallop.
QV_AVX512 int owning_cell_wide(const long long* start, int from, int end, long long relative) {
  constexpr int kNearCells = 32;
  const __m512i wanted = _mm512_set1_epi64(relative);
  const int near = std::min(end - from - 1, kNearCells);  // cells after `from` to count
  int before = 0;
  for (int k = 0; k < kNearCells; k += 8) {
    const int left = std::clamp(near - k, 0, 8);
    const __mmask8 lanes = static_cast<__mmask8>((1u << left) - 1);
    before += __builtin_popcount(_mm512_mask_cmplt_epi64_mask(
        lanes, _mm512_maskz_loadu_epi64(lanes, start + from + 1 + k), wanted));
  }
  if (before < kNearCells || from + 1 + near == end) return from + before;
  return owning_cell_galloping(start, from + kNearCells, end, relative);
}
#endif

int owning_cell(const long long* start, int from, int end, long long relative) {
#ifdef QV_HAS_AVX512
  if (wide_vectors()) return owning_cell_wide(start, from, end, relative);
#endif
  return owning_cell_galloping(start, from, end, relative);
}

// The cells in order. A cell whose uniforms all stay below its threshold
// cannot change, so the sweep only counts its draws; a cell that a noted
// draw could change, and every cell whose draws are unknown, reacts in full
// at its exact place in the stream.
void react_parts(const SweepGrids& g, const DomainRows& rows, const std::vector<ScanPart>& parts,
                 int part_count, const std::vector<unsigned char>& vesicle, int threads,
                 const NoEventTable& events, HighDraws& high, int& seed) {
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
    if (!react_cell_if_quiet(base, c, cell.vesicle, events, draws)) {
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
      // Cells that cannot change are only counted, never scanned.
      if (part.threshold[static_cast<size_t>(i)] == kNever) {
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

struct ReactionScratch {
  DomainRows rows;
  std::vector<int> slab_bounds, bounds;
  std::vector<ScanPart> parts;
  VesicleMarks vesicles;
  HighDraws high;
  NoEventTable events;
  CellClassifier classifier{engine(), events, kReleaseLimit};
  // The planned sweep's grids, vesicle marks and number of parts.
  std::optional<SweepGrids> grids;
  const std::vector<unsigned char>* vesicle = nullptr;
  int part_count = 0;
};

template class SweepScratch<ReactionScratch>;

int plan_reactions(SpeciesGrid& nca, SpeciesGrid& nb1, SpeciesGrid& nb2, SpeciesGrid& ncab1,
                   SpeciesGrid& ncab2, MembraneGrid& sensor_free, MembraneGrid& sensor_bound,
                   const List1<int, kMaxObjects>& ves_x, const List1<int, kMaxObjects>& ves_y,
                   int threads, ReactionWorkspace& work) {
  const EngineData& e = engine();
  ReactionScratch& scratch = work.contents();
  DomainRows& rows = scratch.rows;
  std::vector<int>& bounds = scratch.bounds;
  std::vector<ScanPart>& parts = scratch.parts;
  scratch.grids.emplace(SweepGrids{nca, nb1, nb2, ncab1, ncab2, sensor_free, sensor_bound});
  collect_domain_rows(e, rows);
  if (rows.cells == 0) return scratch.part_count = 0;
  scratch.vesicle = &vesicle_cells(ves_x, ves_y, e.nves_left, scratch.vesicles);

  // Part t is thread t's pair of diffusion slabs, whose cells are in its
  // caches already.
  std::vector<int>& slab_bounds = scratch.slab_bounds;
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
  scratch.events.update(e);
  scratch.classifier.update();
  return scratch.part_count = part_count;
}

void scan_reaction_part(int part, ReactionWorkspace& work) {
  ReactionScratch& scratch = work.contents();
  scan_rows(*scratch.grids, scratch.classifier, scratch.rows, *scratch.vesicle,
            scratch.parts[static_cast<size_t>(part)]);
}

void walk_reactions(int& seed, ReactionWorkspace& work) {
  ReactionScratch& scratch = work.contents();
  if (scratch.part_count == 0) return;
  react_parts(*scratch.grids, scratch.rows, scratch.parts, scratch.part_count, *scratch.vesicle,
              threads_for_cells(scratch.rows.cells), scratch.events, scratch.high, seed);
}

void react(int& seed, SpeciesGrid& nca, SpeciesGrid& nb1, SpeciesGrid& nb2, SpeciesGrid& ncab1,
           SpeciesGrid& ncab2, MembraneGrid& sensor_free, MembraneGrid& sensor_bound,
           List1<int, kMaxObjects>& ves_x, List1<int, kMaxObjects>& ves_y, ReactionWorkspace& work) {
  const int part_count = plan_reactions(nca, nb1, nb2, ncab1, ncab2, sensor_free, sensor_bound,
                                        ves_x, ves_y, threads_for_cells(engine().total_cells), work);
  if (part_count == 0) return;
  run_team(part_count, [&](int part) { scan_reaction_part(part, work); });
  walk_reactions(seed, work);
}

}  // namespace qv

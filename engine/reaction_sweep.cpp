// The reaction sweep over the whole domain. Cells react independently of
// each other; only their place in the one random stream ties them together.
// Quiet cells (nothing that can react) are skipped by stream jumps. Busy
// cells that can only change through an unlikely release are reacted only
// when the stream actually draws, within their share of it, a value that
// could start one; all other busy cells react in full.
#include <algorithm>
#include <vector>

#include "domain_rows.h"
#include "engine_threads.h"
#include "placement.h"
#include "random.h"
#include "reactions.h"

namespace qv {

namespace {

// Below these sizes the work runs on one thread.
constexpr int kParallelScanCells = 8192;

// How far ahead in the stream the walk over a run looks at a time.
constexpr long long kScanWindow = 1 << 16;

struct BusyCell {
  int grid;               // grid index of the cell
  bool vesicle;
  float threshold;        // with `predicted`: the smallest uniform that could change it
  int predicted;          // its draws while nothing is released, or -1 when unknown
  int run_end;            // the first cell from here on whose draws are unknown
  long long own_start;    // where its own draws start, counted from its run's base

  // The membrane cell (x, y) of a cell of layer 1.
  int x() const { return grid % kPlaneCells % kGridSide - kGridHalf; }
  int y() const { return grid % kPlaneCells / kGridSide - kGridHalf; }
};

// A part's busy cells fall into runs: each run starts at the part's start or
// after a cell whose draws are unknown, and within a run every cell's place
// is known relative to the run's start. Aligned so that parts written by
// different threads share no cache line.
struct alignas(64) ScanPart {
  std::vector<BusyCell> busy;
  long long tail = 0;  // from the last run's base to the part's end
  long long expected_draws = 0;  // a guess of the part's draws, for the stream scan
};

struct Grids {
  SpeciesGrid& nca;
  SpeciesGrid& nb1;
  SpeciesGrid& nb2;
  SpeciesGrid& ncab1;
  SpeciesGrid& ncab2;
  MembraneGrid& sensor_free;
  MembraneGrid& sensor_bound;

  CellCounts read(const BusyCell& cell) const {
    const int i = cell.grid;
    CellCounts c{nca.cells[i], nb1.cells[i], ncab1.cells[i], nb2.cells[i], ncab2.cells[i], 0, 0};
    if (cell.vesicle) {
      c.s = sensor_free(cell.x(), cell.y());
      c.cas = sensor_bound(cell.x(), cell.y());
    }
    return c;
  }
  void write(const BusyCell& cell, const CellCounts& c) const {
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

// Predicts the draws of busy cells where no binding can happen (see
// predict_quiet_draws), with a fast path for the common case of one sub-step,
// where each release runs once with its per-step probability.
class QuietPredictor {
 public:
  QuietPredictor(const EngineData& e, float limit) : e_(e), limit_(limit) {}

  // Refreshes the table of zero thresholds when the release rates change
  // (once per run in practice).
  void update() {
    const float rates[3] = {e_.p_unbind_b1, e_.p_unbind_b2, e_.p_unbind_sensor};
    if (filled_ && std::equal(rates, rates + 3, rates_)) return;
    std::copy(rates, rates + 3, rates_);
    for (int r = 0; r < 3; ++r) {
      for (int n = 0; n < kCached; ++n) {
        zero_[r][n] = binomial_zero_threshold(n, rates_[r]);
        usable_[r][n] = usable(n, rates_[r], zero_[r][n]);
      }
    }
    filled_ = true;
  }

  // Predicted draws, or -1; `threshold` as predict_quiet_draws gives it.
  long long predict(const CellCounts& c, bool vesicle, float& threshold) const {
    if (c.ca != 0 && (c.b1 != 0 || c.b2 != 0 || (vesicle && c.s != 0))) return -1;
    if (largest_binding_rate(e_, c.b1, c.b2, c.s, vesicle) > kSubstepThreshold) {  // more than one sub-step
      long long draws = 0;
      return predict_quiet_draws(c, vesicle, limit_, draws, threshold) ? draws : -1;
    }
    long long draws = vesicle ? 6 : 4;
    threshold = 1.0f;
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

  // A release of n sources that draws one uniform and releases nothing
  // below `zero`, a threshold the stream scan notes.
  bool usable(int n, float rate, float zero) const {
    return rate < 0.5f && product_f(n, rate) < 10.0f && zero >= limit_;
  }

 private:
  static constexpr int kCached = 64;
  const EngineData& e_;
  float limit_;
  bool filled_ = false;
  float rates_[3] = {0, 0, 0};
  float zero_[3][kCached] = {};
  bool usable_[3][kCached] = {};
};

// A cell with no free calcium and nothing bound cannot change: every binding
// needs calcium and every release a bound source. All its reactions then
// have period 1, so it consumes exactly N x (reactions) order draws.
void scan_rows(const EngineData& e, const Grids& g, const QuietPredictor& predictor,
               const DomainRows& rows, int row_begin, int row_end,
               const std::vector<unsigned char>& vesicle, ScanPart& out) {
  std::vector<BusyCell>& busy = out.busy;
  busy.clear();
  long long expected_draws = 0;
  long long skip = 0;
  long long run_offset = 0;
  for (int r = row_begin; r < row_end; ++r) {
    const DomainRow& row = rows.rows[static_cast<size_t>(r)];
    for (int x = -row.half; x <= row.half; ++x) {
      const int index = row.first_grid + x + row.half;
      const bool has_vesicle =
          row.z == 1 && vesicle[static_cast<size_t>(plane_index(x, row.y))] != 0;
      const bool quiet = g.nca.cells[index] == 0 && g.ncab1.cells[index] == 0 &&
                         g.ncab2.cells[index] == 0 &&
                         (!has_vesicle || g.sensor_bound(x, row.y) == 0);
      if (!quiet) {
        BusyCell cell{index, has_vesicle, 0.0f, -1, 0, 0};
        cell.predicted = static_cast<int>(predictor.predict(g.read(cell), has_vesicle, cell.threshold));
        expected_draws += skip + (cell.predicted >= 0 ? cell.predicted : 8);
        run_offset += skip;
        cell.own_start = run_offset;
        run_offset = cell.predicted >= 0 ? run_offset + cell.predicted : 0;
        busy.push_back(cell);
        skip = 0;
        continue;
      }
      const float largest = largest_binding_rate(
          e, g.nb1.cells[index], g.nb2.cells[index],
          has_vesicle ? g.sensor_free(x, row.y) : 0, has_vesicle);
      skip += static_cast<long long>(substep_count(largest, kSubstepThreshold)) * (has_vesicle ? 6 : 4);
    }
  }
  out.tail = run_offset + skip;
  out.expected_draws = expected_draws + skip;
  int next_unknown = static_cast<int>(busy.size());
  for (int i = static_cast<int>(busy.size()) - 1; i >= 0; --i) {
    if (busy[static_cast<size_t>(i)].predicted < 0) next_unknown = i;
    busy[static_cast<size_t>(i)].run_end = next_unknown;
  }
}

// Jumps `seed` over `draws` uniforms.
inline void advance(int& seed, long long draws) { skip_random(seed, static_cast<std::uint64_t>(draws)); }

// The smallest stream state whose uniform is at least kReleaseLimit.
std::uint32_t first_high_state() {
  static const std::uint32_t state = last_state_where([](float u) { return u < kReleaseLimit; }) + 1;
  return state;
}

constexpr int kStreamLanes = 16;

// For `rounds` rounds: notes in hits[r] which of the 16 lanes hold a state of
// at least `limit`, then advances every lane by `stride`. Plain integer
// arithmetic, built for the wider vector units where the processor has them.
__attribute__((target_clones("avx2", "default"))) void mark_high_lanes(
    std::uint32_t* lane, std::uint32_t stride, std::uint32_t limit, int rounds,
    std::uint32_t* hits) {
  for (int r = 0; r < rounds; ++r) {
    std::uint32_t mask = 0;
    for (int k = 0; k < kStreamLanes; ++k) mask |= static_cast<std::uint32_t>(lane[k] >= limit) << k;
    hits[r] = mask;
    for (int k = 0; k < kStreamLanes; ++k) lane[k] = mulmod31(lane[k], stride);
  }
}

// The positions (counted from 1 after a start state) where the stream draws
// a uniform of at least kReleaseLimit, found block by block as needed.
class HighDraws {
 public:
  // Starts over from a new stream state; the lists keep their memory.
  void restart(int start, int threads) {
    start_ = start;
    threads_ = threads;
    generated_ = 0;
    found_.clear();
    next_ = 0;
  }

  // Scans ahead at once (in parallel when long), at most kMaxAhead draws.
  void reserve_until(long long last) {
    last = std::min(last, kMaxAhead);
    if (generated_ < last) extend(last - generated_);
  }

  struct HighDraw {
    long long position;
    float uniform;
  };

  // The first noted draw at a position in (after, last], or nullptr.
  // `after` must not decrease from one call to the next.
  const HighDraw* next_after(long long after, long long last) {
    if (generated_ < after) {
      // Nothing before `after` is asked for again: skip ahead instead of
      // scanning the draws of quiet cells, which may be very many.
      found_.clear();
      next_ = 0;
      generated_ = after;
    }
    while (generated_ < last) extend(std::max<long long>(last - generated_, kTopUp));
    while (next_ < found_.size() && found_[next_].position <= after) ++next_;
    return next_ < found_.size() && found_[next_].position <= last ? &found_[next_] : nullptr;
  }

 private:
  static constexpr long long kTopUp = 4096;         // smallest extension
  static constexpr long long kMaxAhead = 1 << 24;   // longest scan ahead
  static constexpr long long kParallelScan = 1 << 16;  // smallest scan worth threads

  void extend(long long count) {
    const long long begin = generated_ + 1;
    const int parts = count >= kParallelScan ? threads_ : 1;
    // One list per thread, each on cache lines of its own.
    found_per_part_.resize(static_cast<size_t>(parts));
    std::vector<Found>& found = found_per_part_;
    for (Found& f : found) f.list.clear();
    const std::uint32_t limit = first_high_state();
    auto scan_part = [&](int part) {
      const long long from = begin + count * part / parts;
      const long long to = begin + count * (part + 1) / parts;  // exclusive
      scan(from, to, limit, found[static_cast<size_t>(part)].list);
    };
    if (parts <= 1) {
      scan_part(0);
    } else {
#pragma omp parallel for num_threads(parts) schedule(static, 1)
      for (int part = 0; part < parts; ++part) scan_part(part);
    }
    for (const Found& f : found) found_.insert(found_.end(), f.list.begin(), f.list.end());
    generated_ += count;
  }


  void scan(long long from, long long to, std::uint32_t limit, std::vector<HighDraw>& out) const {
    static const std::uint32_t stride = stream_jump_multiplier(kStreamLanes);
    std::uint32_t lane[kStreamLanes];
    int state = start_;
    advance(state, from - 1);  // lane k holds the state of position p + k
    for (int k = 0; k < kStreamLanes; ++k) {
      state = static_cast<int>(mulmod31(static_cast<std::uint32_t>(state), kRandomMultiplier));
      lane[k] = static_cast<std::uint32_t>(state);
    }
    constexpr int kRounds = 256;
    std::uint32_t hits[kRounds];
    long long p = from;
    while (p < to) {
      const long long rounds = std::min<long long>(kRounds, (to - p + kStreamLanes - 1) / kStreamLanes);
      std::uint32_t block_start[kStreamLanes];
      std::copy(lane, lane + kStreamLanes, block_start);
      mark_high_lanes(lane, stride, limit, static_cast<int>(rounds), hits);
      for (long long r = 0; r < rounds; ++r) {
        if (hits[r] == 0) continue;
        for (int k = 0; k < kStreamLanes; ++k) {
          const long long position = p + r * kStreamLanes + k;
          if ((hits[r] >> k & 1u) && position < to) {
            // The state of this position, from its lane's state at the block start.
            int at = static_cast<int>(block_start[k]);
            advance(at, r * kStreamLanes);
            out.push_back(HighDraw{position, uniform_of_state(static_cast<std::uint32_t>(at))});
          }
        }
      }
      p += rounds * kStreamLanes;
    }
  }

  int start_ = 0;
  int threads_ = 1;
  long long generated_ = 0;
  std::vector<HighDraw> found_;
  size_t next_ = 0;
  struct alignas(64) Found {
    std::vector<HighDraw> list;
  };
  std::vector<Found> found_per_part_;
};

// Busy cells in order. A predictable cell (no possible binding, unlikely
// releases) whose uniforms all stay below its threshold cannot change, so
// the sweep only counts its draws; every other cell reacts in full at its
// exact place in the stream.
void react_busy_cells(const Grids& g, const std::vector<ScanPart>& parts, int part_count,
                      int threads, int& seed) {
  static HighDraws high;
  high.restart(seed, threads);
  // Scan the stream for the likely length of the sweep at once, in parallel.
  long long expected_draws = 0;
  for (int p = 0; p < part_count; ++p) expected_draws += parts[static_cast<size_t>(p)].expected_draws;
  high.reserve_until(expected_draws);

  int base = seed;  // the stream state at base_position
  long long base_position = 0;
  auto react_at = [&](const BusyCell& cell, long long start) {
    advance(base, start - base_position);
    CellCounts c = g.read(cell);
    long long draws = 0;
    react_cell(base, c, cell.vesicle, draws);
    g.write(cell, c);
    base_position = start + draws;
    return base_position;
  };

  long long position = 0;  // where the current part starts, in draws since `seed`
  long long floor = 0;     // noted draws up to here are dealt with
  for (int p = 0; p < part_count; ++p) {
    const std::vector<BusyCell>& cells = parts[static_cast<size_t>(p)].busy;
    const int n = static_cast<int>(cells.size());
    long long run_base = position;
    int i = 0;
    while (i < n) {
      const int unknown = cells[static_cast<size_t>(i)].run_end;
      if (unknown > i) {
        // Cells i .. unknown - 1 change only where a noted draw falls in
        // their own draws and reaches their threshold.
        const BusyCell& last = cells[static_cast<size_t>(unknown) - 1];
        const long long after = std::max(floor, run_base + cells[static_cast<size_t>(i)].own_start);
        const long long run_last = run_base + last.own_start + last.predicted;
        // Look a window ahead at a time, so that long stretches of quiet
        // draws between the cells are jumped, not scanned.
        const long long window_end = std::min(run_last, after + kScanWindow);
        const HighDraws::HighDraw* hit = high.next_after(after, window_end);
        if (hit == nullptr) {
          if (window_end == run_last) {
            i = unknown;
            continue;
          }
          const long long relative = window_end - run_base;
          i = static_cast<int>(
              std::partition_point(cells.begin() + i, cells.begin() + unknown,
                                   [&](const BusyCell& c) { return c.own_start + c.predicted <= relative; }) -
              cells.begin());
          floor = window_end;
          continue;
        }
        floor = hit->position;
        const long long relative = hit->position - run_base;
        // The last cell of the run whose own draws start before the hit.
        const auto begin = cells.begin() + i, end = cells.begin() + unknown;
        const auto it = std::partition_point(begin, end, [&](const BusyCell& c) {
          return c.own_start < relative;
        });
        const int c = static_cast<int>(it - cells.begin()) - 1;
        const BusyCell& cell = cells[static_cast<size_t>(c)];
        if (relative > cell.own_start + cell.predicted || hit->uniform < cell.threshold) continue;
        const long long end_position = react_at(cell, run_base + cell.own_start);
        // The rest of the run keeps its places relative to this cell's end.
        run_base = end_position - (cell.own_start + cell.predicted);
        i = c + 1;
        continue;
      }
      // A cell whose draws are unknown starts a new run where it ends.
      const BusyCell& cell = cells[static_cast<size_t>(i)];
      run_base = react_at(cell, run_base + cell.own_start);
      ++i;
    }
    position = run_base + parts[static_cast<size_t>(p)].tail;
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
  const std::vector<unsigned char>& vesicle = vesicle_cells(ves_x, ves_y, e.nves_left);

  const int threads = engine_threads();
  split_rows(rows, rows.cells >= kParallelScanCells ? threads : 1, bounds);
  const int part_count = static_cast<int>(bounds.size()) - 1;
  parts.resize(static_cast<size_t>(std::max(part_count, 1)));
  static QuietPredictor predictor(e, kReleaseLimit);
  predictor.update();
  auto scan_part = [&](int part) {
    scan_rows(e, g, predictor, rows, bounds[part], bounds[part + 1], vesicle,
              parts[static_cast<size_t>(part)]);
  };
  if (part_count <= 1) {
    scan_part(0);
  } else {
#pragma omp parallel for num_threads(part_count) schedule(static, 1)
    for (int part = 0; part < part_count; ++part) scan_part(part);
  }
  react_busy_cells(g, parts, part_count, threads, seed);
}

}  // namespace qv

// The reaction sweep over the whole domain. Cells react independently of
// each other; only their place in the one random stream ties them together.
// Quiet cells (nothing that can react) are skipped by stream jumps, and the
// busy cells are processed in parallel chunks whose starting places in the
// stream are guessed, verified and, where a guess was wrong, recomputed, so
// the outcome is always that of one sequential sweep.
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
constexpr int kParallelBusyCells = 512;

struct BusyCell {
  int grid;  // grid index of the cell
  int x, y;
  bool vesicle;
  long long skip_before;  // draws of the quiet cells since the previous busy cell
};

struct ScanPart {
  std::vector<BusyCell> busy;
  long long trailing_skip = 0;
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
      c.s = sensor_free(cell.x, cell.y);
      c.cas = sensor_bound(cell.x, cell.y);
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
      sensor_free(cell.x, cell.y) = c.s;
      sensor_bound(cell.x, cell.y) = c.cas;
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

// A cell with no free calcium and nothing bound cannot change: every binding
// needs calcium and every release a bound source. All its reactions then
// have period 1, so it consumes exactly N x (reactions) order draws.
void scan_rows(const EngineData& e, const Grids& g, const DomainRows& rows, int row_begin,
               int row_end, const std::vector<unsigned char>& vesicle, ScanPart& out) {
  out.busy.clear();
  long long skip = 0;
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
        out.busy.push_back(BusyCell{index, x, row.y, has_vesicle, skip});
        skip = 0;
        continue;
      }
      float largest = product_f(g.nb1.cells[index], e.p_bind_b1);
      const float r2 = product_f(g.nb2.cells[index], e.p_bind_b2);
      if (!(largest > r2)) largest = r2;
      int reactions = 4;
      if (has_vesicle) {
        const float r5 = product_f(g.sensor_free(x, row.y), e.p_bind_sensor);
        if (r5 > largest) largest = r5;
        reactions = 6;
      }
      skip += static_cast<long long>(substep_count(largest, kSubstepThreshold)) * reactions;
    }
  }
  out.trailing_skip = skip;
}

// Reacts busy cells [begin, end) from stream state `seed`; results go to
// `out`, and the function returns the draws it consumed (skips included).
long long react_range(const Grids& g, const std::vector<BusyCell>& busy, int begin, int end,
                      int& seed, std::vector<CellCounts>& out) {
  long long draws = 0;
  for (int i = begin; i < end; ++i) {
    const BusyCell& cell = busy[static_cast<size_t>(i)];
    skip_random(seed, static_cast<std::uint64_t>(cell.skip_before));
    draws += cell.skip_before;
    CellCounts c = g.read(cell);
    react_cell(seed, c, cell.vesicle, draws);
    out[static_cast<size_t>(i)] = c;
  }
  return draws;
}

// A guess of a chunk's draws for the first round: the order draws and one
// draw per binomial run as if no count changed.
long long guess_draws(const Grids& g, const std::vector<BusyCell>& busy, int begin, int end) {
  long long draws = 0;
  for (int i = begin; i < end; ++i) {
    const BusyCell& cell = busy[static_cast<size_t>(i)];
    draws += cell.skip_before + (cell.vesicle ? 6 : 4);
    const CellCounts c = g.read(cell);
    draws += (c.cab1 != 0) + (c.cab2 != 0) + (c.ca != 0) * ((c.b1 != 0) + (c.b2 != 0));
  }
  return draws;
}

// Processes the busy cells in chunks, one per thread, each from a guessed
// place in the stream. A chunk is exact when its guessed start equals the
// exact end of the chunk before it; from the first chunk where that fails,
// the rest is recomputed with guesses from the draws just measured. Each
// round makes at least one more chunk exact.
void react_speculatively(const Grids& g, const std::vector<BusyCell>& busy, int threads,
                         int& seed, std::vector<CellCounts>& out) {
  const int cells = static_cast<int>(busy.size());
  const int chunks = std::max(1, std::min(threads, cells / 64));
  std::vector<int> bounds(static_cast<size_t>(chunks) + 1);
  for (int c = 0; c <= chunks; ++c) {
    bounds[static_cast<size_t>(c)] = static_cast<int>(static_cast<long long>(cells) * c / chunks);
  }
  std::vector<long long> draws(static_cast<size_t>(chunks));
  std::vector<int> start(static_cast<size_t>(chunks)), end(static_cast<size_t>(chunks));
#pragma omp parallel for num_threads(chunks) schedule(static, 1)
  for (int c = 0; c < chunks; ++c) {
    draws[static_cast<size_t>(c)] = guess_draws(g, busy, bounds[c], bounds[c + 1]);
  }

  int first = 0;
  int first_start = seed;  // exact
  while (first < chunks) {
    start[static_cast<size_t>(first)] = first_start;
    for (int c = first + 1; c < chunks; ++c) {
      start[static_cast<size_t>(c)] = start[static_cast<size_t>(c) - 1];
      skip_random(start[static_cast<size_t>(c)],
                  static_cast<std::uint64_t>(draws[static_cast<size_t>(c) - 1]));
    }
#pragma omp parallel for num_threads(chunks - first) schedule(static, 1)
    for (int c = first; c < chunks; ++c) {
      int s = start[static_cast<size_t>(c)];
      draws[static_cast<size_t>(c)] = react_range(g, busy, bounds[c], bounds[c + 1], s, out);
      end[static_cast<size_t>(c)] = s;
    }
    int c = first + 1;
    while (c < chunks && start[static_cast<size_t>(c)] == end[static_cast<size_t>(c) - 1]) ++c;
    first_start = end[static_cast<size_t>(c) - 1];
    first = c;
  }
  seed = first_start;
}

}  // namespace

void react(int& seed, SpeciesGrid& nca, SpeciesGrid& nb1, SpeciesGrid& nb2, SpeciesGrid& ncab1,
           SpeciesGrid& ncab2, MembraneGrid& sensor_free, MembraneGrid& sensor_bound,
           List1<int, kMaxObjects>& ves_x, List1<int, kMaxObjects>& ves_y) {
  const EngineData& e = engine();
  static DomainRows rows;
  static std::vector<int> bounds;
  static std::vector<ScanPart> parts;
  static std::vector<BusyCell> busy;
  static std::vector<CellCounts> out;
  const Grids g{nca, nb1, nb2, ncab1, ncab2, sensor_free, sensor_bound};
  collect_domain_rows(e, rows);
  const std::vector<unsigned char>& vesicle = vesicle_cells(ves_x, ves_y, e.nves_left);

  const int threads = engine_threads();
  split_rows(rows, rows.cells >= kParallelScanCells ? threads : 1, bounds);
  const int part_count = static_cast<int>(bounds.size()) - 1;
  parts.resize(static_cast<size_t>(std::max(part_count, 1)));
#pragma omp parallel for num_threads(std::max(part_count, 1)) schedule(static, 1) if (part_count > 1)
  for (int part = 0; part < part_count; ++part) {
    scan_rows(e, g, rows, bounds[part], bounds[part + 1], vesicle, parts[static_cast<size_t>(part)]);
  }

  // One list of busy cells in sweep order; the quiet draws after a part's
  // last busy cell carry over to the next busy cell.
  busy.clear();
  long long carry = 0;
  for (int part = 0; part < part_count; ++part) {
    for (BusyCell cell : parts[static_cast<size_t>(part)].busy) {
      cell.skip_before += carry;
      carry = 0;
      busy.push_back(cell);
    }
    carry += parts[static_cast<size_t>(part)].trailing_skip;
  }

  out.resize(busy.size());
  if (threads > 1 && static_cast<int>(busy.size()) >= kParallelBusyCells) {
    react_speculatively(g, busy, threads, seed, out);
  } else {
    react_range(g, busy, 0, static_cast<int>(busy.size()), seed, out);
  }
  for (size_t i = 0; i < busy.size(); ++i) g.write(busy[i], out[i]);
  skip_random(seed, static_cast<std::uint64_t>(carry));
}

}  // namespace qv

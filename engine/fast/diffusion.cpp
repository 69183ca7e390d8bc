#include "fast/diffusion.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "core/placement.h"
#include "core/random.h"
#include "core/stop_request.h"
#include "fast/domain_rows.h"
#include "fast/engine_threads.h"
#include "fast/particle_hops.h"
#include "fast/sweep_scratch_definitions.h"
#include "fast/thread_team.h"

namespace qv {

namespace {

// Below this many cells the sweep runs on one thread: the hand-over costs
// more than it saves. Results are identical either way.
constexpr int kParallelCells = 4096;

// The domain's shape for the moves, rebuilt only when its rows change:
// one byte per lattice cell, 1 for the domain's cells, so the inside test of
// a hop is a single load; and per cell (in sweep order) which of its 26
// neighbours are inside, bit (dx + 1) + 3 (dy + 1) + 9 (dz + 1), and its
// grid index, for the wide mover, which then needs no scattered loads and
// walks the cells without regard to rows.
struct DomainMasks {
  std::vector<unsigned char> inside =
      std::vector<unsigned char>(static_cast<size_t>(kGridCells), 0);
  std::vector<std::uint32_t> neighbours;
  std::vector<int> grid_index;
};

// `marked`: the rows the masks were built for.
const DomainMasks& domain_masks(const DomainRows& rows, DomainMasks& masks,
                                std::vector<DomainRow>& marked) {
  const bool same = marked.size() == rows.rows.size() &&
                    std::equal(marked.begin(), marked.end(), rows.rows.begin(),
                               [](const DomainRow& a, const DomainRow& b) {
                                 return a.first_grid == b.first_grid && a.half == b.half;
                               });
  if (same) return masks;
  std::vector<unsigned char>& inside = masks.inside;
  for (const DomainRow& row : marked) {
    std::fill_n(inside.begin() + row.first_grid, 2 * row.half + 1, 0);
  }
  for (const DomainRow& row : rows.rows) {
    std::fill_n(inside.begin() + row.first_grid, 2 * row.half + 1, 1);
  }
  masks.neighbours.assign(static_cast<size_t>(rows.cells), 0);
  masks.grid_index.resize(static_cast<size_t>(rows.cells));
  for (const DomainRow& row : rows.rows) {
    for (int i = 0; i <= 2 * row.half; ++i) {
      masks.grid_index[static_cast<size_t>(row.first_cell + i)] = row.first_grid + i;
      std::uint32_t bits = 0;
      for (int d = 0; d < 27; ++d) {
        if (d != 13 && inside[static_cast<size_t>(row.first_grid + i + direction_offset(d))]) {
          bits |= 1u << d;
        }
      }
      masks.neighbours[static_cast<size_t>(row.first_cell + i)] = bits;
    }
  }
  marked = rows.rows;
  return masks;
}

struct Block {
  int index;  // grid index of the cell
  int count;  // blocks of 64 particles
};

// Blocks of 64 move by the walk's exact mean: 8, 4, 2 and 1 of every 64 to
// the cell, each face, edge and corner neighbour; shares aimed outside stay.
void move_blocks(const std::vector<Block>& blocks, const unsigned char* inside, int* grid) {
  for (const Block& block : blocks) {
    int moved = 0;
    for (int dz = -1; dz <= 1; ++dz) {
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if ((dx | dy | dz) == 0) continue;
          const int target = block.index + dx + kGridSide * dy + kPlaneCells * dz;
          if (!inside[target]) continue;
          const int k = (dx != 0) + (dy != 0) + (dz != 0);
          const int share = (8 >> k) * block.count;
          grid[target] += share;
          moved += share;
        }
      }
    }
    grid[block.index] -= moved;
  }
}

// The particles of a slab of consecutive layers, counted from the counts at
// the start of the call. Aligned so that slabs of different threads share
// no cache line.
struct alignas(64) Slab {
  int first_row = 0, end_row = 0;
  std::vector<unsigned char> singles;  // per cell of the slab, in sweep order
  std::vector<int> crowded;
  std::vector<Block> blocks;
  long long particles = 0;       // single particles of the slab
  long long first_particle = 0;  // index of its first single particle in the whole sweep

  SlabSingles singles_of(const DomainRows& rows, const DomainMasks& masks) {
    const DomainRow* first = rows.rows.data() + first_row;
    const int first_cell = first_row < end_row ? first->first_cell : 0;
    return SlabSingles{first, end_row - first_row, singles.data(),
                       masks.neighbours.data() + first_cell, masks.grid_index.data() + first_cell};
  }

  // Takes the single particles out of their cells at once, so that moving
  // each one is a single addition where it lands. Additions commute, and
  // every slab is taken before any moves, so the order of moves is free.
  void take(const DomainRows& rows, const DomainMasks& masks, int* grid) {
    singles.resize(static_cast<size_t>(singles_of(rows, masks).cell_count()) + kSinglesPadding);
    crowded.clear();
    particles = take_singles(singles_of(rows, masks), grid, crowded);
    // What is left of a crowded cell is its blocks of 64.
    blocks.clear();
    for (int index : crowded) blocks.push_back(Block{index, grid[index] / 64});
  }

  void move(int sweep_start, const DomainRows& rows, const DomainMasks& masks, int* grid) {
    int start = sweep_start;
    skip_random(start, static_cast<std::uint64_t>(3 * first_particle));
    move_singles(singles_of(rows, masks), start, masks.inside.data(), grid);
    move_blocks(blocks, masks.inside.data(), grid);
  }
};

}  // namespace

struct DiffusionScratch {
  DomainRows rows;
  DomainMasks masks;
  std::vector<DomainRow> marked;  // the rows the masks were built for
  std::vector<Slab> slabs;        // grid g's slab s at g * per_grid + s
  std::vector<int> bounds;
};

template class SweepScratch<DiffusionScratch>;

namespace {

// The slabs of one call: those of grids[g] at g * per_grid + s; the grids
// from `second_group` on diffuse after the first ones, past a stop check.
struct SlabPlan {
  const DomainRows& rows;
  const DomainMasks& masks;
  std::vector<Slab>& slabs;
  SpeciesGrid* const* grids;
  int per_grid, count, threads;

  int* cells_of(int k) const { return grids[k / per_grid]->cells.data(); }
  Slab& slab(int k) const { return slabs[static_cast<size_t>(k)]; }

  // The single particles of slabs [from, k), which come before slab k's in the stream.
  long long particles(int from, int k) const {
    long long before = 0;
    for (int s = from; s < k; ++s) before += slab(s).particles;
    return before;
  }

  void take(int k) const { slab(k).take(rows, masks, cells_of(k)); }
  // A stop request leaves the slabs not yet moved as they are.
  void move(int seed, int k) const {
    if (!stop_pending()) slab(k).move(seed, rows, masks, cells_of(k));
  }

  // Puts slab k's taken particles back where they were.
  void untake(int k) const {
    const Slab& s = slab(k);
    if (s.first_row == s.end_row) return;
    int* grid = cells_of(k);
    const int base = rows.rows[static_cast<size_t>(s.first_row)].first_cell;
    for (int r = s.first_row; r < s.end_row; ++r) {
      const DomainRow& row = rows.rows[static_cast<size_t>(r)];
      for (int i = 0; i <= 2 * row.half; ++i) {
        grid[row.first_grid + i] += s.singles[static_cast<size_t>(row.first_cell - base + i)];
      }
    }
  }

  // Calls work(k) for the slabs of grids [first_grid, end_grid) that
  // `thread` owns, of the given parity (first 0 or 1, step 2) or all (step 1).
  // Each thread takes and moves the same pairs of neighbouring slabs of
  // every grid, call after call, as the reaction scan does: cells stay in
  // the caches of one core instead of travelling between cores.
  template <typename Work>
  void for_own_slabs(int thread, int first_grid, int end_grid, int first, int step,
                     Work&& work) const {
    const int pairs = (per_grid + 1) / 2;
    for (int pair = thread; pair < pairs; pair += threads) {
      for (int g = first_grid; g < end_grid; ++g) {
        for (int s = 2 * pair + first; s < std::min(2 * pair + 2, per_grid); s += step) {
          work(g * per_grid + s);
        }
      }
    }
  }

  // One grid group's sweep on one thread: takes, moves from `seed` on.
  // A group's single particles are counted and taken out before anything
  // moves, and each slab's place in the stream follows from the counts
  // before it, since a cell's moves depend only on the count it held when
  // its sweep began (arrivals from earlier cells are not moved again).
  // Different grids share no cell, so their slabs move side by side.
  void sweep_alone(int seed, int first_grid, int end_grid) const {
    for (int k = first_grid * per_grid; k < end_grid * per_grid; ++k) take(k);
    for (int k = first_grid * per_grid; k < end_grid * per_grid && !stop_pending(); ++k) {
      slab(k).first_particle = particles(first_grid * per_grid, k);
      slab(k).move(seed, rows, masks, cells_of(k));
    }
  }
};

// Prepares the slabs of the grids for `threads` and returns their plan.
SlabPlan plan_slabs(SpeciesGrid* const* grids, int grid_count, DiffusionWorkspace& work,
                    bool& parallel) {
  const EngineData& e = engine();
  DiffusionScratch& scratch = work.contents();
  collect_domain_rows(e, scratch.rows);
  const DomainMasks& masks = domain_masks(scratch.rows, scratch.masks, scratch.marked);
  const int cells = scratch.rows.cells;
  const int threads = cells >= kParallelCells ? threads_for_cells(cells) : 1;
  parallel = threads > 1;
  std::vector<int>& bounds = scratch.bounds;
  split_slabs(scratch.rows, e.nz, threads, bounds);
  const int per_grid = static_cast<int>(bounds.size()) - 1;
  const int count = per_grid * grid_count;
  std::vector<Slab>& slabs = scratch.slabs;
  // Never shrunk, so each slab keeps its memory from call to call.
  if (slabs.size() < static_cast<size_t>(count)) slabs.resize(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    slabs[static_cast<size_t>(k)].first_row = bounds[static_cast<size_t>(k % per_grid)];
    slabs[static_cast<size_t>(k)].end_row = bounds[static_cast<size_t>(k % per_grid) + 1];
  }
  return SlabPlan{scratch.rows, masks, slabs, grids, per_grid, count, threads};
}

}  // namespace

void diffuse_species(int& seed, SpeciesGrid& grid, DiffusionWorkspace& work) {
  diffuse_calcium_then_buffers(seed, grid, nullptr, 0, DiffusionStepHooks{}, work);
}

bool diffuse_calcium_then_buffers(int& seed, SpeciesGrid& calcium, SpeciesGrid* const* buffers,
                                  int buffer_count, const DiffusionStepHooks& hooks,
                                  DiffusionWorkspace& work) {
  std::array<SpeciesGrid*, 5> grids{&calcium};
  std::copy_n(buffers, std::min(buffer_count, 4), grids.begin() + 1);
  const int grid_count = 1 + std::min(buffer_count, 4);
  bool parallel = false;
  const SlabPlan plan = plan_slabs(grids.data(), grid_count, work, parallel);
  const int calcium_slabs = plan.per_grid;
  auto advance_past = [&](int first, int end) {
    skip_random(seed, static_cast<std::uint64_t>(3 * plan.particles(first, end)));
  };
  auto check = [](const std::function<bool()>& stop) { return stop && stop(); };
  const int parts = hooks.plan_scan ? hooks.plan_scan(plan.threads) : 0;
  auto scan = [&](int thread) {
    for (int p = thread; p < parts; p += plan.threads) hooks.scan_part(p);
  };
  // The stream past the last grid's draws, and the checks not yet made.
  auto finish = [&] {
    if (grid_count == 1) {
      advance_past(0, calcium_slabs);
      if (check(hooks.stop_after_calcium)) return true;
    } else {
      advance_past(calcium_slabs, plan.count);
    }
    return check(hooks.stop_after_buffers);
  };

  if (!parallel) {
    // Small domains: no hand-over to threads at all.
    plan.sweep_alone(seed, 0, 1);
    if (grid_count > 1) {
      advance_past(0, calcium_slabs);
      if (check(hooks.stop_after_calcium)) return true;
      plan.sweep_alone(seed, 1, grid_count);
    }
    if (finish()) return true;
    scan(0);
    return false;
  }

  // One hand-over for the whole step. The buffers' particles are taken
  // while calcium's last slabs move (they share no cell) and put back when
  // the check after calcium stops the run, which then finds the buffers as
  // they were. The check after calcium runs on the calling thread while the
  // others wait; the last check runs while they scan: the scan only reads
  // the grids, and a stop drops what it found.
  bool stopped = false, finished = false;
  run_team(plan.threads, [&](int thread) {
    auto take = [&](int k) { plan.take(k); };
    auto move = [&](int k) { plan.move(seed, k); };
    // Every thread numbers its own slabs' particles from the counts;
    // slabs of one parity share no cell: the even ones move, then the odd.
    auto number = [&](int first) {
      return [&plan, first](int k) { plan.slab(k).first_particle = plan.particles(first, k); };
    };
    plan.for_own_slabs(thread, 0, 1, 0, 1, take);
    team_barrier();
    plan.for_own_slabs(thread, 0, 1, 0, 1, number(0));
    plan.for_own_slabs(thread, 0, 1, 0, 2, move);
    team_barrier();
    plan.for_own_slabs(thread, 0, 1, 1, 2, move);
    if (grid_count > 1) {
      plan.for_own_slabs(thread, 1, grid_count, 0, 1, take);
      team_barrier_then(thread, [&] {
        advance_past(0, calcium_slabs);
        stopped = finished = check(hooks.stop_after_calcium);
        if (stopped) {
          for (int k = calcium_slabs; k < plan.count; ++k) plan.untake(k);
        }
      });
      if (stopped) return;
      plan.for_own_slabs(thread, 1, grid_count, 0, 1, number(calcium_slabs));
      plan.for_own_slabs(thread, 1, grid_count, 0, 2, move);
      team_barrier();
      plan.for_own_slabs(thread, 1, grid_count, 1, 2, move);
    }
    if (parts == 0) return;  // the last checks follow the hand-over
    team_barrier();
    if (thread == 0) {
      finished = true;
      stopped = finish();
      if (stopped) return;
    }
    scan(thread);
  });
  if (!finished) stopped = finish();
  return stopped;
}

}  // namespace qv

#include "diffusion.h"

#include <algorithm>
#include <array>
#include <vector>

#include "avx512.h"
#include "domain_rows.h"
#include "engine_threads.h"
#include "particle_hops.h"
#include "placement.h"
#include "random.h"
#include "stop_request.h"
#include "thread_team.h"
#include "wide_vectors.h"

namespace qv {

namespace {

// Below this many cells the sweep runs on one thread: the hand-over costs
// more than it saves. Results are identical either way.
constexpr int kParallelCells = 4096;

// Up to this many cells the particle lists carry neighbour bits.
constexpr int kNeighbourBitsCells = 8192;

// The domain's shape for the moves, rebuilt only when its rows change:
// one byte per lattice cell, 1 for the domain's cells, so the inside test of
// a hop is a single load; and per cell (in sweep order) which of its 26
// neighbours are inside, bit (dx + 1) + 3 (dy + 1) + 9 (dz + 1), for the
// wide mover, which then needs no scattered loads.
struct DomainMasks {
  std::vector<unsigned char> inside =
      std::vector<unsigned char>(static_cast<size_t>(kGridCells) + kInsideMaskPadding, 0);
  std::vector<std::uint32_t> neighbours;
};

const DomainMasks& domain_masks(const DomainRows& rows) {
  static DomainMasks masks;
  static std::vector<DomainRow> marked;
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
  for (const DomainRow& row : rows.rows) {
    for (int i = 0; i <= 2 * row.half; ++i) {
      std::uint32_t bits = 0;
      for (int d = 0; d < 27; ++d) {
        const int offset = (d % 3 - 1) + kGridSide * (d / 3 % 3 - 1) + kPlaneCells * (d / 9 - 1);
        if (d != 13 && inside[static_cast<size_t>(row.first_grid + i + offset)]) bits |= 1u << d;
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

constexpr int kFillWidth = 16;

// Neighbour bits are listed only for the AVX-512 mover, so that listing may
// use AVX-512 too: each cell's copies become single wide stores.

// The particles and blocks of a slab of consecutive layers, listed from the
// counts at the start of the call. Aligned so that slabs listed by different
// threads share no cache line.
struct alignas(64) Slab {
  int first_row = 0, end_row = 0;
  std::vector<int> particle_cell;
  std::vector<std::uint32_t> particle_neighbours;  // for the wide mover
  bool with_neighbours = false;
  std::vector<Block> blocks;
  long long first_particle = 0;  // index of its first particle in the whole sweep

  // Takes the listed particles out of their cells at once, so that moving
  // each one is a single addition where it lands. Additions commute, and
  // every slab is listed before any moves, so the order of moves is free.
  // `neighbours` (per cell in sweep order, or nullptr) is listed along for
  // the wide mover.
  void list(const DomainRows& rows, const std::uint32_t* neighbours, int* counts) {
    if (neighbours) {
      list_with_neighbours(rows, neighbours, counts);
    } else {
      list_cells<false>(rows, neighbours, counts);
    }
    with_neighbours = neighbours != nullptr;
  }

  QV_AVX512 void list_with_neighbours(const DomainRows& rows, const std::uint32_t* neighbours,
                                           int* counts) {
    list_cells<true>(rows, neighbours, counts);
  }

  template <bool kWithNeighbours>
  __attribute__((always_inline)) inline void list_cells(const DomainRows& rows,
                                                        const std::uint32_t* neighbours,
                                                        int* counts) {
    blocks.clear();
    if (kWithNeighbours && particle_neighbours.size() < particle_cell.size()) {
      particle_neighbours.resize(particle_cell.size());
    }
    size_t listed = 0;
    for (int r = first_row; r < end_row; ++r) {
      const DomainRow& row = rows.rows[static_cast<size_t>(r)];
      const int width = 2 * row.half + 1;
      const size_t room = 63 * static_cast<size_t>(width) + kFillWidth;
      if (particle_cell.size() < listed + room) {
        particle_cell.resize(2 * particle_cell.size() + room);
        if (kWithNeighbours) particle_neighbours.resize(particle_cell.size());
      }
      int* out = particle_cell.data() + listed;
      std::uint32_t* out_bits = kWithNeighbours ? particle_neighbours.data() + listed : nullptr;
      const int first = row.first_grid;  // a local: the stores to the counts might alias the row
      int* cell = counts + first;
      for (int i = 0; i < width; ++i) {
        const int n = cell[i];
        const int index = first + i;
        // n % 64, or 0 for an empty (or negative) count, without a branch:
        // whether a cell is empty is as good as random.
        const int singles = n & 63 & ~(n >> 31);
        // Most cells hold few particles: one fixed-width store covers them
        // without a data-dependent loop; the pointer advances by the count.
        for (int j = 0; j < kFillWidth; ++j) out[j] = index;
        for (int j = kFillWidth; j < singles; ++j) out[j] = index;
        out += singles;
        if (kWithNeighbours) {
          const std::uint32_t bits = neighbours[row.first_cell + i];
          for (int j = 0; j < kFillWidth; ++j) out_bits[j] = bits;
          for (int j = kFillWidth; j < singles; ++j) out_bits[j] = bits;
          out_bits += singles;
        }
        cell[i] = n - singles;
        if (n >= 64) blocks.push_back(Block{index, n / 64});
      }
      listed = static_cast<size_t>(out - particle_cell.data());
    }
    particles = static_cast<long long>(listed);
  }

  void move(int sweep_start, const unsigned char* inside, int* grid) const {
    int start = sweep_start;
    skip_random(start, static_cast<std::uint64_t>(3 * first_particle));
    const ParticleList list{particle_cell.data(),
                            with_neighbours ? particle_neighbours.data() : nullptr, particles};
    move_particles(list, start, inside, grid);
    move_blocks(blocks, inside, grid);
  }

  long long particles = 0;
};

}  // namespace

void diffuse_species(int& seed, SpeciesGrid& grid) {
  SpeciesGrid* grids[1] = {&grid};
  diffuse_species_in_turn(seed, grids, 1);
}

void diffuse_species_in_turn(int& seed, SpeciesGrid* const* grids, int grid_count) {
  const EngineData& e = engine();
  static DomainRows rows;
  static std::vector<Slab> slabs;  // grid g's slab s at g * per_grid + s

  collect_domain_rows(e, rows);
  const DomainMasks& masks = domain_masks(rows);
  const unsigned char* inside = masks.inside.data();
  // The neighbour bits only serve the wide mover, and they double the
  // lists: where the lists outgrow the caches, it gathers from the mask.
  const std::uint32_t* neighbours =
      wide_vectors() && rows.cells <= kNeighbourBitsCells ? masks.neighbours.data() : nullptr;
  const int threads = rows.cells >= kParallelCells ? engine_threads() : 1;
  static std::vector<int> bounds;
  split_slabs(rows, e.nz, threads, bounds);
  const int per_grid = static_cast<int>(bounds.size()) - 1;
  const int count = per_grid * grid_count;
  // Never shrunk, so each slab keeps its list's memory from call to call.
  if (slabs.size() < static_cast<size_t>(count)) slabs.resize(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    slabs[static_cast<size_t>(k)].first_row = bounds[static_cast<size_t>(k % per_grid)];
    slabs[static_cast<size_t>(k)].end_row = bounds[static_cast<size_t>(k % per_grid) + 1];
  }
  auto cells_of = [&](int k) { return grids[k / per_grid]->cells.data(); };

  // The sweeps of the grids follow each other in the stream; each sweep's
  // particles are listed before anything moves, since a cell's moves depend
  // only on the count it held when its sweep began (arrivals from earlier
  // cells are not moved again). Different grids share no cell, so their
  // slabs move side by side.
  auto first_particle = [&](int k) {
    long long before = 0;
    for (int s = 0; s < k; ++s) before += slabs[static_cast<size_t>(s)].particles;
    return before;
  };
  if (threads <= 1) {
    // Small domains: no hand-over to threads at all.
    for (int k = 0; k < count; ++k) slabs[static_cast<size_t>(k)].list(rows, neighbours, cells_of(k));
    for (int k = 0; k < count && !stop_pending(); ++k) {
      slabs[static_cast<size_t>(k)].first_particle = first_particle(k);
      slabs[static_cast<size_t>(k)].move(seed, inside, cells_of(k));
    }
  } else {
    run_team(threads, [&](int thread) {
      // Each thread lists and moves the same pairs of neighbouring slabs of
      // every grid, call after call, as the reaction scan does: cells stay
      // in the caches of one core instead of travelling between cores.
      const int pairs = (per_grid + 1) / 2;
      auto for_own_slabs = [&](int first, int step, auto&& work) {
        for (int pair = thread; pair < pairs; pair += threads) {
          for (int g = 0; g < grid_count; ++g) {
            for (int s = 2 * pair + first; s < std::min(2 * pair + 2, per_grid); s += step) {
              work(g * per_grid + s);
            }
          }
        }
      };
      for_own_slabs(0, 1, [&](int k) { slabs[static_cast<size_t>(k)].list(rows, neighbours, cells_of(k)); });
      team_barrier();
      // Every thread numbers its own slabs' particles from the listed counts.
      for_own_slabs(0, 1, [&](int k) { slabs[static_cast<size_t>(k)].first_particle = first_particle(k); });
      // Slabs of one parity share no cell: the even ones move, then the odd.
      // A stop request leaves the slabs not yet moved as they are.
      auto move = [&](int k) {
        if (!stop_pending()) slabs[static_cast<size_t>(k)].move(seed, inside, cells_of(k));
      };
      for_own_slabs(0, 2, move);
      team_barrier();
      for_own_slabs(1, 2, move);
    });
  }
  const long long particles = first_particle(count);
  skip_random(seed, static_cast<std::uint64_t>(3 * particles));
}

}  // namespace qv

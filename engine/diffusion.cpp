#include "diffusion.h"

#include <algorithm>
#include <vector>

#include "domain_rows.h"
#include "engine_threads.h"
#include "placement.h"
#include "random.h"

namespace qv {

namespace {

// Below this many draws the sweep runs on one thread: the hand-over costs
// more than it saves. Results are identical either way.
constexpr long long kParallelDraws = 400000;

// Largest stream state whose uniform satisfies `accept`; uniforms grow
// monotonically with the state, so the accepted states form a prefix.
template <typename Accept>
std::uint32_t last_state_where(Accept accept) {
  std::uint32_t low = 0, high = kRandomModulus;  // accept(low) holds, accept(high) does not
  while (high - low > 1) {
    const std::uint32_t mid = low + (high - low) / 2;
    int probe = static_cast<int>(mid);
    const float u = static_cast<float>(probe) * 4.656612873077392578125e-10f;
    (accept(u) ? low : high) = mid;
  }
  return low;
}

// A hop per axis: stay when u <= 0.5, back when u < 0.75, else forward.
// Decided on the state itself, with the exact thresholds of those floats.
struct AxisThresholds {
  std::uint32_t stay = last_state_where([](float u) { return u <= 0.5f; });
  std::uint32_t back = last_state_where([](float u) { return u < 0.75f; });
  // Branch-free: the hop directions are random, so branches on them would
  // mostly be mispredicted.
  int offset(std::uint32_t state) const {
    return 2 * static_cast<int>(state > back) - static_cast<int>(state > stay);
  }
};

const AxisThresholds& axis_thresholds() {
  static const AxisThresholds thresholds;
  return thresholds;
}

// Multipliers for one, two and three draws ahead: a particle's three states
// are computed side by side from the state before them.
constexpr std::uint32_t kA1 = kRandomMultiplier;
const std::uint32_t kA2 = stream_jump_multiplier(2);
const std::uint32_t kA3 = stream_jump_multiplier(3);

template <bool kShared>
inline void add_count(int* cell, int value) {
  if constexpr (kShared) {
    __atomic_fetch_add(cell, value, __ATOMIC_RELAXED);
  } else {
    *cell += value;
  }
}

// Draws a cell consumes: 3 per particle of its remainder of 64.
inline long long cell_draws(int n) { return n > 0 ? 3LL * (n % 64) : 0; }

// One byte per lattice cell, 1 for the domain's cells: the inside test of a
// hop is a single load. Rebuilt only when the domain's rows change.
const std::vector<unsigned char>& domain_mask(const DomainRows& rows) {
  static std::vector<unsigned char> mask(static_cast<size_t>(kGridCells), 0);
  static std::vector<DomainRow> marked;
  const bool same = marked.size() == rows.rows.size() &&
                    std::equal(marked.begin(), marked.end(), rows.rows.begin(),
                               [](const DomainRow& a, const DomainRow& b) {
                                 return a.first_grid == b.first_grid && a.half == b.half;
                               });
  if (same) return mask;
  for (const DomainRow& row : marked) {
    std::fill_n(mask.begin() + row.first_grid, 2 * row.half + 1, 0);
  }
  for (const DomainRow& row : rows.rows) {
    std::fill_n(mask.begin() + row.first_grid, 2 * row.half + 1, 1);
  }
  marked = rows.rows;
  return mask;
}

struct Sweep {
  const EngineData& e;
  const unsigned char* inside;
  const DomainRows& rows;
  const std::vector<int>& initial;  // counts at the start of the call, sweep order
  int* grid;

  // Moves the particles of rows [row_begin, row_end), drawing from `seed`.
  template <bool kShared>
  void run(int row_begin, int row_end, int seed) const {
    const AxisThresholds& axis = axis_thresholds();
    for (int r = row_begin; r < row_end; ++r) {
      const DomainRow& row = rows.rows[static_cast<size_t>(r)];
      const int* counts = initial.data() + row.first_cell;
      for (int i = 0, width = 2 * row.half + 1; i < width; ++i) {
        const int n = counts[i];
        if (n <= 0) continue;
        const int index = row.first_grid + i;
        const int blocks = n / 64;
        const int singles = n - 64 * blocks;
        std::uint32_t state = static_cast<std::uint32_t>(seed);
        int left = 0;  // particles that left the cell, subtracted once
        for (int p = 0; p < singles; ++p) {
          const std::uint32_t sx = mulmod31(state, kA1);
          const std::uint32_t sy = mulmod31(state, kA2);
          state = mulmod31(state, kA3);
          const int dx = axis.offset(sx);
          const int dy = axis.offset(sy);
          const int dz = axis.offset(state);
          const int target = index + dx + kGridSide * dy + kPlaneCells * dz;
          // Layers 0 and nz + 1 and the rim are outside: the hop is refused.
          const int moved = inside[target] & static_cast<int>(target != index);
          left += moved;
          if constexpr (kShared) {
            if (moved) add_count<true>(grid + target, 1);
          } else {
            grid[target] += moved;  // when nothing moves this may be the cell itself: += 0
          }
        }
        seed = static_cast<int>(state);
        if (left != 0) add_count<kShared>(grid + index, -left);
        if (blocks > 0) move_blocks<kShared>(index, blocks);
      }
    }
  }

  template <bool kShared>
  void move_blocks(int index, int blocks) const {
    int moved = 0;
    for (int dz = -1; dz <= 1; ++dz) {
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if ((dx | dy | dz) == 0) continue;
          if (!inside[index + dx + kGridSide * dy + kPlaneCells * dz]) continue;
          const int k = (dx != 0) + (dy != 0) + (dz != 0);
          const int share = (8 >> k) * blocks;
          add_count<kShared>(grid + index + dx + kGridSide * dy + kPlaneCells * dz, share);
          moved += share;
        }
      }
    }
    add_count<kShared>(grid + index, -moved);
  }
};

}  // namespace

void diffuse_species(int& seed, SpeciesGrid& grid) {
  const EngineData& e = engine();
  static DomainRows rows;
  static std::vector<int> initial;
  static std::vector<int> bounds;
  static std::vector<long long> draws;

  collect_domain_rows(e, rows);
  initial.resize(static_cast<size_t>(rows.cells));
  // A cell's moves depend only on the count it held when the call began;
  // arrivals from earlier cells are not moved again.
  for (const DomainRow& row : rows.rows) {
    const int* source = grid.cells.data() + row.first_grid;
    std::copy(source, source + 2 * row.half + 1, initial.begin() + row.first_cell);
  }

  split_rows(rows, engine_threads(), bounds);
  const int parts = static_cast<int>(bounds.size()) - 1;
  draws.assign(static_cast<size_t>(std::max(parts, 1)), 0);
  long long total = 0;
  for (int part = 0; part < parts; ++part) {
    const int begin = rows.rows[static_cast<size_t>(bounds[part])].first_cell;
    const int end = bounds[part + 1] < static_cast<int>(rows.rows.size())
                        ? rows.rows[static_cast<size_t>(bounds[part + 1])].first_cell
                        : rows.cells;
    for (int c = begin; c < end; ++c) draws[static_cast<size_t>(part)] += cell_draws(initial[static_cast<size_t>(c)]);
    total += draws[static_cast<size_t>(part)];
  }

  Sweep sweep{e, domain_mask(rows).data(), rows, initial, grid.cells.data()};
  if (parts <= 1 || total < kParallelDraws) {
    sweep.run<false>(0, static_cast<int>(rows.rows.size()), seed);
    skip_random(seed, static_cast<std::uint64_t>(total));
    return;
  }

  // Each part starts where the stream stands after the draws of the parts
  // before it, so the moves are exactly those of one sequential sweep; the
  // shared cells at part borders take atomic additions, which commute.
  std::vector<int> starts(static_cast<size_t>(parts));
  int position = seed;
  for (int part = 0; part < parts; ++part) {
    starts[static_cast<size_t>(part)] = position;
    skip_random(position, static_cast<std::uint64_t>(draws[static_cast<size_t>(part)]));
  }
#pragma omp parallel for num_threads(parts) schedule(static, 1)
  for (int part = 0; part < parts; ++part) {
    sweep.run<true>(bounds[part], bounds[part + 1], starts[static_cast<size_t>(part)]);
  }
  seed = position;
}

}  // namespace qv

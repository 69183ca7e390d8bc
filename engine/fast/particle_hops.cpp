#include "fast/particle_hops.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/engine_data.h"
#include "core/random.h"
#include "fast/avx512.h"
#include "fast/mulmod31_wide.h"
#include "fast/wide_vectors.h"

namespace qv {

namespace {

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

// Walks the run's cells in sweep order, calling cell(place, grid index) for
// each; place indexes the run's singles and neighbour bits.
template <typename Cell>
void for_each_cell(const SlabSingles& slab, Cell&& cell) {
  if (slab.row_count == 0) return;
  const int base = slab.rows[0].first_cell;
  for (int r = 0; r < slab.row_count; ++r) {
    const DomainRow& row = slab.rows[r];
    const int width = 2 * row.half + 1;
    for (int i = 0; i < width; ++i) cell(row.first_cell - base + i, row.first_grid + i);
  }
}

long long take_singles_scalar(const SlabSingles& slab, int* grid, std::vector<int>& crowded) {
  long long total = 0;
  for_each_cell(slab, [&](int place, int index) {
    const int n = grid[index];
    // n % 64, or 0 for an empty (or negative) count, without a branch:
    // whether a cell is empty is as good as random.
    const int singles = n & 63 & ~(n >> 31);
    slab.singles[place] = static_cast<unsigned char>(singles);
    grid[index] = n - singles;
    total += singles;
    if (n >= 64) crowded.push_back(index);
  });
  return total;
}

// One particle's hop from its cell `index` by the three axis states; a
// refused hop lands back on its cell, and a hop onto the cell itself lands
// there anyway. Masked, not selected: a branch here would be mispredicted
// near walls.
inline void hop(int index, std::uint32_t sx, std::uint32_t sy, std::uint32_t sz,
                const unsigned char* inside, int* grid) {
  const AxisThresholds& axis = axis_thresholds();
  const int target = index + axis.offset(sx) + kGridSide * axis.offset(sy) +
                     kPlaneCells * axis.offset(sz);
  const int lands = index + ((target - index) & -static_cast<int>(inside[target]));
  grid[lands] += 1;
}

// One particle of cell `index` hops by the three draws after `state`.
inline void hop_next(int index, std::uint32_t& state, const unsigned char* inside, int* grid) {
  const std::uint32_t* ahead = short_jump_multipliers();
  const std::uint32_t sx = mulmod31(state, ahead[1]), sy = mulmod31(state, ahead[2]);
  state = mulmod31(state, ahead[3]);
  hop(index, sx, sy, state, inside, grid);
}

void move_singles_scalar(const SlabSingles& slab, std::uint32_t state, const unsigned char* inside,
                         int* grid) {
  const std::uint32_t* ahead = short_jump_multipliers();
  for_each_cell(slab, [&](int place, int index) {
    int left = slab.singles[place];
    // Two particles a round: both particles' states come straight from the
    // round's start state, so they do not wait for each other.
    for (; left >= 2; left -= 2) {
      const std::uint32_t s1 = mulmod31(state, ahead[1]), s2 = mulmod31(state, ahead[2]),
                          s3 = mulmod31(state, ahead[3]), s4 = mulmod31(state, ahead[4]),
                          s5 = mulmod31(state, ahead[5]);
      state = mulmod31(state, ahead[6]);
      hop(index, s1, s2, s3, inside, grid);
      hop(index, s4, s5, state, inside, grid);
    }
    if (left == 1) hop_next(index, state, inside, grid);
  });
}

#ifdef QV_HAS_AVX512

constexpr int kLanes = 16;

// The mask of the 16 cells from cell i on that lie in a row of `width` cells.
inline __mmask16 row_lanes(int i, int width) {
  const int left = width - i;
  return static_cast<__mmask16>(left >= kLanes ? 0xFFFF : (1u << left) - 1);
}

QV_AVX512 long long take_singles_wide(const SlabSingles& slab, int* grid, std::vector<int>& crowded) {
  if (slab.row_count == 0) return 0;
  const int base = slab.rows[0].first_cell;
  const __m512i low6 = _mm512_set1_epi32(63), block = _mm512_set1_epi32(64);
  __m512i total = _mm512_setzero_si512();
  for (int r = 0; r < slab.row_count; ++r) {
    const DomainRow& row = slab.rows[r];
    int* cells = grid + row.first_grid;
    unsigned char* singles = slab.singles + (row.first_cell - base);
    const int width = 2 * row.half + 1;
    if (r + kPrefetchRows < slab.row_count) prefetch_row(grid + slab.rows[r + kPrefetchRows].first_grid);
    for (int i = 0; i < width; i += kLanes) {
      const __mmask16 lanes = row_lanes(i, width);
      const __m512i n = _mm512_maskz_loadu_epi32(lanes, cells + i);
      // n % 64, or 0 for an empty (or negative) count.
      const __m512i s = _mm512_andnot_si512(_mm512_srai_epi32(n, 31), _mm512_and_si512(n, low6));
      _mm512_mask_storeu_epi32(cells + i, lanes, _mm512_sub_epi32(n, s));
      _mm512_mask_cvtepi32_storeu_epi8(singles + i, lanes, s);
      total = _mm512_add_epi32(total, s);
      for (unsigned big = _mm512_mask_cmpge_epi32_mask(lanes, n, block); big != 0; big &= big - 1) {
        crowded.push_back(row.first_grid + i + __builtin_ctz(big));
      }
    }
  }
  return _mm512_reduce_add_epi32(total);
}

// From the state before 16 particles, lane i's draw on axis a is the state
// times multiplier^(3i + a + 1): all 48 states at once, with no chain.
struct WideJumps {
  std::array<std::array<std::uint32_t, kLanes>, 3> axis;
  std::uint32_t next = stream_jump_multiplier(3 * kLanes);

  WideJumps() {
    for (int a = 0; a < 3; ++a)
      for (int i = 0; i < kLanes; ++i)
        axis[static_cast<size_t>(a)][static_cast<size_t>(i)] =
            stream_jump_multiplier(static_cast<std::uint64_t>(3 * i + a + 1));
  }
};

const WideJumps& wide_jumps() {
  static const WideJumps jumps;
  return jumps;
}

struct WideAxis {
  WideMultipliers jump;    // from the state before the group to each lane's draw
  __m512i weight, twice;  // weight: the axis's share of the direction code
};

QV_AVX512 WideAxis wide_axis(const std::array<std::uint32_t, kLanes>& multipliers, int weight) {
  return WideAxis{wide_multipliers(_mm512_loadu_si512(multipliers.data())),
                  _mm512_set1_epi32(weight), _mm512_set1_epi32(2 * weight)};
}

// Adds one axis's hop to the direction codes (dx + 1) + 3 (dy + 1) +
// 9 (dz + 1) of 16 particles, as AxisThresholds::offset does: one weight
// less past `stay`, two more past `back`.
QV_AVX512 QV_ALWAYS_INLINE __m512i add_hop(__m512i code, __m512i state, const WideAxis& axis,
                                           __m512i stay, __m512i back) {
  const __m512i draw = mulmod31_x16(state, axis.jump);
  code = _mm512_mask_sub_epi32(code, _mm512_cmpgt_epu32_mask(draw, stay), code, axis.weight);
  return _mm512_mask_add_epi32(code, _mm512_cmpgt_epu32_mask(draw, back), code, axis.twice);
}

// The grid offsets of the 27 direction codes, in two tables of 16.
struct DirectionOffsets {
  std::array<int, 2 * kLanes> offset{};

  DirectionOffsets() {
    for (int d = 0; d < 27; ++d) offset[static_cast<size_t>(d)] = direction_offset(d);
  }
};

void add_landed(const int* lands, int* grid) {
#pragma GCC unroll 16
  for (int lane = 0; lane < kLanes; ++lane) grid[lands[lane]] += 1;
}

// Moves groups of 16 particles: the hop constants, the stream state before
// the next group, and the landings still to be added.
class GroupMover {
 public:
  QV_AVX512 GroupMover(std::uint32_t state, int* grid) : state_(state), grid_(grid) {
    const WideJumps& jumps = wide_jumps();
    x_ = wide_axis(jumps.axis[0], 1);
    y_ = wide_axis(jumps.axis[1], 3);
    z_ = wide_axis(jumps.axis[2], 9);
    static const DirectionOffsets directions;
    offsets_low_ = _mm512_loadu_si512(directions.offset.data());
    offsets_high_ = _mm512_loadu_si512(directions.offset.data() + kLanes);
    next_ = jumps.next;
    stay_ = _mm512_set1_epi32(static_cast<int>(axis_thresholds().stay));
    back_ = _mm512_set1_epi32(static_cast<int>(axis_thresholds().back));
  }

  // Moves 16 particles, one a lane: from grid index `cell`, whose
  // neighbour bits are `bits`.
  QV_AVX512 QV_ALWAYS_INLINE void move(__m512i cell, __m512i bits) {
    const __m512i start = _mm512_set1_epi32(static_cast<int>(state_));
    __m512i code = _mm512_set1_epi32(13);
    code = add_hop(code, start, x_, stay_, back_);
    code = add_hop(code, start, y_, stay_, back_);
    code = add_hop(code, start, z_, stay_, back_);
    const __m512i offset = _mm512_permutex2var_epi32(offsets_low_, code, offsets_high_);
    // The centre's bit is clear: a hop onto the cell itself lands there too.
    const __mmask16 in =
        _mm512_test_epi32_mask(_mm512_srlv_epi32(bits, code), _mm512_set1_epi32(1));
    // Lanes may land on one cell: the additions stay scalar. They are for
    // the group kLag before, whose wide store is long done: reading lanes
    // back from a store just made waits for it.
    _mm512_store_si512(lands_[stored_ % kLag], _mm512_mask_add_epi32(cell, in, cell, offset));
    ++stored_;
    if (stored_ >= kLag) add_landed(lands_[stored_ % kLag], grid_);
    state_ = mulmod31(state_, next_);
  }

  // Adds the landings still due; returns the state after the groups.
  std::uint32_t finish() {
    for (int g = std::max(0, stored_ - kLag + 1); g < stored_; ++g) add_landed(lands_[g % kLag], grid_);
    stored_ = 0;
    return state_;
  }

 private:
  std::uint32_t state_;
  int* grid_;
  WideAxis x_, y_, z_;
  std::uint32_t next_;
  __m512i stay_, back_;
  __m512i offsets_low_, offsets_high_;  // grid offsets of direction codes 0 .. 15, 16 .. 31
  static constexpr int kLag = 8;
  alignas(64) int lands_[kLag][kLanes];  // landing cells of the last kLag groups
  int stored_ = 0;
};

// The single particles of a run of up to 16 consecutive cells in sweep
// order (a run may span rows), numbered from 0 in that order. Which cell particle q belongs to is found by a
// binary search over the cells' first numbers in every lane at once, so
// the particles go to the mover straight from registers, with no list.
struct RunParticles {
  // The search runs in two rounds of three independent comparisons: the
  // first numbers of cells 4, 8 and 12 in every lane, then of the three
  // cells after the quarter found (lane i: cells i + 1, i + 2, i + 3, or a
  // number past every particle beyond the run).
  __m512i quarter[3];
  __m512i first_after[3];
  __m512i cell, bits;  // grid index and neighbour bits of each cell
  int total;           // the run's particles

  QV_AVX512 QV_ALWAYS_INLINE RunParticles(__m512i counts, __m512i cells, __m512i neighbour_bits)
      : cell(cells), bits(neighbour_bits) {
    const __m512i zero = _mm512_setzero_si512();
    // Running sum over the lanes: lane i adds the lanes below it.
    __m512i sum = counts;
    sum = _mm512_add_epi32(sum, _mm512_alignr_epi32(sum, zero, kLanes - 1));
    sum = _mm512_add_epi32(sum, _mm512_alignr_epi32(sum, zero, kLanes - 2));
    sum = _mm512_add_epi32(sum, _mm512_alignr_epi32(sum, zero, kLanes - 4));
    sum = _mm512_add_epi32(sum, _mm512_alignr_epi32(sum, zero, kLanes - 8));
    total = _mm_cvtsi128_si32(_mm512_castsi512_si128(
        _mm512_permutexvar_epi32(_mm512_set1_epi32(kLanes - 1), sum)));
    const __m512i first = _mm512_sub_epi32(sum, counts);
    const __m512i past = _mm512_set1_epi32(1 << 30);
    for (int k = 0; k < 3; ++k) {
      quarter[k] = _mm512_permutexvar_epi32(_mm512_set1_epi32(4 * (k + 1)), first);
    }
    first_after[0] = _mm512_alignr_epi32(past, first, 1);
    first_after[1] = _mm512_alignr_epi32(past, first, 2);
    first_after[2] = _mm512_alignr_epi32(past, first, 3);
  }

  // The lane of the cell that holds particle q, in each lane: the last cell
  // whose first number is at most q (an empty cell shares its first number
  // with the next, so the last is the one holding it). Lanes with q < 0 get 0.
  QV_AVX512 QV_ALWAYS_INLINE __m512i owner(__m512i q) const {
    const __m512i four = _mm512_set1_epi32(4), one = _mm512_set1_epi32(1);
    __m512i lane = _mm512_maskz_mov_epi32(_mm512_cmple_epi32_mask(quarter[0], q), four);
    lane = _mm512_mask_add_epi32(lane, _mm512_cmple_epi32_mask(quarter[1], q), lane, four);
    lane = _mm512_mask_add_epi32(lane, _mm512_cmple_epi32_mask(quarter[2], q), lane, four);
    const __mmask16 past1 = _mm512_cmple_epi32_mask(_mm512_permutexvar_epi32(lane, first_after[0]), q);
    const __mmask16 past2 = _mm512_cmple_epi32_mask(_mm512_permutexvar_epi32(lane, first_after[1]), q);
    const __mmask16 past3 = _mm512_cmple_epi32_mask(_mm512_permutexvar_epi32(lane, first_after[2]), q);
    lane = _mm512_mask_add_epi32(lane, past1, lane, one);
    lane = _mm512_mask_add_epi32(lane, past2, lane, one);
    return _mm512_mask_add_epi32(lane, past3, lane, one);
  }
};

// Moves the cells' particles 16 at a time, in the stream's order; a group
// may start in one run of cells and end in the next. Whether a hop stays
// inside comes from the neighbour bits. Returns the state before the
// particles left over (fewer than 16), whose grid indices go to `left`.
QV_AVX512 std::uint32_t move_singles_wide(const SlabSingles& slab, std::uint32_t state, int* grid,
                                          std::array<int, kLanes>& left, int& left_count) {
  GroupMover mover(state, grid);
  const __m512i lane_numbers =
      _mm512_set_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  const __m512i group = _mm512_set1_epi32(kLanes);
  // The next group's first `filled` lanes, taken from runs before.
  __m512i waiting_cell = _mm512_setzero_si512(), waiting_bits = _mm512_setzero_si512();
  int filled = 0;
  const int cells = slab.cell_count();
  for (int i = 0; i < cells; i += kLanes) {
    const __mmask16 lanes = row_lanes(i, cells);
    const __m512i counts = _mm512_maskz_cvtepu8_epi32(
        lanes, _mm_loadu_si128(reinterpret_cast<const __m128i*>(slab.singles + i)));
    // Most runs of an almost empty grid hold no particle at all.
    if (_mm512_test_epi32_mask(counts, counts) == 0) continue;
    const RunParticles run(counts, _mm512_maskz_loadu_epi32(lanes, slab.grid_index + i),
                           _mm512_maskz_loadu_epi32(lanes, slab.neighbours + i));
    // Lane j of the group holds the run's particle j - filled.
    __m512i q = _mm512_sub_epi32(lane_numbers, _mm512_set1_epi32(filled));
    __mmask16 earlier = static_cast<__mmask16>((1u << filled) - 1);
    int end = filled + run.total;
    for (; end >= kLanes; end -= kLanes) {
      const __m512i owner = run.owner(q);
      mover.move(_mm512_mask_blend_epi32(earlier, _mm512_permutexvar_epi32(owner, run.cell),
                                         waiting_cell),
                 _mm512_mask_blend_epi32(earlier, _mm512_permutexvar_epi32(owner, run.bits),
                                         waiting_bits));
      earlier = 0;
      q = _mm512_add_epi32(q, group);
    }
    const __m512i owner = run.owner(q);
    waiting_cell =
        _mm512_mask_blend_epi32(earlier, _mm512_permutexvar_epi32(owner, run.cell), waiting_cell);
    waiting_bits =
        _mm512_mask_blend_epi32(earlier, _mm512_permutexvar_epi32(owner, run.bits), waiting_bits);
    filled = end;
  }
  _mm512_storeu_si512(left.data(), waiting_cell);
  left_count = filled;
  return mover.finish();
}

#endif

}  // namespace

long long take_singles(const SlabSingles& slab, int* grid, std::vector<int>& crowded) {
#ifdef QV_HAS_AVX512
  if (wide_vectors()) return take_singles_wide(slab, grid, crowded);
#endif
  return take_singles_scalar(slab, grid, crowded);
}

void move_singles(const SlabSingles& slab, int start_state, const unsigned char* inside, int* grid) {
  std::uint32_t state = static_cast<std::uint32_t>(start_state);
#ifdef QV_HAS_AVX512
  if (wide_vectors()) {
    std::array<int, kLanes> left{};
    int left_count = 0;
    state = move_singles_wide(slab, state, grid, left, left_count);
    for (int k = 0; k < left_count; ++k) hop_next(left[static_cast<size_t>(k)], state, inside, grid);
    return;
  }
#endif
  move_singles_scalar(slab, state, inside, grid);
}

}  // namespace qv

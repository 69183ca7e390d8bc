#include "particle_hops.h"

#include <array>
#include <cstdint>

#include "avx512.h"
#include "engine_data.h"
#include "random.h"
#include "wide_vectors.h"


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

// Moves the particles two per round: both particles' states come straight
// from the round's start state, so consecutive particles do not wait for
// each other.
void move_scalar(const int* particle_cell, long long count, std::uint32_t state,
                 const unsigned char* inside, int* grid) {
  const AxisThresholds& axis = axis_thresholds();
  const std::uint32_t* ahead = short_jump_multipliers();
  auto hop = [&](int index, std::uint32_t sx, std::uint32_t sy, std::uint32_t sz) {
    const int target = index + axis.offset(sx) + kGridSide * axis.offset(sy) +
                       kPlaneCells * axis.offset(sz);
    // A refused hop lands back on its cell; a hop onto the cell itself lands
    // there anyway. Masked, not selected: a branch here would be
    // mispredicted near walls.
    const int lands = index + ((target - index) & -static_cast<int>(inside[target]));
    grid[lands] += 1;
  };
  long long k = 0;
  for (; k + 2 <= count; k += 2) {
    const std::uint32_t s1 = mulmod31(state, ahead[1]), s2 = mulmod31(state, ahead[2]),
                        s3 = mulmod31(state, ahead[3]), s4 = mulmod31(state, ahead[4]),
                        s5 = mulmod31(state, ahead[5]);
    state = mulmod31(state, ahead[6]);
    hop(particle_cell[k], s1, s2, s3);
    hop(particle_cell[k + 1], s4, s5, state);
  }
  if (k < count) {
    hop(particle_cell[k], mulmod31(state, ahead[1]), mulmod31(state, ahead[2]),
        mulmod31(state, ahead[3]));
  }
}

#ifdef QV_HAS_AVX512

constexpr int kLanes = 16;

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

// (p & M) + (p >> 31) on 64-bit lanes, the first reduction step of mulmod31.
QV_AVX512 __m512i fold31_64(__m512i p) {
  return _mm512_add_epi64(_mm512_and_si512(p, _mm512_set1_epi64(kRandomModulus)),
                          _mm512_srli_epi64(p, 31));
}

// mulmod31(state, multiplier) in 16 lanes, for one state held in every lane
// and a multiplier per lane. The 64-bit products need 64-bit lanes: the even
// lanes' multipliers sit in `even`, the odd lanes' in the low halves of
// `odd` (the state is the same in both halves). After the first fold every
// value fits in 32 bits, so the second fold and the last step run on all 16
// lanes together.
QV_AVX512 __m512i mulmod31_lanes(__m512i state, __m512i even, __m512i odd) {
  const __m512i low = fold31_64(_mm512_mul_epu32(state, even));
  const __m512i high = fold31_64(_mm512_mul_epu32(state, odd));
  const __m512i r = _mm512_or_si512(low, _mm512_slli_epi64(high, 32));
  const __m512i m = _mm512_set1_epi32(kRandomModulus);
  const __m512i folded = _mm512_add_epi32(_mm512_and_si512(r, m), _mm512_srli_epi32(r, 31));
  return _mm512_mask_mov_epi32(folded, _mm512_cmpeq_epi32_mask(folded, m), _mm512_setzero_si512());
}

struct WideAxis {
  __m512i even, odd, step, weight;  // weight: the axis's share of the direction code
};

QV_AVX512 WideAxis wide_axis(const std::array<std::uint32_t, kLanes>& multipliers, int step,
                             int weight) {
  const __m512i all = _mm512_loadu_si512(multipliers.data());
  return WideAxis{all, _mm512_srli_epi64(all, 32), _mm512_set1_epi32(step), _mm512_set1_epi32(weight)};
}

// A group's hops so far: the target cells, and the direction codes
// (dx + 1) + 3 (dy + 1) + 9 (dz + 1) that pick the neighbour bits.
struct WideHop {
  __m512i target, code;
};

// Adds one axis's hop to the hops of 16 particles.
QV_AVX512 WideHop add_hop(WideHop hop, __m512i state, const WideAxis& axis, __m512i stay,
                          __m512i back) {
  const __m512i draw = mulmod31_lanes(state, axis.even, axis.odd);
  const __mmask16 forward = _mm512_cmpgt_epu32_mask(draw, back);
  const __mmask16 backward = _mm512_cmpgt_epu32_mask(draw, stay) & ~forward;
  hop.target = _mm512_mask_add_epi32(hop.target, forward, hop.target, axis.step);
  hop.target = _mm512_mask_sub_epi32(hop.target, backward, hop.target, axis.step);
  hop.code = _mm512_mask_add_epi32(hop.code, forward, hop.code, axis.weight);
  hop.code = _mm512_mask_sub_epi32(hop.code, backward, hop.code, axis.weight);
  return hop;
}

void add_landed(const int* lands, int* grid) {
  for (int lane = 0; lane < kLanes; ++lane) grid[lands[lane]] += 1;
}

// Moves the particles 16 at a time and returns how many it moved (a multiple
// of 16); `start_state` ends as the state before the first particle left.
// Whether a hop stays inside comes from the listed neighbour bits where the
// list has them, else from a gather of the inside mask.
QV_AVX512 long long move_wide(const ParticleList& particles, std::uint32_t& start_state,
                              const unsigned char* inside, int* grid) {
  std::uint32_t state = start_state;  // a local: the grid might alias the caller's
  const WideJumps& jumps = wide_jumps();
  const WideAxis x = wide_axis(jumps.axis[0], 1, 1), y = wide_axis(jumps.axis[1], kGridSide, 3),
                 z = wide_axis(jumps.axis[2], kPlaneCells, 9);
  const __m512i stay = _mm512_set1_epi32(static_cast<int>(axis_thresholds().stay));
  const __m512i back = _mm512_set1_epi32(static_cast<int>(axis_thresholds().back));
  const __m512i one = _mm512_set1_epi32(1), centre = _mm512_set1_epi32(13);
  const __m512i byte = _mm512_set1_epi32(0xFF);
  alignas(64) int lands[2][kLanes];  // landing cells of this group and of the one before
  long long k = 0;
  for (; k + kLanes <= particles.count; k += kLanes) {
    const __m512i start = _mm512_set1_epi32(static_cast<int>(state));
    const __m512i cell = _mm512_loadu_si512(particles.cell + k);
    WideHop hop{cell, centre};
    hop = add_hop(hop, start, x, stay, back);
    hop = add_hop(hop, start, y, stay, back);
    hop = add_hop(hop, start, z, stay, back);
    __mmask16 in;
    if (particles.neighbours != nullptr) {
      // The centre's bit is clear: a hop onto the cell itself lands there too.
      const __m512i bits = _mm512_loadu_si512(particles.neighbours + k);
      in = _mm512_test_epi32_mask(_mm512_srlv_epi32(bits, hop.code), one);
    } else {
      // Four mask bytes from each target's own byte on; only the first counts.
      const __m512i mask_bytes = _mm512_i32gather_epi32(hop.target, inside, 1);
      in = _mm512_test_epi32_mask(mask_bytes, byte);
    }
    // Lanes may land on one cell: the additions stay scalar. They are for
    // the group before, whose wide store is long done: reading lanes back
    // from a store just made waits for it.
    const int round = static_cast<int>((k / kLanes) & 1);
    _mm512_store_si512(lands[round], _mm512_mask_blend_epi32(in, cell, hop.target));
    if (k > 0) add_landed(lands[round ^ 1], grid);
    state = mulmod31(state, jumps.next);
  }
  if (k > 0) add_landed(lands[((k / kLanes) & 1) ^ 1], grid);
  start_state = state;
  return k;
}

#endif

}  // namespace

void move_particles(const ParticleList& particles, int start_state, const unsigned char* inside,
                    int* grid) {
  std::uint32_t state = static_cast<std::uint32_t>(start_state);
  long long moved = 0;
#ifdef QV_HAS_AVX512
  if (wide_vectors()) moved = move_wide(particles, state, inside, grid);
#endif
  move_scalar(particles.cell + moved, particles.count - moved, state, inside, grid);
}

}  // namespace qv

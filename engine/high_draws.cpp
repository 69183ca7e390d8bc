#include "high_draws.h"

#include <algorithm>
#include <array>

#include "avx512.h"
#include "random.h"
#include "thread_team.h"
#include "wide_vectors.h"

namespace qv {

namespace {

constexpr int kLanes = 16;  // portable form
constexpr int kRounds = 256;

// For `rounds` rounds: notes in hits[r] which of the 16 lanes hold a state of
// at least `limit`, then advances every lane by `stride`. Plain integer
// arithmetic, built for the wider vector units where the processor has them.
__attribute__((target_clones("avx2", "default"))) void mark_high_lanes(
    std::uint32_t* lane, std::uint32_t stride, std::uint32_t limit, int rounds,
    std::uint32_t* hits) {
  for (int r = 0; r < rounds; ++r) {
    std::uint32_t mask = 0;
    for (int k = 0; k < kLanes; ++k) mask |= static_cast<std::uint32_t>(lane[k] >= limit) << k;
    hits[r] = mask;
    for (int k = 0; k < kLanes; ++k) lane[k] = mulmod31(lane[k], stride);
  }
}

// Multipliers that advance a lane by 0 .. kRounds - 1 rounds of `lanes` draws.
template <int lanes>
const std::array<std::uint32_t, kRounds>& round_jumps() {
  static const std::array<std::uint32_t, kRounds> jumps = [] {
    std::array<std::uint32_t, kRounds> table{};
    for (int r = 0; r < kRounds; ++r) {
      table[static_cast<size_t>(r)] = stream_jump_multiplier(static_cast<std::uint64_t>(r) * lanes);
    }
    return table;
  }();
  return jumps;
}

// Lane k of a block holds the state of position p + k at the block's start;
// a hit r rounds later is one multiplication away from it.
template <int lanes, typename Mask>
void note_hits(const Mask* hits, long long rounds, const std::uint32_t* block_start, long long p,
               long long to, std::vector<HighDraw>& out) {
  const std::array<std::uint32_t, kRounds>& jump = round_jumps<lanes>();
  for (long long r = 0; r < rounds; ++r) {
    for (Mask m = hits[r]; m != 0; m &= m - 1) {
      const int k = __builtin_ctzll(static_cast<unsigned long long>(m));
      const long long position = p + r * lanes + k;
      if (position >= to) return;
      const std::uint32_t state = mulmod31(block_start[k], jump[static_cast<size_t>(r)]);
      out.push_back(HighDraw{position, uniform_of_state(state)});
    }
  }
}

// The states of positions from, from + 1, ... into lane[0 .. count).
// Each lane is one multiplication away from the state before `from`, so the
// lanes do not wait for each other.
void fill_lanes(int start, long long from, int count, std::uint32_t* lane) {
  const std::uint32_t* ahead = short_jump_multipliers();
  int state = start;
  skip_random(state, static_cast<std::uint64_t>(from - 1));
  for (int k = 0; k < count; ++k) {
    lane[k] = mulmod31(static_cast<std::uint32_t>(state), ahead[k + 1]);
  }
}

void scan_portable(int start, long long from, long long to, std::uint32_t limit,
                   std::vector<HighDraw>& out) {
  static const std::uint32_t stride = stream_jump_multiplier(kLanes);
  std::uint32_t lane[kLanes];
  fill_lanes(start, from, kLanes, lane);
  std::uint32_t hits[kRounds];
  for (long long p = from; p < to;) {
    const long long rounds = std::min<long long>(kRounds, (to - p + kLanes - 1) / kLanes);
    std::uint32_t block_start[kLanes];
    std::copy(lane, lane + kLanes, block_start);
    mark_high_lanes(lane, stride, limit, static_cast<int>(rounds), hits);
    note_hits<kLanes>(hits, rounds, block_start, p, to, out);
    p += rounds * kLanes;
  }
}

#ifdef QV_HAS_AVX512
constexpr int kWideLanes = 64;  // four vectors of 16: independent chains keep the units busy

// a * b mod (2^31 - 1) in each of 16 lanes; `b` holds the multiplier in
// the low half of every 64-bit element. The first fold, (p & M) + (p >> 31),
// leaves r < 2 (2^31 - 1), which fits 32 bits; r mod (2^31 - 1) is then r or
// r - (2^31 - 1), whichever is smaller as unsigned: the same value as
// mulmod31's second fold and last step.
QV_AVX512 inline __m512i mulmod31_16(__m512i a, __m512i b) {
  const __m512i mask = _mm512_set1_epi64(kRandomModulus);
  const __m512i even = _mm512_mul_epu32(a, b);
  const __m512i odd = _mm512_mul_epu32(_mm512_srli_epi64(a, 32), b);
  const __m512i even_fold = _mm512_add_epi64(_mm512_and_si512(even, mask), _mm512_srli_epi64(even, 31));
  const __m512i odd_fold = _mm512_add_epi64(_mm512_and_si512(odd, mask), _mm512_srli_epi64(odd, 31));
  const __m512i r = _mm512_or_si512(even_fold, _mm512_slli_epi64(odd_fold, 32));
  return _mm512_min_epu32(r, _mm512_sub_epi32(r, _mm512_set1_epi32(kRandomModulus)));
}

QV_AVX512 void scan_wide(int start, long long from, long long to,
                                                  std::uint32_t limit, std::vector<HighDraw>& out) {
  static const std::uint32_t stride_value = stream_jump_multiplier(kWideLanes);
  alignas(64) std::uint32_t lane[kWideLanes];
  fill_lanes(start, from, kWideLanes, lane);
  __m512i v0 = _mm512_load_si512(lane), v1 = _mm512_load_si512(lane + 16),
          v2 = _mm512_load_si512(lane + 32), v3 = _mm512_load_si512(lane + 48);
  const __m512i stride = _mm512_set1_epi64(stride_value);
  const __m512i bound = _mm512_set1_epi32(static_cast<int>(limit));
  std::uint64_t hits[kRounds];
  for (long long p = from; p < to;) {
    const long long rounds = std::min<long long>(kRounds, (to - p + kWideLanes - 1) / kWideLanes);
    alignas(64) std::uint32_t block_start[kWideLanes];
    _mm512_store_si512(block_start, v0);
    _mm512_store_si512(block_start + 16, v1);
    _mm512_store_si512(block_start + 32, v2);
    _mm512_store_si512(block_start + 48, v3);
    for (long long r = 0; r < rounds; ++r) {
      hits[r] = static_cast<std::uint64_t>(_mm512_cmpge_epu32_mask(v0, bound)) |
                static_cast<std::uint64_t>(_mm512_cmpge_epu32_mask(v1, bound)) << 16 |
                static_cast<std::uint64_t>(_mm512_cmpge_epu32_mask(v2, bound)) << 32 |
                static_cast<std::uint64_t>(_mm512_cmpge_epu32_mask(v3, bound)) << 48;
      v0 = mulmod31_16(v0, stride);
      v1 = mulmod31_16(v1, stride);
      v2 = mulmod31_16(v2, stride);
      v3 = mulmod31_16(v3, stride);
    }
    note_hits<kWideLanes>(hits, rounds, block_start, p, to, out);
    p += rounds * kWideLanes;
  }
}
#endif

}  // namespace

void scan_high_draws(int start, long long from, long long to, std::uint32_t limit,
                     std::vector<HighDraw>& out) {
  if (from >= to) return;
#ifdef QV_HAS_AVX512
  if (wide_vectors()) {
    scan_wide(start, from, to, limit, out);
    return;
  }
#endif
  scan_portable(start, from, to, limit, out);
}

void HighDraws::restart(int start, std::uint32_t limit, int threads) {
  start_ = start;
  limit_ = limit;
  threads_ = threads;
  generated_ = 0;
  found_.clear();
  next_ = 0;
}

void HighDraws::reserve_until(long long last) {
  last = std::min(last, kMaxAhead);
  if (generated_ < last) extend(last - generated_);
}

const HighDraw* HighDraws::next_after(long long after, long long last) {
  if (generated_ < after) {
    // Nothing before `after` is asked for again: skip ahead instead of
    // scanning draws that no cell could be changed by, which may be very many.
    found_.clear();
    next_ = 0;
    generated_ = after;
  }
  while (generated_ < last) extend(std::max<long long>(last - generated_, kTopUp));
  while (next_ < found_.size() && found_[next_].position <= after) ++next_;
  return next_ < found_.size() && found_[next_].position <= last ? &found_[next_] : nullptr;
}

void HighDraws::extend(long long count) {
  const long long begin = generated_ + 1;
  const int parts = count >= kParallelScan ? threads_ : 1;
  // One list per thread, each on cache lines of its own.
  found_per_part_.resize(static_cast<size_t>(std::max(parts, 1)));
  for (Found& f : found_per_part_) f.list.clear();
  auto scan_part = [&](int part) {
    const long long from = begin + count * part / parts;
    const long long to = begin + count * (part + 1) / parts;  // exclusive
    scan_high_draws(start_, from, to, limit_, found_per_part_[static_cast<size_t>(part)].list);
  };
  run_team(parts, scan_part);
  for (const Found& f : found_per_part_) found_.insert(found_.end(), f.list.begin(), f.list.end());
  generated_ += count;
}

}  // namespace qv

// Finding the rare large uniforms of the random stream ahead of the draws:
// a sweep that knows which uniforms could change a cell checks only those
// places instead of drawing every uniform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv {

struct HighDraw {
  long long position;  // counted from 1 after the start state
  float uniform;
};

// Appends, in order, every position in [from, to) after `start` whose
// stream state is at least `limit`.
void scan_high_draws(int start, long long from, long long to, std::uint32_t limit,
                     std::vector<HighDraw>& out);

// The positions after a start state where the stream draws a state of at
// least `limit`, found block by block as they are asked for.
class HighDraws {
 public:
  // Starts over from a new stream state; the lists keep their memory.
  void restart(int start, std::uint32_t limit, int threads);

  // Scans ahead at once (in parallel when long), at most kMaxAhead draws.
  void reserve_until(long long last);

  // The first noted draw at a position in (after, last], or nullptr.
  // `after` must not decrease from one call to the next.
  const HighDraw* next_after(long long after, long long last);

 private:
  static constexpr long long kTopUp = 4096;            // smallest extension
  static constexpr long long kMaxAhead = 1 << 24;      // longest scan ahead
  static constexpr long long kParallelScan = 1 << 16;  // smallest scan worth threads

  void extend(long long count);

  int start_ = 0;
  std::uint32_t limit_ = 0;
  int threads_ = 1;
  long long generated_ = 0;
  std::vector<HighDraw> found_;
  std::size_t next_ = 0;
  struct alignas(64) Found {
    std::vector<HighDraw> list;
  };
  std::vector<Found> found_per_part_;
};

}  // namespace qv

// The scan for large uniforms against drawing every uniform, in both its
// wide vector and its portable form.
#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"
#include "fast/high_draws.h"
#include "fast/wide_vectors.h"

namespace qv::test {
namespace {

std::vector<HighDraw> drawn_one_by_one(int start, long long from, long long to, std::uint32_t limit) {
  std::vector<HighDraw> found;
  int seed = start;
  skip_random(seed, static_cast<std::uint64_t>(from - 1));
  for (long long position = from; position < to; ++position) {
    const float u = uniform_random(seed);
    if (static_cast<std::uint32_t>(seed) >= limit) found.push_back(HighDraw{position, u});
  }
  return found;
}

class HighDrawsTest : public ::testing::TestWithParam<bool> {
 protected:
  void TearDown() override { use_wide_vectors(true); }
};

TEST_P(HighDrawsTest, FindsExactlyTheDrawsAtOrAboveTheLimit) {
  use_wide_vectors(GetParam());
  struct Case {
    int start;
    long long from, to;
    std::uint32_t limit;
  };
  // Ranges shorter than one vector, not a multiple of the lane counts,
  // longer than one block of rounds; a rare and a frequent limit.
  const Case cases[] = {
      {kRunSeed, 1, 2, 1u << 30},          {kRunSeed, 1, 40000, 2126008812u},
      {12345, 17, 1000, 2126008812u},      {987654321, 5, 70, 1u << 30},
      {2147483646, 100, 100 + 64 * 256 + 31, 1u << 30}, {1, 1, 3000, 2147483000u},
  };
  for (const Case& c : cases) {
    std::vector<HighDraw> found;
    scan_high_draws(c.start, c.from, c.to, c.limit, found);
    const std::vector<HighDraw> expected = drawn_one_by_one(c.start, c.from, c.to, c.limit);
    ASSERT_EQ(found.size(), expected.size()) << c.start << " " << c.from;
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].position, expected[i].position);
      EXPECT_EQ(found[i].uniform, expected[i].uniform);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(WideAndPortable, HighDrawsTest, ::testing::Bool());

}  // namespace
}  // namespace qv::test

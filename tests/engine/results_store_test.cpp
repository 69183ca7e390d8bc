/*
 * Tests the results store. Readers on empty lists return −1 and zero their outputs. Appends keep
 * order and readers index records from 0, with n ≤ 0 giving the head. Out-of-range slices are
 * ignored and free_results empties every list. Slice extents start their maxima at zero while map
 * extents start at the head record. The any_ tests look at counts, not record presence.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine_fixture.h"
#include "run/results_store.h"

namespace qv::test {
namespace {

class ResultsStoreTest : public EngineTest {};

TEST_F(ResultsStoreTest, EmptyListsAnswerWithZeros) {
  float t = 1, v = 1;
  // On an empty list, the reader returns −1 and zeroes both outputs instead of leaving the
  // callers' 1s.
  EXPECT_EQ(get_ca_slice_point(t, v, 0, 1), -1);
  EXPECT_EQ(t, 0.0f);
  EXPECT_EQ(v, 0.0f);
  int x = 1, y = 1;
  EXPECT_EQ(get_map_cell(x, y, v, 2, 1), -1);
  EXPECT_EQ(x + y, 0);
  for (int s = 0; s <= 71; ++s) EXPECT_EQ(series_length(s), 0);
  EXPECT_EQ(any_secretion(), 0);
  float untouched[1] = {7};
  copy_slice_series(untouched, untouched, 0);
  EXPECT_EQ(untouched[0], 7.0f);
}

TEST_F(ResultsStoreTest, AppendsKeepOrderAndReadersCountFromZero) {
  for (int i = 1; i <= 3; ++i) {
    float t = static_cast<float>(i), v = 10.0f * i;
    int slice = 2;
    append_b2_bound_slice(t, v, slice);
  }
  float t = 0, v = 0;
  // Index 2 is the third record appended (v = 30), and index 3 is past the end.
  EXPECT_EQ(get_b2_bound_point(t, v, 2, 2), 1);
  EXPECT_EQ(v, 30.0f);
  EXPECT_EQ(get_b2_bound_point(t, v, -5, 2), 1);  // n <= 0 gives the head
  EXPECT_EQ(v, 10.0f);
  EXPECT_EQ(get_b2_bound_point(t, v, 3, 2), -1);
  // The b2-bound series for slice 2 is numbered 36 + 1.
  EXPECT_EQ(series_length(36 + 1), 3);  // b2 bound, slice 2
  EXPECT_EQ(get_ca_slice_point(t, v, 0, 2), -1);

  for (int bad : {0, 10}) {
    int slice = bad;
    append_ca_slice(t, v, slice);
  }
  // Slices 0 and 10 are rejected: series 0 to 8 stay empty.
  for (int s = 0; s < 9; ++s) EXPECT_EQ(series_length(s), 0);

  // After freeing, the next append starts a new list, and its first record is again index 0.
  free_results();
  EXPECT_EQ(series_length(37), 0);
  t = 5, v = 6;
  int slice = 2;
  append_b2_bound_slice(t, v, slice);
  EXPECT_EQ(get_b2_bound_point(t, v, 0, 2), 1);
  EXPECT_EQ(v, 6.0f);
}

TEST_F(ResultsStoreTest, ExtentsKeepTiesAndStartMaximaAtZero) {
  float t = 2.0f, v = -3.0f;
  int slice = 1;
  append_ca_slice(t, v, slice);
  float max_t = -1, max_v = -1, min_t = -1, min_v = -1;
  slice_series_extents(max_t, max_v, min_t, min_v, 0);
  EXPECT_EQ(max_t, 2.0f);
  // The maximum starts at 0, so a series of only −3 reports 0, while the minimum takes the data.
  // With one record, both times are that record's 2.
  EXPECT_EQ(max_v, 0.0f);
  EXPECT_EQ(min_t, 2.0f);
  EXPECT_EQ(min_v, -3.0f);

  // A map: extents start at the head record.
  const int cells[][2] = {{0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}};
  for (const auto& c : cells) {
    int x = c[0], y = c[1], col = 0, row = 0, map = 4;
    // Values run 6 at x = −1 down to 4 at x = 1, so each extreme is a single cell.
    float value = 5.0f - x;
    append_map_cell(x, y, value, col, row, map);
  }
  int max_x, max_y, min_x, min_y;
  float max_value, min_value;
  map_extents(max_x, max_y, max_value, min_x, min_y, min_value, 48);
  EXPECT_EQ(max_x, 1);
  EXPECT_EQ(max_y, 1);
  EXPECT_EQ(min_x, -1);
  EXPECT_EQ(min_y, -1);
  EXPECT_EQ(max_value, 6.0f);
  EXPECT_EQ(min_value, 4.0f);
  int x, y;
  // Record 4 is the last cell appended, (0, 1), in append order.
  EXPECT_EQ(get_map_cell(x, y, max_value, 4, 4), 1);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 1);
}

TEST_F(ResultsStoreTest, SecretionCountsAndAnyTests) {
  for (int count : {0, 0, 3}) {
    float t = 1.5f;
    int c = count;
    append_secretion(t, c);
    int zero = 0;
    append_secretion_total(t, zero);
  }
  // Counts 0, 0, 3 make any_secretion 1; all-zero totals make any_secretion_total 0 though records
  // exist.
  EXPECT_EQ(any_secretion(), 1);
  EXPECT_EQ(any_secretion_total(), 0);
  std::vector<float> times(3), counts(3);
  copy_secretion(times.data(), counts.data());
  EXPECT_EQ(counts[2], 3.0f);
  float max_t, min_t;
  int max_c = -1, min_c = -1;
  secretion_total_extents(max_t, max_c, min_t, min_c);
  EXPECT_EQ(max_c, 0);
  EXPECT_EQ(min_c, 0);
}

}  // namespace
}  // namespace qv::test

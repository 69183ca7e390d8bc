/*
 * Checks the text tables dat_table builds from copied results. Each table has a header naming the
 * result, a column line, a row of asterisks and one row per sample. The fixture gives slices 1, 3
 * and 4 depth ranges, which series headers print in nm. The cases cover series, maps, fusions per
 * step and accumulated fusions, a map time kept from the run, and very large values.
 */
#include <string>

#include "dat_table.h"
#include "store_filling.h"

namespace qv::test {
namespace {

std::string blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }
std::string stars(int n) { return std::string(static_cast<size_t>(n), '*'); }

class DatTableTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // Depths are set before any result is added, so slice 3 prints as 40.0nm to 60.0nm.
    set_slice_depths(1, 0, 20);
    set_slice_depths(3, 40, 60);
    set_slice_depths(4, 60, 80);
  }
};

struct TableCase {
  const char* name;
  int code;
  std::string expected;
};

TEST_F(DatTableTest, EachKindGivesItsHeaderAndRows) {
  add_series(3, {{0.5f, 0.1f}, {1.0f, 12.3456f}, {1.5f, 0.0f}});
  // Code 40 is bound buffer 2 of slice 4. Its header has the shorter [C] column name and 23
  // asterisks.
  add_series(40, {{2.0f, 250.5f}});
  // The cells mix one- and two-digit coordinates to show the leading blank that non-negative
  // numbers get.
  add_map(2, {{5, -2, 0.25f}, {-12, 0, 1.5f}, {0, 10, 3.0f}});
  // Fusions per step of 0, 3 and 1 give running totals of 0, 3 and 4 in the accumulated table.
  add_secretion({{0.25f, 0}, {0.5f, 3}, {0.75f, 1}});
  // Map 2 takes the second run time, 2.5 ms, which appears in its header.
  start_run_with_map_times({1.0f, 2.5f});

  const TableCase cases[] = {
      {"calcium series of slice 3", 3,
       "Calcium concentration from\n"
       "40.0nm to 60.0nm\n"
       "t (ms)       [Ca] (microM)\n" + stars(25) + "\n"
       "0.500" + blanks(6) + "0.100\n"
       "1.000" + blanks(6) + "12.346\n"
       "1.500" + blanks(6) + "0.000\n"},
      {"bound buffer 2 of slice 4: [C] and 23 asterisks", 40,
       "Bound buffer2 concentration from\n"
       "60.0nm to 80.0nm\n"
       "t (ms)       [C] (microM)\n" + stars(23) + "\n"
       "2.000" + blanks(6) + "250.500\n"},
      {"empty free buffer 1 series of slice 1: header only", 10,
       "Free buffer1 concentration from\n"
       "0.0nm to 20.0nm\n"
       "t (ms)       [B] (microM)\n" + stars(25) + "\n"},
      {"map 2: coordinates with and without the leading blank", 47,
       "2-D calcium map\n"
       "at time  2.500ms\n"
       "x     y      [Ca] (microM)\n" + stars(25) + "\n"
       " 5" + blanks(4) + "-2" + blanks(9) + "0.250\n"
       "-12" + blanks(4) + " 0" + blanks(9) + "1.500\n"
       " 0" + blanks(4) + " 10" + blanks(9) + "3.000\n"},
      {"fusions per step: counts as integers", 71,
       "Secretory events\n"
       "t(ms)            S.E\n" + stars(25) + "\n"
       "0.250" + blanks(16) + "0\n"
       "0.500" + blanks(16) + "3\n"
       "0.750" + blanks(16) + "1\n"},
      {"accumulated fusions", 72,
       "Secretory events\n"
       "t(ms)          A.S.E\n" + stars(25) + "\n"
       "0.250" + blanks(16) + "0\n"
       "0.500" + blanks(16) + "3\n"
       "0.750" + blanks(16) + "4\n"},
  };
  for (const TableCase& c : cases) {
    EXPECT_EQ(c.expected, dat_table(copy_result(c.code))) << c.name;
  }
}

TEST_F(DatTableTest, MapHeaderKeepsTheTimeOfTheRunAfterTheOutputsChange) {
  add_map(1, {{0, 0, 1.0f}});
  start_run_with_map_times({2.5f});
  // The outputs dialog applies new map times after the run.
  const float later[] = {7.0f};
  // New map times pushed after the run must leave the header of the run's map unchanged.
  set_outputs(1, 9, 1, later);
  EXPECT_NE(dat_table(copy_result(46)).find("at time  2.500ms\n"), std::string::npos);
}

TEST_F(DatTableTest, LargeValuesAreWrittenWhole) {
  // 2^70 needs 29 characters with "%.3f".
  add_series(1, {{1.0f, 1180591620717411303424.0f}});
  EXPECT_NE(dat_table(copy_result(1)).find("1.000" + blanks(6) + "1180591620717411303424.000\n"),
            std::string::npos);
}

}  // namespace
}  // namespace qv::test

// One real run of the smallest sample file, read back as the result windows
// read it.
#include <sstream>
#include <string>

#include "dat_table.h"
#include "number_text.h"
#include "open_parameter_file.h"
#include "result_listing.h"
#include "run/engine_reset.h"
#include "run/run_driver.h"
#include "store_filling.h"

namespace qv::test {
namespace {

class TinyRunTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite: it loads the tiny example, keeps its map times and runs the
  // simulation. Every test of the suite then reads the same store.
  static void SetUpTestSuite() {
    std::string errors;
    // A failed load stops the suite's setup and reports the parser's errors.
    ASSERT_TRUE(open_parameter_file(std::string(QV_EXAMPLES_DIR) + "/tiny.xml", errors)) << errors;
    remember_run_map_times();
    run_simulation();
  }
  // Resetting the engine leaves an empty store for whatever suite runs next.
  static void TearDownTestSuite() { reset_engine(); }
};

// Splits the text on newlines, and a last line without a newline is still kept.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(TinyRunTest, ListsItsSlicesBuffersMapsAndSecretion) {
  const ResultListing listing = list_results();
  EXPECT_EQ((std::vector<int>{1, 2, 3}), listing.calcium);
  EXPECT_EQ(12u, listing.buffers.size());  // 4 buffer states of 3 slices
  EXPECT_EQ((std::vector<int>{46, 47}), listing.maps);
  EXPECT_EQ((std::vector<int>{71, 72}), listing.secretion);
  EXPECT_EQ(ResultListing::Plot::Enable, listing.secretionPlot);  // 3 fusions
}

TEST_F(TinyRunTest, EverySeriesRowHoldsTheStoresValues) {
  using Reader = int (*)(float&, float&, int, int);
  const Reader readers[] = {get_ca_slice_point, get_b1_free_point, get_b1_bound_point,
                            get_b2_free_point, get_b2_bound_point};
  // Codes 1..45 are five kinds of series of 9 slices each. (code-1)/9 picks the reader and
  // (code-1)%9+1 the slice. For example, code 20 gives reader 2 (b1 bound) and slice 2.
  for (int code = 1; code <= 45; ++code) {
    const int n = series_length(code - 1);
    const std::vector<std::string> lines = lines_of(dat_table(copy_result(code)));
    // Each table has four heading lines before its n data rows.
    ASSERT_EQ(static_cast<size_t>(4 + n), lines.size()) << "code " << code;
    for (int i = 0; i < n; ++i) {
      float time = 0;
      float value = 0;
      readers[(code - 1) / 9](time, value, i, (code - 1) % 9 + 1);
      // Each row holds time and value to three decimals, separated by six spaces, as number_text
      // formats them.
      const std::string expected = number_text("%.3f      %.3f", static_cast<double>(time),
                                               static_cast<double>(value));
      ASSERT_EQ(expected, lines[static_cast<size_t>(4 + i)]) << "code " << code << " row " << i;
    }
  }
}

TEST_F(TinyRunTest, MapsAreHeadedWithTheFilesMapTimes) {
  EXPECT_EQ("at time  1.000ms", lines_of(dat_table(copy_result(46)))[1]);
  EXPECT_EQ("at time  2.000ms", lines_of(dat_table(copy_result(47)))[1]);
}

}  // namespace
}  // namespace qv::test

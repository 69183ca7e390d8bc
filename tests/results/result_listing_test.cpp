/*
 * Checks how list_results sorts the store's entries into calcium, buffer, map and secretion code
 * lists, and whether it enables, disables or keeps the secretion plot. Each test fills the store
 * through the StoreTest helpers, then reads the listing and, for some codes, result_label.
 */
#include "result_codes.h"
#include "result_listing.h"
#include "store_filling.h"

namespace qv::test {
namespace {

using Plot = ResultListing::Plot;
using Codes = std::vector<int>;

class ResultListingTest : public StoreTest {
 protected:
  // Two points, the fewest a series needs to be listed.
  static void add_two_points(int code) { add_series(code, {{0.5f, 1.0f}, {1.0f, 2.0f}}); }
};

TEST_F(ResultListingTest, EmptyStoreListsNothing) {
  const ResultListing listing = list_results();
  EXPECT_TRUE(listing.calcium.empty());
  EXPECT_TRUE(listing.buffers.empty());
  EXPECT_TRUE(listing.maps.empty());
  EXPECT_TRUE(listing.secretion.empty());
  EXPECT_EQ(Plot::Keep, listing.secretionPlot);
}

TEST_F(ResultListingTest, WithoutBuffersOnlyCalciumSeriesAreListed) {
  for (int code = 1; code <= 9; ++code) add_two_points(code);
  const ResultListing listing = list_results();
  EXPECT_EQ((Codes{1, 2, 3, 4, 5, 6, 7, 8, 9}), listing.calcium);
  EXPECT_TRUE(listing.buffers.empty());
}

TEST_F(ResultListingTest, BuffersOfNineSlicesGiveThirtySixEntriesInQuantityOrder) {
  for (int code = 1; code <= 45; ++code) add_two_points(code);
  const ResultListing listing = list_results();
  Codes expected;
  // Buffer codes run from 10 to 45: 36 entries, from free B1 in slice 1 to bound B2 in slice 9.
  for (int code = 10; code <= 45; ++code) expected.push_back(code);
  EXPECT_EQ(expected, listing.buffers);
  EXPECT_EQ("[B1] (free) in Slice 1", result_label(listing.buffers.front()));
  EXPECT_EQ("[B2] (bound) in Slice 9", result_label(listing.buffers.back()));
}

TEST_F(ResultListingTest, SeriesNeedTwoPointsAndMapsThreeCells) {
  add_series(1, {{0.5f, 1.0f}});  // one point: not listed
  add_two_points(2);
  add_map(1, {{0, 0, 1}, {1, 0, 1}});  // map 1 missing (two cells only)
  add_map(3, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}});
  add_map(25, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}});
  const ResultListing listing = list_results();
  EXPECT_EQ((Codes{2}), listing.calcium);
  // Map n is listed as code 45 + n: map 3 gives 48 and map 25 gives 70.
  EXPECT_EQ((Codes{48, 70}), listing.maps);
  EXPECT_EQ("Calcium Map 3", result_label(48));
}

TEST_F(ResultListingTest, SecretionPlotOnlyWhenSomeStepHadAFusion) {
  struct Case {
    const char* name;
    std::vector<Point> points;
    Codes listed;
    Plot plot;
  };
  // The second value of each point is that step's fusion count. Two zero steps disable the plot,
  // and one nonzero step enables it. A single step lists nothing and keeps the plot as it was.
  const Case cases[] = {
      {"no fusion", {{0.5f, 0}, {1.0f, 0}}, {71, 72}, Plot::Disable},
      {"a fusion", {{0.5f, 0}, {1.0f, 2}}, {71, 72}, Plot::Enable},
      {"one step only", {{0.5f, 1}}, {}, Plot::Keep},
  };
  for (const Case& c : cases) {
    // Empties the store so that one case's points do not reach the next.
    free_results();
    add_secretion(c.points);
    const ResultListing listing = list_results();
    EXPECT_EQ(c.listed, listing.secretion) << c.name;
    EXPECT_EQ(c.plot, listing.secretionPlot) << c.name;
  }
}

}  // namespace
}  // namespace qv::test

/*
 * Checks compute_statistics on small samples against hand-worked figures, and checks the texts
 * statistics_texts builds from results copied out of a filled store. compute wraps the pointer-out
 * interface into one Figures value. ExpectFigure compares a single figure, and a NaN expectation
 * demands a NaN result. The text tests start from an engine that StoreTest resets. Each fills a
 * map or the secretion series, copies result 46 or 71, and compares the formatted fields.
 */
#include <cmath>
#include <vector>

#include "statistics.h"
#include "store_filling.h"

namespace qv::test {
namespace {

struct Figures {
  float mean, variance, sd, skewness, kurtosis;
};

Figures compute(const std::vector<float>& x) {
  Figures f{};
  compute_statistics(static_cast<int>(x.size()), x.data(), &f.mean, &f.variance, &f.sd,
                     &f.skewness, &f.kurtosis);
  return f;
}

// NaN stands for "not a number expected".
void ExpectFigure(float expected, float actual, const char* what, const char* sample) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << what << " of " << sample << ": " << actual;
  } else {
    // The tolerance is an absolute 1e-5, which is tight enough to tell the n-1 variance from the
    // population one.
    EXPECT_NEAR(expected, actual, 1e-5) << what << " of " << sample;
  }
}

TEST(StatisticsTest, SamplesGiveTheirFigures) {
  const float nan = std::nanf("");
  struct Case {
    const char* name;
    std::vector<float> sample;
    Figures expected;
  };
  // Worked example for 0 0 0 4: the mean is 1 and the deviations are -1, -1, -1, 3. Their squares
  // sum to 12, and 12 / (n-1) = 4 is the variance. Skewness uses population moments: m3 = 24/4 = 6
  // and m2 = 3, so 6 / 3^1.5 = 1.1547. Kurtosis is m4 / m2^2 = 21/9 = 2.333, which is plain
  // kurtosis, not excess.
  const Case cases[] = {
      {"1 2 3 4", {1, 2, 3, 4}, {2.5f, 5.0f / 3.0f, std::sqrt(5.0f / 3.0f), 0.0f, 1.64f}},
      {"all equal", {2, 2, 2, 2}, {2.0f, 0.0f, 0.0f, nan, nan}},
      {"one value", {7}, {7.0f, nan, nan, nan, nan}},
      {"skewed", {0, 0, 0, 4}, {1.0f, 4.0f, 2.0f, 1.1547005f, 2.3333333f}},
  };
  for (const Case& c : cases) {
    const Figures f = compute(c.sample);
    ExpectFigure(c.expected.mean, f.mean, "mean", c.name);
    ExpectFigure(c.expected.variance, f.variance, "variance", c.name);
    ExpectFigure(c.expected.sd, f.sd, "standard deviation", c.name);
    ExpectFigure(c.expected.skewness, f.skewness, "skewness", c.name);
    ExpectFigure(c.expected.kurtosis, f.kurtosis, "kurtosis", c.name);
  }
}

class StatisticsTextsTest : public StoreTest {};

TEST_F(StatisticsTextsTest, MapValuesAreShownWithSixDecimals) {
  // The cells hold 3, 1, 4 and 2, the same sample as 1 2 3 4 in another order. So the texts are
  // those figures printed to six decimals.
  add_map(1, {{-1, 0, 3}, {0, 0, 1}, {1, 0, 4}, {0, 1, 2}});
  const StatisticsTexts t = statistics_texts(copy_result(46));
  EXPECT_EQ("4", t.count);
  EXPECT_EQ("4.000000", t.max);
  EXPECT_EQ("1.000000", t.min);
  EXPECT_EQ("2.500000", t.mean);
  EXPECT_EQ("1.666667", t.variance);
  EXPECT_EQ("1.290994", t.standardDeviation);
  EXPECT_EQ("0.000000", t.skewness);
  EXPECT_EQ("1.640000", t.kurtosis);
}

TEST_F(StatisticsTextsTest, SecretionShowsCountsNotTimes) {
  // The counts are 0, 3, 0 and 1, which gives max 3, min 0 and mean 4/4 = 1. The times 0.5 to 2.0
  // must not be taken as values.
  add_secretion({{0.5f, 0}, {1.0f, 3}, {1.5f, 0}, {2.0f, 1}});
  const StatisticsTexts t = statistics_texts(copy_result(71));
  EXPECT_EQ("4", t.count);
  EXPECT_EQ("3.000000", t.max);
  EXPECT_EQ("0.000000", t.min);
  EXPECT_EQ("1.000000", t.mean);
}

TEST_F(StatisticsTextsTest, NoFusionGivesNotANumberForTheShapeFigures) {
  // All counts are zero, so the spread is zero and the shape figures come out NaN, as with the
  // all-equal sample.
  add_secretion({{0.5f, 0}, {1.0f, 0}});
  const StatisticsTexts t = statistics_texts(copy_result(71));
  EXPECT_EQ("0.000000", t.variance);
  EXPECT_NE(std::string::npos, t.skewness.find("nan"));
  EXPECT_NE(std::string::npos, t.kurtosis.find("nan"));
}

TEST_F(StatisticsTextsTest, LargeValuesAreWrittenWhole) {
  // 2^70: 29 characters with "%f", more than a 20-character buffer holds.
  add_map(1, {{0, 0, 1180591620717411303424.0f}, {1, 0, 0.0f}});
  EXPECT_EQ("1180591620717411303424.000000", statistics_texts(copy_result(46)).max);
}

}  // namespace
}  // namespace qv::test

// The texts the parameter dialogs write for the values they are given: the
// box's own format when it shows the value exactly, else the shortest text
// that reads back as the same float.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "dialogs/dialog_numbers.h"

namespace {

struct KeepCase {
  float value;
  int decimals;
  const char* text;
};

TEST(DialogNumbersTest, WrittenValuesReadBackAsTheSameFloat) {
  const KeepCase cases[] = {
      // The format shows the value exactly: it is kept.
      {0.1f, 2, "0.10"},
      {0.02f, 2, "0.02"},
      {3.0f, 3, "3.000"},
      {0.2f, 6, "0.200000"},
      {1e8f, 6, "100000000.000000"},
      {0.0f, 3, "0.000"},
      {-1.5f, 2, "-1.50"},
      // The format would change it: the shortest text that keeps it.
      {0.015f, 2, "0.015"},
      {0.105f, 2, "0.105"},
      {0.0004f, 3, "0.0004"},
      {2.9996f, 3, "2.9996"},
      {1.2345f, 3, "1.2345"},
      {1e-7f, 6, "1e-07"},
      {1.23456789e-5f, 6, "1.2345679e-05"},
      {0.1f + 1e-8f, 2, "0.10000001"},
  };
  for (const KeepCase& c : cases) {
    const wxString text = qv::FormatKeepingValue(c.value, c.decimals);
    EXPECT_EQ(c.text, text.utf8_string()) << c.value << " with " << c.decimals;
    EXPECT_EQ(c.value, qv::LeadingFloat(text)) << text;
  }
}

TEST(DialogNumbersTest, ValuesThatAreNoNumbersKeepTheFormat) {
  EXPECT_EQ("inf", qv::FormatKeepingValue(std::numeric_limits<float>::infinity(), 2));
  const wxString nan = qv::FormatKeepingValue(std::nanf(""), 3);
  EXPECT_TRUE(std::isnan(qv::LeadingFloat(nan))) << nan;
}

}  // namespace

/*
 * Opens the statistics window of a map through the output-data dialog. It checks the text of the
 * window's eight fields and that only variance is editable. It also checks that closing discards
 * typed-over text. The window is found through the g_statisticsWindowOpen registry by its result
 * code, and a close click is sent straight to its event handler.
 */
#include <wx/textctrl.h>

#include "result_windows_fixture.h"
#include "statistics_data.h"

namespace qv::test {
namespace {

class StatisticsWindowTest : public ResultWindowsTest {};

TEST_F(StatisticsWindowTest, ShowsTheFiguresOfAMapAndOnlyVarianceCanBeTyped) {
  add_map(2, {{-1, 0, 3}, {0, 0, 1}, {1, 0, 4}, {0, 1, 2}});
  MyDialog4* dialog = OpenOutputData();
  Press(dialog, MyDialog4::kMapPage, 0, 2);
  // Map 2 is result code 47. The registry hands back the window that owns that code, and the cast
  // yields null if there is none.
  auto* window = dynamic_cast<statistics_data*>(g_statisticsWindowOpen.Owner(47));
  ASSERT_NE(nullptr, window);
  EXPECT_TRUE(window->IsShown());
  EXPECT_EQ("Calcium Map 2", window->GetTitle());

  struct Row {
    statistics_data::Field field;
    const char* text;
    bool editable;
  };
  const Row rows[] = {
      {statistics_data::kCount, "4", false},
      {statistics_data::kMax, "4.000000", false},
      {statistics_data::kMin, "1.000000", false},
      {statistics_data::kMean, "2.500000", false},
      {statistics_data::kVariance, "1.666667", true},
      {statistics_data::kSkewness, "0.000000", false},
      {statistics_data::kStandardDeviation, "1.290994", false},
      {statistics_data::kKurtosis, "1.640000", false},
  };
  for (const Row& row : rows) {
    wxTextCtrl* field = window->GetField(row.field);
    EXPECT_EQ(row.text, field->GetValue()) << row.text;
    EXPECT_EQ(row.editable, field->IsEditable()) << row.text;
  }

  // Typed-over text goes with the window; the next one shows the figure.
  window->GetField(statistics_data::kVariance)->ChangeValue("typed");
  // The close button's event is processed directly, so its handler runs without a real mouse
  // click.
  wxCommandEvent click(wxEVT_BUTTON, ID_STATISTICS_CLOSE);
  click.SetEventObject(window);
  window->ProcessWindowEvent(click);
  EXPECT_FALSE(window->IsShown());
  // Closing also clears the registry flag for code 47. The next press then opens the window anew
  // and refills the variance field from the figures.
  EXPECT_FALSE(g_statisticsWindowOpen[47]);
  Press(dialog, MyDialog4::kMapPage, 0, 2);
  auto* again = dynamic_cast<statistics_data*>(g_statisticsWindowOpen.Owner(47));
  ASSERT_NE(nullptr, again);
  EXPECT_EQ("1.666667", again->GetField(statistics_data::kVariance)->GetValue());
}

}  // namespace
}  // namespace qv::test

/*
 * Drives the Outputs Selection dialog through the DialogTest fixture: text is typed into its time
 * and slice boxes and buttons are clicked. Each step is then checked either against the advice box
 * registered with Dialogs() or against what Apply pushes to the engine, read back through
 * get_nslice, get_nmaps, get_tmap and get_ibuf. The tests cover the validation messages, the
 * 25-entry limit of the time list, filling from engine state, Cancel returning to the last applied
 * state, and the wrap-around of the spin buttons.
 */
#include <wx/listbox.h>

#include "dialog_fixture.h"
#include "dialogs/dialog_numbers.h"

using namespace qv;
using qv::test::Dialogs;

namespace {

// Every expected message box for this dialog carries this caption.
constexpr char kCaption[] = "Outputs Selection";
// These texts are compared whole with what the dialog shows, so spacing, spelling and the trailing
// space and newline must match it exactly.
constexpr char kTimeHigh[] = "Time at wich the calcium map is obtained (in ms) can't be superior to 999.999 value \n";
constexpr char kTimeLow[] = "Time at wich the calcium map is obtained (in ms) must be a positive value \n";
constexpr char kSlicesVoid[] = "Number of slices at which the averaged [Ca2+]  input box can't be void \n";
constexpr char kSlicesHigh[] = "Number of slices at which the averaged [Ca2+]  can't be superior to 9 value \n";
constexpr char kSlicesLow[] = "Number of slices at which the averaged [Ca2+]  must be a positive value \n";

// Times are added one by one with "Add >>", then the slices typed and Apply.
struct OutputsCase {
  std::vector<const char*> times;
  const char* slices;
  // An empty advice means every step passes and Apply is expected to return 1.
  std::vector<std::string> advice;  // of the first refused step; empty: all pass
  std::vector<float> pushed = {};   // map times read back after a pass
};

// From the rows: "1000" is accepted but "1000.001" is refused; " 12abc" reads as 12 and slices
// "3.9" as 3 (LeadingInt); "nan" gets the positive-value line and "1e999" the too-high line; the
// duplicate "5" is pushed twice.
const OutputsCase kCases[] = {
    {{"5", "1000", "2.5", "5"}, "9", {}, {5.0f, 1000.0f, 2.5f, 5.0f}},
    {{}, "0", {}, {}},
    {{" 12abc"}, "3.9", {}, {12.0f}},
    {{"1000.001"}, "1", {kTimeHigh}},
    {{"-1"}, "1", {kTimeLow}},
    {{"nan"}, "1", {kTimeLow}},
    {{"1e999"}, "1", {kTimeHigh}},
    {{}, "10", {kSlicesHigh}},
    {{}, "-1", {kSlicesLow}},
};

TEST_F(DialogTest, OutputsChecksAndReadings) {
  for (const OutputsCase& c : kCases) {
    SCOPED_TRACE(std::string(c.slices) + " " + (c.times.empty() ? "" : c.times[0]));
    outputs->Init();
    // Engine slices start at 7, so a refused Apply can be recognised by get_nslice still being 7.
    set_outputs(0, 7, 0, nullptr);
    // Radio selection 1 is later read back as get_ibuf() == 0, so the selection and the engine
    // value run in opposite directions.
    Choose(outputs->BuffersRadio(), 1);
    bool refused = false;
    for (const char* time : c.times) {
      Type(outputs->TimeText(), time);
      // The expectation is registered before the click because the message box opens during the
      // click.
      if (!c.advice.empty()) Dialogs().ExpectMessage(Advice(c.advice), kCaption);
      Click(outputs->AddButton());
      // Only rows with times can be refused here; rows that fail on slices have no times, so they
      // keep refused false and fail at Apply instead.
      refused = !c.advice.empty();
    }
    Type(outputs->SlicesText(), c.slices);
    if (refused) {
      EXPECT_EQ(0u, outputs->TimeList()->GetCount());
      continue;
    }
    // Slice errors surface only at Apply, which returns -1 and pushes nothing.
    if (!c.advice.empty()) {
      Dialogs().ExpectMessage(Advice(c.advice), kCaption);
      EXPECT_EQ(-1, outputs->Apply());
      EXPECT_EQ(7, get_nslice()) << "nothing pushed";
      continue;
    }
    EXPECT_EQ(1, outputs->Apply());
    EXPECT_EQ(0, get_ibuf());
    EXPECT_EQ(LeadingInt(c.slices), get_nslice());
    ASSERT_EQ(static_cast<int>(c.pushed.size()), get_nmaps());
    for (std::size_t i = 0; i < c.pushed.size(); ++i) EXPECT_EQ(c.pushed[i], get_tmap(i));
  }
}

// Add also checks the slice text, so an empty slice box blocks adding even a valid time.
TEST_F(DialogTest, OutputsAddNeedsTheSliceText) {
  Type(outputs->SlicesText(), "");
  Type(outputs->TimeText(), "4");
  Dialogs().ExpectMessage(Advice({kSlicesVoid}), kCaption);
  Click(outputs->AddButton());
  EXPECT_EQ(0u, outputs->TimeList()->GetCount());
}

// The 26th Add shows the limit message and adds nothing, yet Apply ends up enabled. Remove with no
// selection changes nothing; removing row 0 ("0.000") moves "1.000" to the top. Times are listed
// with three decimals.
TEST_F(DialogTest, OutputsListHoldsTwentyFiveTimes) {
  for (int i = 0; i < 25; ++i) {
    Type(outputs->TimeText(), wxString::Format("%d", i));
    Click(outputs->AddButton());
  }
  outputs->DisableApply();
  Dialogs().ExpectMessage("The limit of 25 time intervals can't be surpassed ", kCaption);
  Click(outputs->AddButton());
  EXPECT_EQ(25u, outputs->TimeList()->GetCount());
  EXPECT_TRUE(outputs->ApplyButton()->IsEnabled());

  Click(outputs->RemoveButton());  // nothing selected
  EXPECT_EQ(25, outputs->EditMapCount());
  outputs->TimeList()->SetSelection(0);
  Click(outputs->RemoveButton());
  EXPECT_EQ(24u, outputs->TimeList()->GetCount());
  EXPECT_EQ(24, outputs->EditMapCount());
  EXPECT_EQ("1.000", outputs->TimeList()->GetString(0));
}

// A parameter file may hold up to 31 map times; the dialog shows and pushes
// the first 25.
TEST_F(DialogTest, OutputsRefillKeepsTheFirstTwentyFiveTimes) {
  std::array<float, kTmapSlots> loaded{};
  for (int i = 0; i < kTmapSlots; ++i) loaded[i] = 10.0f * i;  // slot i: map i
  // Engine value 1 shows as radio selection 0, the inverse of the mapping seen when applying, and
  // 4 slices show as "4".
  set_outputs(1, 4, 31, loaded.data());
  outputs->LoadFromEngine();
  // Filling from the engine does not show the dialog.
  EXPECT_FALSE(outputs->IsShown());
  ASSERT_EQ(25u, outputs->TimeList()->GetCount());
  // Slot 0 holds 0 but the list starts at "10.000" and ends at "250.000", so it reads slots 1
  // through 25 and drops the rest.
  EXPECT_EQ("10.000", outputs->TimeList()->GetString(0));
  EXPECT_EQ("250.000", outputs->TimeList()->GetString(24));
  EXPECT_EQ("4", outputs->SlicesText()->GetValue());
  EXPECT_EQ(0, outputs->BuffersRadio()->GetSelection());
  EXPECT_EQ(1, outputs->Apply());
  EXPECT_EQ(25, get_nmaps());
  EXPECT_EQ(10.0f, get_tmap(0));
  EXPECT_EQ(250.0f, get_tmap(24));
}

TEST_F(DialogTest, OutputsCancelRestoresTheAppliedList) {
  Type(outputs->TimeText(), "3");
  Click(outputs->AddButton());
  EXPECT_EQ(1, outputs->Apply());
  Type(outputs->TimeText(), "8");
  Click(outputs->AddButton());
  Choose(outputs->BuffersRadio(), 1);
  outputs->TimeList()->SetSelection(0);
  Click(outputs->RemoveButton());
  // Cancel undoes the second Add, the Remove and the radio change, going back to the state of the
  // Apply above.
  Click(outputs, "Cancel");
  ASSERT_EQ(1u, outputs->TimeList()->GetCount());
  EXPECT_EQ("3.000", outputs->TimeList()->GetString(0));
  EXPECT_EQ(1, outputs->EditMapCount());
  EXPECT_EQ(0, outputs->BuffersRadio()->GetSelection());
  EXPECT_EQ("3.000", outputs->TimeText()->GetValue());
}

struct SpinCase {
  bool time;  // else slices
  const char* start;
  bool up;
  const char* shown;
};

// Times step by 0.001 and wrap from 999.989 up to 0.000 and from 0.000 down to 999.999. An
// out-of-range 1500 or "nan" goes up to 0, while 1500 still steps down by one unit. Slices wrap
// between 9 and 0, 15 steps down to 14, and an empty box steps up to 1.
const SpinCase kSpins[] = {
    {true, "999.988", true, "999.989"}, {true, "999.989", true, "0.000"},
    {true, "0.000", false, "999.999"},  {true, "1500", true, "0.000"},
    {true, "1500", false, "1499.999"},  {true, "nan", true, "0.000"},
    {false, "9", true, "0"},            {false, "0", false, "9"},
    {false, "15", true, "0"},           {false, "15", false, "14"},
    {false, "", true, "1"},
};

TEST_F(DialogTest, OutputsSpinStepsAndWraps) {
  for (const SpinCase& c : kSpins) {
    SCOPED_TRACE(std::string(c.start) + (c.up ? " up" : " down"));
    wxTextCtrl* text = c.time ? outputs->TimeText() : outputs->SlicesText();
    Type(text, c.start);
    Press(c.time ? outputs->TimeSpin() : outputs->SlicesSpin(), c.up);
    EXPECT_EQ(c.shown, text->GetValue());
  }
}

}  // namespace

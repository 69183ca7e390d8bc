/*
 * Tests the calcium current dialog's five rows. Apply either pushes the parsed values to the
 * engine and disables the Apply button, or shows one advice message naming every rejected row and
 * pushes nothing. The spin buttons step the pulse count by one and the other rows by 0.001. The
 * decimal rows wrap between 0.000 and 999.999, while the pulse count stops at its ends. Refilling
 * from the engine shows the values in full.
 */
#include "dialog_fixture.h"

using namespace qv;
using qv::test::Dialogs;

namespace {

constexpr char kCaption[] = "Calcium Current";

// Joins a row's name to a failure suffix, giving one advice line.
std::string Line(const std::string& name, const char* what) { return name + what; }
const std::string kDuration = "Duration of each pulse (in ms)";
const std::string kFrequency = "Frequency at which the pulses are delivered (in Hz)";
const std::string kCurrent = "Unitary current per channel (in pA)";
const std::string kSimulation = "Duration of the simulation (in ms)";
constexpr char kVoid[] = " input box can't be void \n";
constexpr char kLow[] = " must be a positive value \n";
constexpr char kHigh[] = " can't be superior to 999.999 value \n";

struct CurrentCase {
  std::array<const char*, 5> texts;  // pulses, duration, frequency, current, simulation
  std::vector<std::string> advice;   // empty: the values pass
  CurrentValues read = {};           // read back after a pass
};

// The second case shows the lenient parse: "2.9" reads as 2, " 7x" as 7, "1e2" as 100 and "abc" as
// 0, and all of them pass. In the last case nan and -inf count as too low, and inf and 1e999 as
// too high.
const CurrentCase kCases[] = {
    {{"3", "1.5", "1000", "0", "999.999"}, {}, {3, 1.5f, 1000.0f, 0.0f, 999.999f}},
    {{"2.9", " 7x", "1e2", "0", "abc"}, {}, {2, 7.0f, 100.0f, 0.0f, 0.0f}},
    {{"0", "0", "1000.001", "0", "0"}, {Line(kFrequency, kHigh)}},
    {{"-1", "-0.5", "0", "0", "0"},
     {"Number of calcium pulses must be a positive value \n", Line(kDuration, kLow)}},
    {{"", "", "", "", ""},
     {"Number of calcium pulses input box can't be void \n", Line(kDuration, kVoid),
      Line(kFrequency, kVoid), Line(kCurrent, kVoid), Line(kSimulation, kVoid)}},
    // Values that are not numbers are out of range.
    {{"0", "nan", "inf", "1e999", "-inf"},
     {Line(kDuration, kLow), Line(kFrequency, kHigh), Line(kCurrent, kHigh),
      Line(kSimulation, kLow)}},
};

TEST_F(DialogTest, CurrentChecksAndReadings) {
  for (const CurrentCase& c : kCases) {
    SCOPED_TRACE(std::string(c.texts[0]) + " " + c.texts[1] + " " + c.texts[2]);
    // Seeding every value with 9 shows whether a rejected Apply left the engine untouched.
    set_current(9, 9.0f, 9.0f, 9.0f, 9.0f);
    for (int row = 0; row < 5; ++row) Type(current->Text(row), c.texts[row]);
    if (!c.advice.empty()) {
      Dialogs().ExpectMessage(Advice(c.advice), kCaption);
      // Apply returns -1 when the advice is shown and 1 when the values pass.
      EXPECT_EQ(-1, current->Apply());
      EXPECT_EQ(9, get_npulses()) << "nothing pushed";
      continue;
    }
    EXPECT_EQ(1, current->Apply());
    EXPECT_EQ(c.read.npulses, get_npulses());
    EXPECT_EQ(c.read.tpulse, get_tpulse());
    EXPECT_EQ(c.read.fhz, get_fhz());
    EXPECT_EQ(c.read.di0, get_di0());
    EXPECT_EQ(c.read.tsimul, get_tsimul());
    EXPECT_FALSE(current->ApplyButton()->IsEnabled());
  }
}

struct SpinCase {
  int row;
  const char* start;
  bool up;
  const char* shown;
};

// 999.999 up wraps to 0.000 and 0.000 down wraps to 999.999. 1500, already above the range, steps
// up to 0.000. The pulse row stays at 0 going down and at 2147483647 going up.
const SpinCase kSpins[] = {
    {1, "999.997", true, "999.998"}, {1, "999.998", true, "999.999"},
    {1, "999.999", true, "0.000"},   {1, "0.000", false, "999.999"},
    {4, "2.5", false, "2.499"},      {3, "1500", true, "0.000"},
    {0, "0", false, "0"},            {0, "0", true, "1"},
    {0, "2147483647", true, "2147483647"},
};

TEST_F(DialogTest, CurrentSpinStepsAndWraps) {
  for (const SpinCase& c : kSpins) {
    SCOPED_TRACE(std::string(c.start) + (c.up ? " up" : " down"));
    Type(current->Text(c.row), c.start);
    Press(current->Spin(c.row), c.up);
    EXPECT_EQ(c.shown, current->Text(c.row)->GetValue());
  }
}

TEST_F(DialogTest, CurrentRefillShowsWholeValues) {
  // The pulse row shows a whole number, and the decimal rows show three decimals, so 4.0 appears
  // as 4.000.
  set_current(12, 123456.789f, 2.0f, 3.0f, 4.0f);
  current->LoadFromEngine();
  EXPECT_EQ("12", current->Text(0)->GetValue());
  EXPECT_EQ("123456.789", current->Text(1)->GetValue());  // ten characters, not cut
  EXPECT_EQ("4.000", current->Text(4)->GetValue());
}

}  // namespace

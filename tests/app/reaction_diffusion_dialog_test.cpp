/*
 * Tests the reaction-diffusion dialog's rows. Each row's entry in kReactionDiffusionRules gives
 * the advice line for an empty text and for one below zero. Apply either shows all failing lines
 * joined in one box and returns -1 with the engine untouched, or returns 1 and pushes the parsed
 * values, which Pushed reads back for five sample rows.
 */
#include "dialog_fixture.h"

using namespace qv;
using qv::test::Dialogs;

namespace {

// Every advice box from this dialog carries this caption.
constexpr char kCaption[] = "Reaction Diffusion";

// Texts typed into the rows named; every other row holds "0".
struct ReactionCase {
  std::vector<std::pair<int, const char*>> typed;
  std::vector<std::string> advice;             // empty: the values pass
  std::vector<std::pair<int, double>> read = {};  // row values read back after a pass
};

// Only rows 0, 4, 7, 10 and 13 have getters here; reading back any other row fails the test.
double Pushed(int row) {
  switch (row) {
    case 0: return get_difca();
    case 4: return get_dkdf();
    case 7: return get_caini();
    case 10: return get_nbst();
    case 13: return get_fusrat();
    default: ADD_FAILURE() << "row " << row; return 0;
  }
}

// Parsing keeps the leading number: "1.5e3" gives 1500, "2,5" gives 2, "  7" gives 7, integer row
// 10 turns "3.7" into 3, and "abc" passes as 0. Advice lines come in row order, one per failing
// row.
const ReactionCase kCases[] = {
    {{}, {}, {{0, 0.0}, {10, 0}, {13, 0.0}}},
    {{{0, "1.5e3"}, {4, "2,5"}, {7, "  7"}, {10, "3.7"}, {13, "abc"}},
     {},
     {{0, 1500.0}, {4, 2.0}, {7, 7.0}, {10, 3}, {13, 0.0}}},
    {{{4, ""}, {12, "-1"}},
     {kReactionDiffusionRules[4].emptyLine, kReactionDiffusionRules[12].belowZeroLine}},
    {{{10, "-2"}}, {kReactionDiffusionRules[10].belowZeroLine}},
    // Texts that read as no finite number say so; a negative overflow is
    // below zero.
    {{{0, "nan"}, {1, "inf"}, {2, "1e39"}, {4, "1e39"}, {13, "-1e39"}},
     {"Diffusion coefficient of ions (in micron^2/s) is not a finite number \n",
      "Diffusion coefficient of buffer 1 (in micron^2/s) is not a finite number \n",
      "Diffusion coefficient of buffer 2 (in micron^2/s) is not a finite number \n",
      "Dissociation constant of the buffer 1 (in microMol) is not a finite number\n",
      kReactionDiffusionRules[13].belowZeroLine}},
};

TEST_F(DialogTest, ReactionDiffusionChecksAndReadings) {
  for (const ReactionCase& c : kCases) {
    SCOPED_TRACE(c.advice.size());
    // Every engine value starts at 9, so an unchanged get_difca after a refused Apply shows
    // nothing was pushed.
    set_reaction_diffusion(9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
    // Every row is zeroed first, so each case only needs to name the rows it changes.
    for (int row = 0; row < kReactionDiffusionRows; ++row) Type(reaction->Text(row), "0");
    for (const auto& [row, text] : c.typed) Type(reaction->Text(row), text);
    if (!c.advice.empty()) {
      Dialogs().ExpectMessage(Advice(c.advice), kCaption);
      EXPECT_EQ(-1, reaction->Apply());
      EXPECT_EQ(9.0f, get_difca()) << "nothing pushed";
      continue;
    }
    EXPECT_EQ(1, reaction->Apply());
    for (const auto& [row, value] : c.read) EXPECT_FLOAT_EQ(value, Pushed(row)) << row;
  }
}

// Fourteen empty texts: over 1000 characters, every line in the box.
TEST_F(DialogTest, ReactionDiffusionAdviceHoldsEveryLine) {
  // All fourteen empty lines together come to 1034 characters, and Advice() keeps all of them
  // without cutting the text short.
  std::vector<std::string> lines;
  for (int row = 0; row < kReactionDiffusionRows; ++row) {
    Type(reaction->Text(row), "");
    lines.push_back(kReactionDiffusionRules[row].emptyLine);
  }
  Dialogs().ExpectMessage(Advice(lines), kCaption);
  EXPECT_EQ(-1, reaction->CommitValues());
  EXPECT_EQ(1034u, reaction->Advice().size());
}

TEST_F(DialogTest, ReactionDiffusionCancelAndRefillWriteEveryText) {
  set_reaction_diffusion(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14.5f);
  // Floats are written with six decimals and integer row 10 as a plain integer.
  reaction->LoadFromEngine();
  EXPECT_EQ("1.000000", reaction->Text(0)->GetValue());
  EXPECT_EQ("11", reaction->Text(10)->GetValue());
  EXPECT_EQ("14.500000", reaction->Text(13)->GetValue());
  EXPECT_EQ(1, reaction->Apply());
  Type(reaction->Text(0), "5");
  Type(reaction->Text(10), "");
  // Cancel rewrites the texts from the last Apply, including the row left empty.
  Click(reaction, "Cancel");
  EXPECT_EQ("1.000000", reaction->Text(0)->GetValue());
  EXPECT_EQ("11", reaction->Text(10)->GetValue());
}

}  // namespace

/*
 * Holds the per-row check rules for the reaction-diffusion values and applies them. Each of the
 * fourteen rules pairs a row with a float member pointer, null for the integer binding-site row,
 * and with an empty-text line and a below-zero line. CheckReactionDiffusion walks the rows in
 * order, reads each value through RowValue and collects advice for empty texts, non-finite values
 * and negatives. The dialog indexes its texts by the same row numbers, so rule order must match
 * row order.
 */
#include "reaction_diffusion_rules.h"

#include <cmath>

namespace qv {

using V = ReactionDiffusionValues;

// Row 10 has a null member; RowValue and the dialog's reader both take that null to mean nbst.
const std::array<ReactionDiffusionRule, kReactionDiffusionRows> kReactionDiffusionRules = {{
    {&V::difca,
     "Diffusion coefficient of ions (in micron^2/s) input box can't be void \n",
     "Diffusion coefficient of ions (in micron^2/s) must be a positive value \n"},
    {&V::difbf,
     "Diffusion coefficient of buffer 1 (in micron^2/s) input box can't be void \n",
     "Diffusion coefficient of buffer 1 (in micron^2/s) must be a positive value \n"},
    {&V::difbm,
     "Diffusion coefficient of buffer 2 (in micron^2/s) input box can't be void \n",
     "Diffusion coefficient of buffer 2 (in micron^2/s) must be a positive value \n"},
    {&V::dkbf,
     "Forward binding rate of the buffer 1 (in Mol^-1s^-1) input box can't be void \n",
     "Forward binding rate of the buffer 1 (in Mol^-1s^-1) must be a positive value \n"},
    {&V::dkdf,
     "Dissociation constant of the buffer 1 (in microMol) input box can't be void\n",
     "Dissociation constant of the buffer 1 (in microMol) must be a positive value\n"},
    {&V::dkbm,
     "Forward binding rate of the buffer 2 (in Mol^-1s^-1) input box can't be void \n",
     "Forward binding rate of the buffer 2 (in Mol^-1s^-1) must be a positive value \n"},
    {&V::dkdm,
     "Dissociation constant of the buffer 2 (in microMol) input box can't be void \n",
     "Dissociation constant of the buffer 2 (in microMol) must be a positive value \n"},
    {&V::caini,
     "Basal concentration of calcium (in microMol) input box can't be void \n",
     "Basal concentration of calcium (in microMol) must be a positive value \n"},
    {&V::bfixed,
     "Concentration of buffer 1 (in microMol) input box can't be void \n",
     "Concentration of buffer 1 (in microMol) must be a positive value \n"},
    {&V::bmobil,
     "Concentration of buffer 2 (in microMol) input box can't be void \n",
     "Concentration of buffer 2 (in microMol) must be a positive value \n"},
    {nullptr,
     "Number of binding sites of the secretory vesicles input box can't be void \n",
     "Number of binding sites of the secretory vesicles must be a positive value \n"},
    {&V::dkbs,
     "Forward binding rate of the secretory sensor (in Mol**-1s**-1) input box can't be void \n",
     "Forward binding rate of the secretory sensor (in Mol**-1s**-1) must be a positive value \n"},
    {&V::dkds,
     "Dissociation constant of the secretory sensor  (in microMol) input box can't be void \n",
     "Dissociation constant of the secretory sensor  (in microMol) must be a positive value \n"},
    {&V::fusrat, "Fusion rate input box can't be void \n",
     "Fusion rate must be a positive value \n"},
}};

// Only the first occurrence of the phrase is replaced, e.g. "Fusion rate must be a positive value
// \n" becomes "Fusion rate is not a finite number \n"; a line without the phrase comes back
// unchanged.
std::string NotFiniteLine(const std::string& belowZeroLine) {
  static const std::string kBelowZero = "must be a positive value";
  std::string line = belowZeroLine;
  const std::size_t at = line.find(kBelowZero);
  if (at != std::string::npos) line.replace(at, kBelowZero.size(), "is not a finite number");
  return line;
}

double RowValue(const ReactionDiffusionValues& values, int row) {
  const auto member = kReactionDiffusionRules[row].member;
  // nbst is widened to double so the integer row goes through the same comparisons as the float
  // rows.
  return member != nullptr ? values.*member : values.nbst;
}

AdviceText CheckReactionDiffusion(const ReactionDiffusionValues& values,
                                  const std::array<bool, kReactionDiffusionRows>& blanks) {
  AdviceText advice;
  for (int row = 0; row < kReactionDiffusionRows; ++row) {
    const ReactionDiffusionRule& rule = kReactionDiffusionRules[row];
    // A blank row still has its value checked below, so it can add a second line when its read
    // value is negative or not finite.
    if (blanks[row]) advice.Add(rule.emptyLine);
    const double value = RowValue(values, row);
    // An overflowing text ("1e39") reads as +infinity: it is not a
    // positive value the run could use, nor one the user typed as negative.
    if (std::isnan(value) || value == HUGE_VAL) {
      advice.Add(NotFiniteLine(rule.belowZeroLine));
    } else if (value < 0) {
      advice.Add(rule.belowZeroLine);
    }
  }
  // Lines are in row order, and within a row the empty-text line comes before the value line.
  return advice;
}

}  // namespace qv

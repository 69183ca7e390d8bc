// The reaction-diffusion dialog's fourteen values and their checks, which
// need no window.
#pragma once

#include <array>
#include <string>

#include "advice_text.h"

namespace qv {

struct ReactionDiffusionValues {
  float difca = 0.0f;   // diffusion coefficients, micron^2/s
  float difbf = 0.0f;
  float difbm = 0.0f;
  float dkbf = 0.0f;    // buffer 1: forward rate, dissociation constant
  float dkdf = 0.0f;
  float dkbm = 0.0f;    // buffer 2
  float dkdm = 0.0f;
  float caini = 0.0f;   // basal concentrations, microMol
  float bfixed = 0.0f;
  float bmobil = 0.0f;
  int nbst = 0;         // binding sites of the secretory sensor
  float dkbs = 0.0f;    // sensor: forward rate, dissociation constant
  float dkds = 0.0f;
  float fusrat = 0.0f;  // fusion rate, 1/s
};

inline constexpr int kReactionDiffusionRows = 14;
inline constexpr int kBindingSitesRow = 10;  // the one integer: nbst

// A decimal row's value (null for the binding sites) and its advice lines.
struct ReactionDiffusionRule {
  float ReactionDiffusionValues::*member;
  const char* emptyLine;
  const char* belowZeroLine;
};
extern const std::array<ReactionDiffusionRule, kReactionDiffusionRows> kReactionDiffusionRules;

// The line for a row whose text reads as no finite number (an overflow such
// as "1e39", or "nan"): its below-zero line saying "is not a finite number".
std::string NotFiniteLine(const std::string& belowZeroLine);

// The value of a row, as a number.
double RowValue(const ReactionDiffusionValues& values, int row);

// `blanks[row]`: the row's text is empty.
AdviceText CheckReactionDiffusion(const ReactionDiffusionValues& values,
                                  const std::array<bool, kReactionDiffusionRows>& blanks);

}  // namespace qv

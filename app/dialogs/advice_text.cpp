/*
 * Collects advice lines into one text and counts every line added, including those added through
 * AddRange, so HasFaults and Result follow the number of Add calls.
 */
#include "advice_text.h"

#include <cmath>

namespace qv {

void AdviceText::Add(const std::string& line) {
  m_text += line;
  ++m_faults;
}

void AdviceText::AddRange(double value, bool tooHigh, const char* tooHighLine,
                          bool tooLow, const char* tooLowLine) {
  if (!std::isfinite(value)) {
    const bool high = value > 0 ? tooHighLine != nullptr : tooLowLine == nullptr;
    Add(high ? tooHighLine : tooLowLine);
    return;
  }
  // Both flags may be set at once, and then both lines are added.
  if (tooHigh && tooHighLine != nullptr) Add(tooHighLine);
  if (tooLow && tooLowLine != nullptr) Add(tooLowLine);
}

}  // namespace qv

/*
 * Holds the calcium current dialog's rules that need no window: the pulse spin step, and the check
 * that adds one advice line per blank text, negative value or value above 999.999.
 */
#include "current_rules.h"

#include <algorithm>
#include <climits>
#include <string>

namespace qv {

int StepPulses(int pulses, bool up) {
  if (up) return pulses < INT_MAX ? pulses + 1 : pulses;
  // A negative count goes straight to 0: -5 stepped down gives 0.
  return std::max(pulses - 1, 0);
}

AdviceText CheckCurrent(const CurrentValues& values, const CurrentBlanks& blanks) {
  AdviceText advice;
  if (blanks.pulses) advice.Add("Number of calcium pulses input box can't be void \n");
  if (values.npulses < 0) advice.Add("Number of calcium pulses must be a positive value \n");
  for (std::size_t i = 0; i < kCurrentFloats.size(); ++i) {
    const std::string name = kCurrentFloats[i].adviceName;
    const float value = values.*kCurrentFloats[i].member;
    if (blanks.floats[i]) advice.Add(name + " input box can't be void \n");
    // 999.999f minus 0.001 stays below 999.999, so the spin's top value passes; 1000.5 gives
    // 1000.499 and is flagged.
    advice.AddRange(value, value - 0.001 > 999.999,
                    (name + " can't be superior to 999.999 value \n").c_str(), value < 0,
                    (name + " must be a positive value \n").c_str());
  }
  return advice;
}

}  // namespace qv

// The calcium current dialog's values and the rules on them that need no
// window: checks with their advice lines and spin steps.
#pragma once

#include <array>

#include "advice_text.h"
#include "spin_rules.h"

namespace qv {

struct CurrentValues {
  int npulses = 0;      // number of calcium pulses
  float tpulse = 0.0f;  // duration of each pulse, ms
  float fhz = 0.0f;     // pulse frequency, Hz
  float di0 = 0.0f;     // unitary current per channel, pA
  float tsimul = 0.0f;  // duration of the simulation, ms
};

// The four decimal values in row order, with the name the advice lines use.
struct CurrentFloat {
  float CurrentValues::*member;
  const char* adviceName;
};
inline constexpr std::array<CurrentFloat, 4> kCurrentFloats = {{
    {&CurrentValues::tpulse, "Duration of each pulse (in ms)"},
    {&CurrentValues::fhz, "Frequency at which the pulses are delivered (in Hz)"},
    {&CurrentValues::di0, "Unitary current per channel (in pA)"},
    {&CurrentValues::tsimul, "Duration of the simulation (in ms)"},
}};

// Which texts are empty: the pulses text, then the four decimal rows.
struct CurrentBlanks {
  bool pulses = false;
  std::array<bool, 4> floats{};
};

inline constexpr FloatSpinRule kCurrentSpin{999.998, 0.001, 0.0f, 999.999f};

// Pulses spin: up adds 1 (no limit but the largest int), down subtracts 1
// but not below 0.
int StepPulses(int pulses, bool up);

AdviceText CheckCurrent(const CurrentValues& values, const CurrentBlanks& blanks);

}  // namespace qv

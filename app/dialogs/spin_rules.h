// How a spin button press steps a decimal value and where it wraps. The
// bounds and the step are double precision and the value single precision,
// as the dialogs' texts show them.
#pragma once

namespace qv {

struct FloatSpinRule {
  double upBelow;   // up adds the step while the value is below this
  double step;
  float upWrap;     // the value after up at or above upBelow (or not a number)
  float downWrap;   // the value after down at 0 or below (or not a number)
};

inline float StepFloat(float value, bool up, const FloatSpinRule& rule) {
  if (up) {
    return value < rule.upBelow ? static_cast<float>(value + rule.step) : rule.upWrap;
  }
  return value > 0 ? static_cast<float>(value - rule.step) : rule.downWrap;
}

}  // namespace qv

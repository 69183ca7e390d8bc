// Float-to-int conversion as the engine defines it.
#pragma once

#include <climits>

namespace qv {

// INT(a): truncation toward zero of the unrounded value. NaN and values
// outside the int range give INT_MIN (what the hardware conversion answers),
// without undefined behaviour.
inline int int_trunc(double a) {
  if (!(a > -2147483649.0 && a < 2147483648.0)) return INT_MIN;
  return static_cast<int>(a);
}

}  // namespace qv

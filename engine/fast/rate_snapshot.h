// The rates a precomputed table was last built from, so that it is rebuilt
// only when they change (once per run in practice).
#pragma once

#include <algorithm>
#include <cstring>

namespace qv {

template <int N>
class RateSnapshot {
 public:
  // True, noting the rates, when they differ from the last ones noted or
  // none were. Compared bit for bit, so that a NaN rate does not force a
  // rebuild every time.
  bool changed(const float (&rates)[N]) {
    if (noted_ && std::memcmp(rates, rates_, sizeof rates_) == 0) return false;
    std::copy(rates, rates + N, rates_);
    noted_ = true;
    return true;
  }
  float operator[](int i) const { return rates_[i]; }

 private:
  bool noted_ = false;
  float rates_[N] = {};
};

}  // namespace qv

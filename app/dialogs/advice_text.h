// The text of a parameter dialog's advice box: a header and one line per
// fault found, as long as the faults need.
#pragma once

#include <string>

namespace qv {

class AdviceText {
 public:
  // Appends one line (each line carries its own line feed).
  void Add(const std::string& line);
  // Appends `tooHighLine` when the value is above its range and `tooLowLine`
  // when it is below. A value that is not a number or infinite is out of
  // range too: +infinity gives the too-high line, NaN and -infinity the
  // too-low line (or the other when the check has only one).
  void AddRange(double value, bool tooHigh, const char* tooHighLine,
                bool tooLow, const char* tooLowLine);

  bool HasFaults() const { return m_faults > 0; }
  // 1 without faults, -1 with at least one.
  int Result() const { return HasFaults() ? -1 : 1; }
  const std::string& Text() const { return m_text; }

 private:
  std::string m_text = "List of advices: \n";
  int m_faults = 0;
};

}  // namespace qv

/*
 * Reads numbers from the dialog texts with strtod and strtoll on their UTF-8 bytes, and writes
 * them with FromCDouble, "%d" and "%g". A parse gives no value when it consumes no character.
 * Results out of range are clamped: integers to the limits of int, doubles to float infinities.
 * FormatKeepingValue tries the fixed display format first and falls back to the shortest "%g" form
 * that scans back to the same float.
 */
#include "dialog_numbers.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "c_numeric_locale.h"

namespace qv {

namespace {

std::optional<double> ParseDouble(const wxString& text) {
  // The guard lives for the strtod call, so '.' is read as the decimal point whatever the desktop
  // locale.
  const CNumericLocale cLocale;
  const std::string utf8 = text.utf8_string();
  char* end = nullptr;
  const double value = std::strtod(utf8.c_str(), &end);
  // strtod leaves end at the start when nothing parses: "" and "x1" give no value, while "1.5kg"
  // gives 1.5.
  if (end == utf8.c_str()) return std::nullopt;
  return value;
}

std::optional<int> ParseInt(const wxString& text) {
  const std::string utf8 = text.utf8_string();
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(utf8.c_str(), &end, 10);
  if (end == utf8.c_str()) return std::nullopt;
  // strtoll stops at the long long limits, and the result is clamped again to int: "99999999999"
  // reads as INT_MAX.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

float NarrowToFloat(double value) {
  // Converting an out-of-range double to float is undefined, so such values become infinities:
  // 1e39 gives +infinity.
  if (value > FLT_MAX) return HUGE_VALF;
  if (value < -FLT_MAX) return -HUGE_VALF;
  return static_cast<float>(value);
}

}  // namespace

std::optional<float> ScanFloat(const wxString& text) {
  const std::optional<double> value = ParseDouble(text);
  if (!value) return std::nullopt;
  return NarrowToFloat(*value);
}

std::optional<int> ScanInt(const wxString& text) { return ParseInt(text); }

float LeadingFloat(const wxString& text) { return ScanFloat(text).value_or(0.0f); }

int LeadingInt(const wxString& text) { return ParseInt(text).value_or(0); }

wxString FormatFixed(double value, int decimals) {
  return wxString::FromCDouble(value, decimals);
}

wxString FormatInt(int value) { return wxString::Format("%d", value); }

wxString FormatKeepingValue(float value, int decimals) {
  const wxString fixed = FormatFixed(value, decimals);
  // An infinity reads back as itself; NaN never compares equal, and no
  // other form would read back any better.
  if (!std::isfinite(value) || ScanFloat(fixed) == value) return fixed;
  // Nine significant digits always read back as the same float.
  const CNumericLocale cLocale;
  char text[32];
  // Example with 3 decimals: 0.1234f shows "0.123", which scans back to a different float. The
  // loop then tries "0.1", "0.12" and "0.123", and returns "0.1234".
  for (int digits = 1; digits < 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (ScanFloat(text) == value) return text;
  }
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

}  // namespace qv

/*
 * Formats printf-style text under the "C" numeric locale. It counts the length first, then writes
 * into a string of exactly that size.
 */
#include "number_text.h"

#include <cstdarg>
#include <cstdio>

#include "c_numeric_locale.h"

namespace qv {

std::string number_text(const char* format, ...) {
  CNumericLocale cLocale;
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  // The null-buffer pass only counts and uses up args, so the writing pass reads the copy; a
  // negative or zero count leaves the text empty.
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text;
  if (n > 0) {
    text.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<size_t>(n));
  }
  va_end(again);
  return text;
}

}  // namespace qv

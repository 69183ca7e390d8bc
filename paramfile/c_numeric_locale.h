// While alive, number formatting and parsing on this thread follow the "C"
// locale, so that a file always says 0.500000 whatever locale the desktop
// program has selected.
#pragma once

#include <locale.h>

namespace qv {

class CNumericLocale {
 public:
  CNumericLocale();
  ~CNumericLocale();
  CNumericLocale(const CNumericLocale&) = delete;
  CNumericLocale& operator=(const CNumericLocale&) = delete;

 private:
  locale_t previous_;
};

}  // namespace qv

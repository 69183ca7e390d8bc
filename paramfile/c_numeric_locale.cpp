/*
 * Switches this thread to one shared "C" locale for the object's life, then restores the previous
 * thread locale.
 */
#include "c_numeric_locale.h"

namespace qv {
namespace {

locale_t c_locale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

CNumericLocale::CNumericLocale()
    : previous_(c_locale() ? uselocale(c_locale()) : static_cast<locale_t>(0)) {}

CNumericLocale::~CNumericLocale() {
  if (previous_) uselocale(previous_);
}

}  // namespace qv

// printf-style formatting into a string of whatever length the value needs,
// with the "C" locale's decimal point whatever the desktop's locale.
#pragma once

#include <string>

namespace qv {

std::string number_text(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace qv

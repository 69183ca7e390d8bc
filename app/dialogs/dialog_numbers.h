// How the parameter dialogs read numbers out of their texts and write them
// back, always with the "C" decimal point whatever the desktop's locale.
#pragma once

#include <optional>
#include <string>

#include <wx/string.h>

namespace qv {

// "%f" / "%d" scanning: the leading number of the text (blanks skipped), or
// nothing when the text does not start with one. An integer beyond the range
// of int reads as the nearest int.
std::optional<float> ScanFloat(const wxString& text);
std::optional<int> ScanInt(const wxString& text);

// atof / atoi reading: the leading number of the text, 0 when there is none.
// A number beyond the range of float reads as an infinity, an integer beyond
// int as the nearest int.
float LeadingFloat(const wxString& text);
int LeadingInt(const wxString& text);

// printf's "%.<decimals>f" and "%d", as long as the value needs.
wxString FormatFixed(double value, int decimals);
wxString FormatInt(int value);

// The text a box with the display format "%.<decimals>f" shows for a value
// the program writes into it (a file's value, an applied value): that format
// when it reads back as the same float, else the shortest "%g" form that
// does. What the box shows is then exactly what Run and Save take from it.
wxString FormatKeepingValue(float value, int decimals);

}  // namespace qv

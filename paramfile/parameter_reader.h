// The element readers behind load_parameter_file. Each finds its element
// among the root's children by name and converts the text of its `value`.
#pragma once

#include <array>
#include <optional>

#include "core/engine_data.h"
#include "parameter_elements.h"
#include "parsed_file.h"

namespace qv {

// An integer or flag element: the whole number of its value (an optional
// sign and digits, blanks around them, in the int range). Flags give -1 for
// a number they do not accept. -1 when the element or its value is missing,
// or the value's text is not such a number.
int read_integer_value(const ParsedFile& file, const char* name, ValueKind kind);

// A float element: its value's decimal number, which a unit of letters
// alone may follow ("2.5ms"); -1 when the element or its value is missing,
// or the value's text is not such a number.
float read_float_value(const ParsedFile& file, const char* name);

// The time for map-time slot i: the value of the i-th `tmap` child of
// `nmaps` (the first for slot 0, which repeats map 1), whatever other
// children stand before or between them. Nothing when there is none or its
// value is missing or not a number.
std::optional<float> map_time(int i, const ParsedFile& file);
// The same, -1 for nothing.
float read_tmap(int i, const ParsedFile& file);
float read_tmap(int i, const char* path);

// Fill x and y with the alternating `x`/`y` children of `calpos` (or
// `vespos`), at most count pairs and never more than the tables hold.
// 1 when all of those pairs are read; -1 when the element is missing, a
// text holds no number, a coordinate lies outside the membrane grid, an `x`
// has no `y` after it, or the element ends before count pairs.
using PositionTable = std::array<int, kMaxObjects>;
int read_calpos(const ParsedFile& file, PositionTable& x, PositionTable& y, int count);
int read_calpos(const char* path, PositionTable& x, PositionTable& y, int count);
int read_vespos(const ParsedFile& file, PositionTable& x, PositionTable& y, int count);
int read_vespos(const char* path, PositionTable& x, PositionTable& y, int count);

}  // namespace qv

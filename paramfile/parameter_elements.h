// The scalar elements of the parameter file, in file order, with what the
// writer and the reader need to know about each: its description text, how
// its value is converted and judged, and its line in the error list.
#pragma once

#include <array>
#include <climits>

#include "core/engine_data.h"

namespace qv {

enum class ValueKind {
  kFlag01,   // int; 0 or 1, anything else reads as -1
  kFlag12,   // int; 1 or 2, anything else reads as -1
  kInteger,  // int; bad when below 0
  kFloat,    // float; bad when below 0 (or not a finite number)
};

struct ScalarElement {
  const char* name;
  const char* description;
  ValueKind kind;
  const char* error_line;
  int ParameterBlock::*int_field;      // set for flags and integers
  float ParameterBlock::*float_field;  // set for floats
  // Integers above this are bad too: a count beyond it would overrun the
  // table it sizes (map-time slots, position lists).
  int upper_limit;
};

// The scalars that come before `calpos` (icondit .. nmaps) and after it
// (ivesi .. fusrat).
constexpr int kLeadingScalarCount = 25;
constexpr int kTrailingScalarCount = 6;
extern const std::array<ScalarElement, kLeadingScalarCount> kLeadingScalars;
extern const std::array<ScalarElement, kTrailingScalarCount> kTrailingScalars;

constexpr const char* kTmapDescription =
    "time at which the first calcium map is obtained (in ms).";

}  // namespace qv

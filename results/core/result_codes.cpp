/*
 * Maps result codes to their kind, slice quantity, slice, map number and list label by arithmetic
 * on the code alone. Series codes come first, map codes next, and the two secretion codes last.
 */
#include "result_codes.h"

#include "core/engine_data.h"
#include "run/results_store.h"

namespace qv {

namespace {
// kFirstMapSeries is the store's zero-based series index of the first map, so the code is one
// higher.
constexpr int kFirstMapCode = kFirstMapSeries + 1;  // 46
}

bool is_result_code(int code) { return code >= 1 && code <= kResultCodeCount; }

ResultKind result_kind(int code) {
  if (code < kFirstMapCode) return ResultKind::Series;
  if (code < kSecretionCode) return ResultKind::Map;
  return ResultKind::Events;
}

SliceQuantity slice_quantity(int code) {
  // Example: code 28 gives 27 / 9 = 3 (free buffer 2) and slice 27 % 9 + 1 = 1.
  return static_cast<SliceQuantity>((code - 1) / kMaxSlices);
}

int slice_of(int code) { return (code - 1) % kMaxSlices + 1; }

int map_number_of(int code) { return code - kFirstMapCode + 1; }

int first_code_of(SliceQuantity quantity) {
  return static_cast<int>(quantity) * kMaxSlices + 1;
}

std::string result_label(int code) {
  switch (result_kind(code)) {
    case ResultKind::Series: {
      static const char* const kStarts[] = {
          "[Ca] in Slice ", "[B1] (free) in Slice ", "[B1] (bound) in Slice ",
          "[B2] (free) in Slice ", "[B2] (bound) in Slice "};
      return kStarts[static_cast<int>(slice_quantity(code))] + std::to_string(slice_of(code));
    }
    case ResultKind::Map:
      return "Calcium Map " + std::to_string(map_number_of(code));
    case ResultKind::Events:
      break;
  }
  // Code 71 is the per-step series; any other code reaching here, 72 included, gets the
  // accumulated label.
  return code == kSecretionCode ? "Secretory Events" : "Accum. Secretory Events";
}

}  // namespace qv

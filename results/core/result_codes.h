// Result codes: the numbers 1 to 72 by which the result windows name a result
// of the last run (the results store's series index plus 1), their kinds and
// their list labels.
#pragma once

#include <string>

namespace qv {

constexpr int kResultCodeCount = 72;
constexpr int kSecretionCode = 71;       // fusions in each time step
constexpr int kSecretionTotalCode = 72;  // fusions since the start of the run

// What a code holds; decides everything a window does with it.
enum class ResultKind { Series, Map, Events };

// The five quantities a slice series records.
enum class SliceQuantity { Calcium, FreeBuffer1, BoundBuffer1, FreeBuffer2, BoundBuffer2 };

bool is_result_code(int code);
// Codes 1..45 series, 46..70 maps, 71..72 events (code must be valid).
ResultKind result_kind(int code);
// Series codes: the quantity and the depth slice 1..9.
SliceQuantity slice_quantity(int code);
int slice_of(int code);
// Map codes: the user map number 1..25.
int map_number_of(int code);
// First code of a quantity's nine slices (1, 10, 19, 28, 37).
int first_code_of(SliceQuantity quantity);

// The label of the output data dialog's list entry, e.g. "[Ca] in Slice 3".
std::string result_label(int code);

}  // namespace qv

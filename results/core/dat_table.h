// The .dat result table: the text a text window shows and saves for one
// result, header lines then one row per point or cell, every line ended by a
// line feed.
#pragma once

#include <string>

#include "result_copy.h"

namespace qv {

// Slice depths come from the parameter layer (values of the last run), map
// times from the map times kept at the start of the last run.
std::string dat_table(const ResultCopy& result);

}  // namespace qv

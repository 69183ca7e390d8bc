// Canonical text form of the whole results store, for regression checks.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

// Every non-empty slice series, user map, secretion series and animation
// frame, in a fixed order and with fixed number formats.
std::string dump_results();

// 64-bit FNV-1a digest of a text, as 16 hex digits.
std::string digest_hex(const std::string& text);

}  // namespace qv

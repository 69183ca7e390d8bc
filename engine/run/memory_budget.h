// How much more memory this process may take before the system refuses it
// or the machine runs short.
#pragma once

#include <cstdint>

namespace qv {

// The smaller of the physical memory available and what the address-space
// limit leaves (both in bytes); the physical memory alone when there is no
// limit, and no bound at all (UINT64_MAX) when neither can be read.
std::uint64_t memory_available();

}  // namespace qv

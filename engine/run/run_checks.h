// The checks a parameter block must pass before a run starts: parameters
// that would leave the run without a time step, with more steps or particles
// than the engine counts, or with a results store larger than the memory the
// process may use, are refused with a message instead of running.
#pragma once

#include <cstdint>
#include <string>

#include "core/engine_data.h"

namespace qv {

// Empty when run_simulation may run these parameters (as pushed by the
// dialogs, before the run's own clamps); otherwise one sentence, without a
// line break, that names the value at fault and why. Changes nothing; the
// first form compares the results store's size with memory_available().
std::string run_refusal(const ParameterBlock& params);
std::string run_refusal(const ParameterBlock& params, std::uint64_t memory_available_bytes);

}  // namespace qv

// The checks a parameter block must pass before a run starts: parameters
// that would leave the run without a time step, with more steps or particles
// than the engine counts, or with a results store larger than the memory the
// process may use, are refused with a message instead of running.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/engine_data.h"

namespace qv {

// Empty when run_simulation may run these parameters (as pushed by the
// dialogs, before the run's own clamps); otherwise one sentence, without a
// line break, that names the value at fault and why. Changes nothing; the
// first form compares the results store's size with memory_available().
std::string run_refusal(const ParameterBlock& params);
std::string run_refusal(const ParameterBlock& params, std::uint64_t memory_available_bytes);

// What a run of these parameters will not do that the file or the dialogs
// ask for, one sentence per kind (the run goes on): user positions of
// channels or vesicles on no membrane cell of the domain, and map times the
// run never reaches (0, below the first step, or beyond the simulated time).
// Each gives the count and the first such position or time. Empty when
// there is nothing to say; meant for a block that run_refusal accepts.
std::vector<std::string> run_notices(const ParameterBlock& params, const UserPositions& user);

}  // namespace qv

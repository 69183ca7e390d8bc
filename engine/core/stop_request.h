// Whether a stop of the running simulation has been asked for: cheap enough
// to look at inside long sweeps, which then leave the rest of their work
// undone (a stopped run's results are dropped). The time loop obeys and
// clears the request at its next check.
#pragma once

#include <atomic>

#include "core/engine_data.h"

namespace qv {

inline bool stop_pending() { return engine().stop_flag.load(std::memory_order_relaxed) == 1; }

}  // namespace qv

// Entry point of one simulation and the stop request of the windowing side.
#pragma once

namespace qv {

// Runs one simulation from a freshly reset engine and a pushed parameter
// block; fills the results store. Returns 1, also after a stop; returns 0
// without running (the store stays empty) when run_refusal refuses the block.
int run_simulation();

// Asks a running time loop to stop at its next check.
void request_stop();

}  // namespace qv

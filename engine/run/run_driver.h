// Entry point of one simulation and the stop request of the windowing side.
#pragma once

#include <string>

namespace qv {

// Runs one simulation from a freshly reset engine and a pushed parameter
// block; fills the results store. Returns 1, also after a stop; returns 0
// without running (the store stays empty) when run_refusal refuses the block.
int run_simulation();

// run_simulation for the threads that run a simulation (the window's worker,
// the headless runner): an exception from the engine or any of its threads
// ends the run, returns -1 and leaves its text in `failure`. The engine and
// the results store are then half-way through the run: reset them.
int run_simulation_reporting(std::string& failure);

// Asks a running time loop to stop at its next check.
void request_stop();

}  // namespace qv

// How many threads the engine's parallel sweeps may use.
#pragma once

namespace qv {

// n <= 0 means every core of the machine.
void set_engine_threads(int n);
int engine_threads();

}  // namespace qv

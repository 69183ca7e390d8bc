// How many threads the engine's parallel sweeps may use.
#pragma once

namespace qv {

// n > 0: exactly n threads. n <= 0 (the default): as many threads as the
// processors this process may use (usable_processors.h), but never more
// than other programs leave free, and at least one. Results never depend on
// the thread count.
void set_engine_threads(int n);

// The thread count for the next sweep. With the default it follows the
// machine's load, so call it once per sweep, from the engine's thread.
int engine_threads();

// The thread count for a step's sweeps over a domain of `cells` cells: with
// n set, exactly n; by default engine_threads(), but no more than one thread
// for each kCellsPerThread cells, and at least one.
int threads_for_cells(int cells);

// Below this many cells per thread a helper's share of a step takes less
// time than it costs: the hand-over, the barriers and its wait (spinning)
// through the step's serial parts, the reaction walk and the records.
constexpr int kCellsPerThread = 16384;

}  // namespace qv

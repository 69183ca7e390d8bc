// The engine's reset before every run, on New and Open and after a
// cancelled run.
#pragma once

namespace qv {

// Clears the engine data (keeping rbas, run_rbas, ncha, nvestot, icondit,
// tmap slots 25..31, the location lists and the user's positions) and empties
// the results store. Returns 1.
int reset_engine();

}  // namespace qv

// The map times of the last run. The outputs dialog may change the map times
// of the parameter layer after a run; the result windows title the maps of
// that run with the times they were taken at, kept here.
#pragma once

namespace qv {

// Copies the map times from the parameter layer. Call it at the start of a
// run, after the dialogs have pushed their values (map i in slot i - 1) and
// before the worker starts, or once the run has ended and before anything
// can change them (the main window's refresh of the result lists does).
void remember_run_map_times();

// Time in ms of user map 1..25 of the last run; 0 outside that range or
// before the first run.
float run_map_time(int map);

}  // namespace qv

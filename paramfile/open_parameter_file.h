// Opening a parameter file the way the main window's Open does, without any
// window (the headless runner and the tests use it): check, reset, clear
// positions, load, then the map times pushed in the layout the engine reads.
#pragma once

#include <string>

namespace qv {

// Returns true on success; otherwise `errors` holds what went wrong.
bool open_parameter_file(const std::string& path, std::string& errors);

}  // namespace qv

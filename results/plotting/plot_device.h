// Making the "wxwin" device known to PLplot. The library loads its devices
// as driver modules from one folder (PLPLOT_DRV_DIR); the program's folder
// holds only wxwin.so and its wxwin.driver_info. Both must be checked before
// any other PLplot call: the library ends the process when the folder holds
// no driver, and asks for a device on standard input when the one requested
// is unknown.
#pragma once

#include <string>

namespace qv {

constexpr const char* kPlotDeviceName = "wxwin";

// Points PLplot at driverDir and checks that "wxwin" can be used. Returns
// an empty string when it can, else a message for the user. Once a check
// has succeeded, later calls answer from it (the library reads its driver
// folder only once per process).
std::string UsePlotDriverFolder(const std::string& driverDir);

// A check has succeeded: drawing through DCPlotStream is safe.
bool PlotDeviceReady();

// The devices PLplot lists (plgDevs).
std::string ListedPlotDevices();

}  // namespace qv

/*
 * Checks a driver folder in two steps before any drawing: CheckFolder reads the device's
 * description and loads its module without PLplot, and only then is PLPLOT_DRV_DIR set and the
 * library asked which devices it lists. g_ready records the first full success and is read by
 * PlotDeviceReady.
 */
#include "plot_device.h"

#include <dlfcn.h>

#include <cstdlib>
#include <fstream>

#include <plplot.h>

namespace qv {

namespace {

bool g_ready = false;

// The folder must hold the device's description and a module that loads
// and exports the device's dispatch entry; PLplot would otherwise end the
// process or prompt on standard input.
std::string CheckFolder(const std::string& dir) {
  const std::string info = dir + "/" + kPlotDeviceName + ".driver_info";
  std::ifstream in(info);
  std::string line;
  // The description's first line must start with "wxwin:"; rfind from position 0 tests only that
  // prefix.
  if (!in || !std::getline(in, line) ||
      line.rfind(std::string(kPlotDeviceName) + ":", 0) != 0) {
    return "missing or unreadable " + info;
  }
  const std::string module = dir + "/" + kPlotDeviceName + ".so";
  // Loaded only to test for the dispatch entry, then closed again.
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    return "cannot load " + module + (why != nullptr ? std::string(": ") + why : "");
  }
  const bool exported =
      dlsym(handle, (std::string("plD_dispatch_init_") + kPlotDeviceName).c_str()) != nullptr;
  dlclose(handle);
  if (!exported) return module + " is not a PLplot driver for " + kPlotDeviceName;
  return {};
}

}  // namespace

std::string ListedPlotDevices() {
  // plgDevs fills caller arrays of at most count entries.
  const char* menuStore[64];
  const char* nameStore[64];
  const char** menus = menuStore;
  const char** names = nameStore;
  int count = 64;
  // count goes in as the arrays' capacity (64) and comes back as the number of devices listed.
  plgDevs(&menus, &names, &count);
  std::string list;
  for (int i = 0; i < count; ++i) {
    if (!list.empty()) list += ' ';
    list += names[i];
  }
  return list;
}

std::string UsePlotDriverFolder(const std::string& driverDir) {
  const std::string problem = CheckFolder(driverDir);
  if (!problem.empty()) {
    return "The plotting device \"" + std::string(kPlotDeviceName) +
           "\" cannot be used (" + problem + "). Plots will not be drawn.";
  }
  // After a success the variable is left as it was.
  if (!g_ready) setenv("PLPLOT_DRV_DIR", driverDir.c_str(), 1);
  // Padding with spaces makes the search match only a whole name, not "wxwin" inside a longer one.
  const std::string listed = " " + ListedPlotDevices() + " ";
  if (listed.find(std::string(" ") + kPlotDeviceName + " ") == std::string::npos) {
    return "The plotting library does not list the device \"" +
           std::string(kPlotDeviceName) + "\" (it lists:" + listed +
           "). Plots will not be drawn.";
  }
  g_ready = true;
  return {};
}

bool PlotDeviceReady() { return g_ready; }

}  // namespace qv

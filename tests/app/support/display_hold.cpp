/*
 * Opens an Xlib connection only when DISPLAY is set, retrying every 20 ms for up to 30 seconds
 * while the server refuses, and closes it on destruction only if one was opened.
 */
#include "display_hold.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <X11/Xlib.h>

namespace qv::test {

DisplayHold::DisplayHold() {
  if (std::getenv("DISPLAY") == nullptr) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while ((m_display = XOpenDisplay(nullptr)) == nullptr &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

DisplayHold::~DisplayHold() {
  if (m_display != nullptr) XCloseDisplay(static_cast<Display*>(m_display));
}

}  // namespace qv::test

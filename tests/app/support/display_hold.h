// Waits for the X server and keeps a connection to it open while the
// toolkit opens its own.
//
// Xvfb resets itself whenever its last client disconnects and refuses
// connections while it does so. The GUI test programs run in parallel on one
// server, so a program starting just as the others end can be refused and
// fail before its first test. Holding a connection from the moment the server
// accepts one until the toolkit is connected leaves no room for a reset.
#pragma once

namespace qv::test {

class DisplayHold {
 public:
  // Retries for a while when the server refuses; holds nothing when there
  // is no DISPLAY or the server never accepted.
  DisplayHold();
  ~DisplayHold();
  DisplayHold(const DisplayHold&) = delete;
  DisplayHold& operator=(const DisplayHold&) = delete;

 private:
  void* m_display = nullptr;  // Display*, kept out of this header for Xlib's macros
};

}  // namespace qv::test

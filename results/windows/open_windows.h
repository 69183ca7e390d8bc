// Bookkeeping of the open result windows: at most one open window per result
// code and kind (plot, text, statistics), and the number of open plot
// windows. Main thread only.
#pragma once

#include <array>

#include "result_codes.h"

class wxWindow;

namespace qv {

// One kind's open flags, indexed by result code 1..72. A set flag records
// which window holds it, so that a window going away clears the flag only
// while it is still its own: a newer window of the same code may hold it by
// then.
class OpenWindowFlags {
 public:
  // The code's window of this kind is open.
  bool operator[](int code) const { return Owner(code) != nullptr; }
  // The window holding the code's flag, null when none (or bad code).
  wxWindow* Owner(int code) const;
  // Sets the code's flag, held by `window`.
  void Set(int code, wxWindow* window);
  // Clears the code's flag when `window` holds it; returns whether it did.
  bool Release(int code, const wxWindow* window);
  // Clears every flag and destroys the windows that held them (deferred
  // destruction of top-level windows), codes in ascending order.
  void DestroyAll();

 private:
  std::array<wxWindow*, kResultCodeCount + 1> m_owners{};
};

}  // namespace qv

extern qv::OpenWindowFlags g_plotFrameOpen;
extern qv::OpenWindowFlags g_textWindowOpen;
extern qv::OpenWindowFlags g_statisticsWindowOpen;
// Open plot windows; the main window refuses a run while it is above 0.
extern int g_plotFrameCount;

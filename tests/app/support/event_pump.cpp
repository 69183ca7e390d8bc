/*
 * PumpPending yields to native events when a loop is active, then runs pending and idle handlers;
 * PumpUntil repeats that every 2 ms, checking done after each pass, so a condition already true
 * succeeds even with a zero timeout.
 */
#include "event_pump.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

namespace qv::test {

void PumpPending() {
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  if (loop != nullptr) loop->YieldFor(wxEVT_CATEGORY_ALL);
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();  // also deletes windows whose Destroy was delayed
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    PumpPending();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    wxMilliSleep(2);
  }
}

}  // namespace qv::test

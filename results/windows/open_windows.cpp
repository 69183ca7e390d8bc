/*
 * Defines the three global open-window flag sets and the plot-frame count. It also implements the
 * per-code owner table, where slot 0 is unused and codes 1..kResultCodeCount index the table
 * directly.
 */
#include "open_windows.h"

#include <wx/window.h>

#include "plot_frame_factory.h"

qv::OpenWindowFlags g_plotFrameOpen;
qv::OpenWindowFlags g_textWindowOpen;
qv::OpenWindowFlags g_statisticsWindowOpen;
int g_plotFrameCount = 0;

namespace qv {

wxWindow* OpenWindowFlags::Owner(int code) const {
  // Codes outside the valid range read as "no owner" instead of indexing past the table.
  return is_result_code(code) ? m_owners[static_cast<size_t>(code)] : nullptr;
}

void OpenWindowFlags::Set(int code, wxWindow* window) {
  if (is_result_code(code)) m_owners[static_cast<size_t>(code)] = window;
}

bool OpenWindowFlags::Release(int code, const wxWindow* window) {
  // A null window, or a window that no longer holds the flag, changes nothing. This keeps a newer
  // window's flag for the same code in place.
  if (window == nullptr || Owner(code) != window) return false;
  m_owners[static_cast<size_t>(code)] = nullptr;
  return true;
}

void OpenWindowFlags::DestroyAll() {
  for (int code = 1; code <= kResultCodeCount; ++code) {
    wxWindow* window = Owner(code);
    if (window == nullptr) continue;
    // The slot is cleared before Destroy, so a Release during that window's close finds no flag
    // and returns false.
    m_owners[static_cast<size_t>(code)] = nullptr;
    window->Destroy();
  }
}

void PlotFrameClosed(int code, wxWindow* frame) {
  // The count falls only when this frame really held the flag, and it never goes below 0.
  if (g_plotFrameOpen.Release(code, frame) && g_plotFrameCount > 0) --g_plotFrameCount;
}

}  // namespace qv

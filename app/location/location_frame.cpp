/*
 * Implements the location window's child frame. The constructor creates the confirmation window
 * with the main frame as its parent, and the destructor hides and destroys that window if it still
 * exists. The size and move handlers only log to the status line and let default handling go on.
 * Closing lowers g_locationFrameCount, never below zero.
 */
#include "location_frame.h"

#include <wx/log.h>

#include "app_globals.h"
#include "distribution_confirm_frame.h"
#include "location_canvas.h"
#include "main_frame.h"

wxBEGIN_EVENT_TABLE(LocationFrame, wxMDIChildFrame)
  EVT_SIZE(LocationFrame::OnSize)
  EVT_MOVE(LocationFrame::OnMove)
  EVT_MAXIMIZE(LocationFrame::OnMaximize)
  EVT_CLOSE(LocationFrame::OnCloseWindow)
wxEND_EVENT_TABLE()

LocationFrame::LocationFrame(MyFrame* parent, const wxString& title,
                             const wxPoint& pos, const wxSize& size, long style)
    : wxMDIChildFrame(parent, wxID_ANY, title, pos, size,
                      style | wxNO_FULL_REPAINT_ON_RESIZE),
      m_mainFrame(parent) {
  SetIcons(parent->GetIcons());  // the application's icon
  m_confirmFrame = new DistributionConfirmFrame(parent, this);
  SetMinSize(wxSize(100, 100));
}

LocationFrame::~LocationFrame() {
  if (m_confirmFrame) {
    // Hidden first so it vanishes at once, since Destroy on a top-level window may delay the
    // actual deletion.
    m_confirmFrame->Hide();
    m_confirmFrame->Destroy();
  }
}

void LocationFrame::RefreshCanvas() {
  if (m_canvas != nullptr) m_canvas->Refresh();
}

void LocationFrame::OnSize(wxSizeEvent& event) {
  const wxSize frame = GetSize();
  const wxSize client = GetClientSize();
  wxLogStatus("size from event: %dx%d, from frame %dx%d, client %dx%d",
              event.GetSize().x, event.GetSize().y, frame.x, frame.y, client.x,
              client.y);
  // Skip lets the frame lay out its client area as usual after logging.
  event.Skip();
}

void LocationFrame::OnMove(wxMoveEvent& event) {
  const wxPoint frame = GetPosition();
  wxLogStatus("position from event: (%d, %d), from frame (%d, %d)",
              event.GetPosition().x, event.GetPosition().y, frame.x, frame.y);
  event.Skip();
}

// The maximize event is consumed here: no Skip, so no further handling runs.
void LocationFrame::OnMaximize(wxMaximizeEvent& /*event*/) {}

void LocationFrame::OnCloseWindow(wxCloseEvent& event) {
  // The close box commits nothing; the default course destroys the frame.
  if (g_locationFrameCount > 0) --g_locationFrameCount;
  event.Skip();
}

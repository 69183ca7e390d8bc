/*
 * Manages a plot window's life and its claim on the global print target. Activation, and a resize
 * while the frame is the active child, write the frame's code to g_printPlotCode and switch the
 * print tool. Deactivation and destruction give the target up only if the global still holds this
 * frame's code. Closing clears the target outright, reports through PlotFrameClosed and destroys
 * the window, and the destructor reports a second time. FindPlotFrame searches the main window and
 * its MDI client window for a live frame showing a given code.
 */
#include "plot_frame.h"

#include <wx/log.h>

#include "app_globals.h"
#include "command_ids.h"
#include "plot_canvas.h"
#include "plot_frame_factory.h"

#include "app_icon.xpm"

wxBEGIN_EVENT_TABLE(PlotFrame, wxMDIChildFrame)
  EVT_SIZE(PlotFrame::OnSize)
  EVT_MOVE(PlotFrame::OnMove)
  EVT_ACTIVATE(PlotFrame::OnActivate)
  EVT_CLOSE(PlotFrame::OnCloseWindow)
wxEND_EVENT_TABLE()

namespace {

// The weak reference turns null once the toolbar is gone, so this check covers a toolbar destroyed
// before the frame.
void EnablePrintTool(wxToolBar* toolBar, bool enable) {
  if (toolBar != nullptr) toolBar->EnableTool(qv::ID_PRINT_TOOL, enable);
}

}  // namespace

PlotFrame::PlotFrame(wxMDIParentFrame* parent, const wxString& title,
                     const wxPoint& pos, const wxSize& size, long style,
                     wxToolBar* toolBar)
    : wxMDIChildFrame(parent, wxID_ANY, title, pos, size,
                      style | wxNO_FULL_REPAINT_ON_RESIZE),
      m_mainFrame(parent),
      m_toolBar(toolBar) {
  SetIcon(wxICON(icon));
  SetMinSize(wxSize(100, 100));
}

PlotFrame::~PlotFrame() {
  LeavePrintTarget();
  qv::PlotFrameClosed(m_code, this);
  // The canvas is a child window and goes with the frame.
}

void PlotFrame::BecomePrintTarget() {
  g_printPlotCode = m_code;
  // A frame whose opener left m_code at 0 still writes 0 to the global and keeps the tool
  // disabled.
  EnablePrintTool(m_toolBar, m_code > 0);
}

void PlotFrame::LeavePrintTarget() {
  if (g_printPlotCode != m_code) return;  // another plot is in front already
  g_printPlotCode = 0;
  EnablePrintTool(m_toolBar, false);
}

void PlotFrame::OnSize(wxSizeEvent& event) {
  // The tabs behind are resized too, and on GTK every child counts as
  // maximised: only the tab in front becomes the plot to print.
  if (m_mainFrame != nullptr && m_mainFrame->GetActiveChild() == this) BecomePrintTarget();
  // The sizes are only written to the status bar; skipping the event lets the default handling lay
  // out the canvas.
  int frameW = 0, frameH = 0, clientW = 0, clientH = 0;
  GetSize(&frameW, &frameH);
  GetClientSize(&clientW, &clientH);
  wxLogStatus("size from event: %dx%d, from frame %dx%d, client %dx%d",
              event.GetSize().x, event.GetSize().y, frameW, frameH, clientW, clientH);
  event.Skip();
}

void PlotFrame::OnMove(wxMoveEvent& event) {
  const wxPoint framePos = GetPosition();
  wxLogStatus("position from event: (%d, %d), from frame (%d, %d)",
              event.GetPosition().x, event.GetPosition().y, framePos.x, framePos.y);
  event.Skip();
}

void PlotFrame::OnActivate(wxActivateEvent& event) {
  if (event.GetActive()) {
    BecomePrintTarget();
  } else {
    LeavePrintTarget();
  }
  event.Skip();
}

void PlotFrame::OnCloseWindow(wxCloseEvent& /*event*/) {
  // Unlike LeavePrintTarget, this clears the target without checking which code holds it.
  g_printPlotCode = 0;
  EnablePrintTool(m_toolBar, false);
  qv::PlotFrameClosed(m_code, this);
  // Destroy deletes the frame later, and its destructor then calls PlotFrameClosed again, which
  // the bookkeeping treats as a no-op.
  Destroy();
}

PlotFrame* FindPlotFrame(wxWindow* mainFrame, int code) {
  // No main window, or a code of zero or below, never matches a frame.
  if (mainFrame == nullptr || code <= 0) return nullptr;
  // GTK keeps the children in the main window's client area (a notebook).
  wxWindow* holders[] = {mainFrame, nullptr};
  if (auto* parent = dynamic_cast<wxMDIParentFrame*>(mainFrame)) {
    holders[1] = parent->GetClientWindow();
  }
  for (wxWindow* holder : holders) {
    if (holder == nullptr) continue;
    for (wxWindow* child : holder->GetChildren()) {
      auto* frame = dynamic_cast<PlotFrame*>(child);
      // Frames already scheduled for deletion are passed over, so a closing window is not handed
      // back as open.
      if (frame != nullptr && frame->m_code == code && !frame->IsBeingDeleted()) {
        return frame;
      }
    }
  }
  return nullptr;
}

/*
 * Acts as the black drawing surface of the Animation dialog. Its paint handler gives the paint DC
 * to the dialog's DrawMap, and m_paintDC points at that DC only while the handler runs.
 */
#include "animation_panel.h"

#include <wx/dcclient.h>

#include "animation.h"

wxBEGIN_EVENT_TABLE(AnimationPanel, wxPanel)
  EVT_PAINT(AnimationPanel::OnPaint)
wxEND_EVENT_TABLE()

AnimationPanel::AnimationPanel(Animation* dialog, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style) {
  Create(dialog, id, pos, size, style);
}

bool AnimationPanel::Create(Animation* dialog, wxWindowID id, const wxPoint& pos,
                            const wxSize& size, long style) {
  // The dialog pointer is stored before the window is created, so any paint already finds it.
  m_dialog = dialog;
  if (!wxPanel::Create(dialog, id, pos, size, style)) return false;
  SetBackgroundColour("BLACK");
  return true;
}

void AnimationPanel::OnPaint(wxPaintEvent& /*event*/) {
  // A wxPaintDC may only be built inside a paint handler. It lives until the handler returns.
  wxPaintDC dc(this);
  m_paintDC = &dc;
  dc.SetBackground(*wxBLACK_BRUSH);
  m_dialog->DrawMap(dc);
  m_paintDC = nullptr;
}

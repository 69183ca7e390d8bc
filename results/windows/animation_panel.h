// The drawing surface of the animation dialog: a black panel whose paint
// handler has the dialog draw the chosen frame.
#pragma once

#include <wx/panel.h>

class Animation;
class wxPaintDC;

class AnimationPanel : public wxPanel {
 public:
  AnimationPanel() = default;
  AnimationPanel(Animation* dialog, wxWindowID id, const wxPoint& pos, const wxSize& size,
                 long style);
  bool Create(Animation* dialog, wxWindowID id, const wxPoint& pos, const wxSize& size,
              long style);

 private:
  void OnPaint(wxPaintEvent& event);

  Animation* m_dialog = nullptr;
  wxPaintDC* m_paintDC = nullptr;  // valid only while a paint is handled

  wxDECLARE_EVENT_TABLE();
};

// The location window's drawing area: every site of the location grid as a
// small square on a 1000 x 1000 pixel drawing, white when free and red
// (channels) or cyan (vesicles) when marked. A left click toggles the site
// under the pointer in the kind the confirmation window has chosen.
#pragma once

#include <wx/scrolwin.h>

class LocationCanvas : public wxScrolledWindow {
 public:
  LocationCanvas(wxWindow* parent, const wxPoint& pos, const wxSize& size);

  // Draws the sites of the current kind; dc has the scroll offset applied.
  void OnDraw(wxDC& dc) override;

 private:
  void OnLeftDown(wxMouseEvent& event);
  void OnSize(wxSizeEvent& event);
  // Scrolls back so that the view ends at the drawing's edge at the
  // latest, as native scrollbars do. A tab of the main window is often
  // larger than the drawing left of or below the start position.
  void KeepViewInsideDrawing();

  wxDECLARE_EVENT_TABLE();
};

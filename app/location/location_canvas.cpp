/*
 * Paints and edits the location grid's sites on a scrolled canvas. Painting and clicking both lay
 * out the grid again first and take the site kind from g_locationMode, so drawing and hit testing
 * use the same squares. A click toggles one site through ToggleSite and repaints only that square.
 * A resize schedules a scroll correction to run after the size event has been handled.
 */
#include "location_canvas.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/pen.h>

#include "core/location_grid.h"
#include "parameter_layer.h"
#include "site_marks.h"

using namespace qv;

wxBEGIN_EVENT_TABLE(LocationCanvas, wxScrolledWindow)
  EVT_LEFT_DOWN(LocationCanvas::OnLeftDown)
  EVT_SIZE(LocationCanvas::OnSize)
wxEND_EVENT_TABLE()

namespace {

SiteKind CurrentKind() {
  return g_locationMode == kVesicleSites ? kVesicleSites : kChannelSites;
}

const wxColour& MarkColour(SiteKind kind) {
  return kind == kChannelSites ? *wxRED : *wxCYAN;
}

}  // namespace

LocationCanvas::LocationCanvas(wxWindow* parent, const wxPoint& pos,
                               const wxSize& size)
    : wxScrolledWindow(parent, wxID_ANY, pos, size,
                       wxVSCROLL | wxHSCROLL | wxSUNKEN_BORDER |
                           wxNO_FULL_REPAINT_ON_RESIZE) {
  SetBackgroundColour(wxColour("BLACK"));
}

void LocationCanvas::OnDraw(wxDC& dc) {
  layout_location_grid();  // the grid follows the geometry last pushed
  const SiteKind kind = CurrentKind();
  const wxBrush freeBrush(*wxWHITE);
  const wxBrush markedBrush(MarkColour(kind));
  dc.SetPen(wxPen(*wxLIGHT_GREY, 1));

  // Every site is drawn, white when free or in the kind's colour when marked, with a light grey
  // outline.
  const int count = get_cell_count();
  for (int site = 0; site < count; ++site) {
    const SiteSquare s = SiteSquareOf(kind, site);
    dc.SetBrush(SiteMarked(kind, site) ? markedBrush : freeBrush);
    dc.DrawRectangle(s.left, s.top, s.side, s.side);
  }
}

void LocationCanvas::OnLeftDown(wxMouseEvent& event) {
  event.Skip();  // focus and the toolkit's own handling go on
  layout_location_grid();
  const SiteKind kind = CurrentKind();
  // Squares are in unscrolled drawing coordinates, so the click is shifted by the scroll offset
  // before hit testing and the square is shifted back for RefreshRect.
  const wxPoint logical = CalcUnscrolledPosition(event.GetPosition());
  const int site = SiteAt(kind, logical.x, logical.y);
  if (site < 0) return;  // between squares or outside the disc

  ToggleSite(kind, site);
  const SiteSquare s = SiteSquareOf(kind, site);
  RefreshRect(wxRect(CalcScrolledPosition(wxPoint(s.left, s.top)),
                     wxSize(s.side, s.side)));
}

void LocationCanvas::OnSize(wxSizeEvent& event) {
  event.Skip();
  // Deferred with CallAfter so the check sees the client size and view start after the toolkit has
  // finished handling the size change.
  CallAfter(&LocationCanvas::KeepViewInsideDrawing);
}

void LocationCanvas::KeepViewInsideDrawing() {
  int unitX = 0;
  int unitY = 0;
  GetScrollPixelsPerUnit(&unitX, &unitY);
  if (unitX <= 0 || unitY <= 0) return;
  const wxSize client = GetClientSize();
  const wxSize drawing = GetVirtualSize();
  // The last start unit rounds up: a 1000-pixel drawing, a 385-pixel client and 10-pixel units
  // give (615 + 9) / 10 = 62, and a client wider than the drawing gives 0.
  const int lastX = std::max(0, (drawing.x - client.x + unitX - 1) / unitX);
  const int lastY = std::max(0, (drawing.y - client.y + unitY - 1) / unitY);
  const wxPoint start = GetViewStart();
  // Scrolls only when the view start is past the limit, so a view already inside the drawing is
  // not moved.
  if (start.x > lastX || start.y > lastY) {
    Scroll(std::min(start.x, lastX), std::min(start.y, lastY));
  }
}

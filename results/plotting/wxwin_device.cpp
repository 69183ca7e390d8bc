// The "wxwin" output device of PLplot, built as a driver module that the
// library loads from the program's driver folder. Every primitive of the
// library becomes a call on the wxDC that the stream carries in its
// device-data slot (set by DCPlotStream before the stream is initialised).
//
// Device coordinates: x from 0 to the page width, y from -height to 0 (the
// library's y grows upwards); a device point (x, y) is the DC point (x, -y).
#include <plplotP.h>
#include <plstrm.h>
#include <drivers.h>

#include <vector>

#include <wx/dc.h>

extern "C" {
// Read by PLplot's driver-information tools: name, menu text, type,
// sequence number, tag.
PLDLLIMPEXP_DRIVER_DATA(const char*) plD_DEVICE_INFO_wxwin =
    "wxwin:Vantor using wxDC:1:wxwin:8:wxwin\n";
PLDLLIMPEXP_DRIVER void plD_dispatch_init_wxwin(PLDispatchTable* pdt);
}

namespace {

// Every page counts as this many millimetres across and down, whatever its
// size in pixels, so text and ticks scale with the window.
constexpr double kPageMillimetres = 600.0;

// The dispatch table names the stream by an incomplete struct type; it is
// the library's PLStream.
using Entry = struct PLStream_struct;
PLStream* StreamOf(Entry* entry) { return reinterpret_cast<PLStream*>(entry); }
wxDC* DcOf(PLStream* pls) { return static_cast<wxDC*>(pls->dev_data); }

void plD_init_wxwin(Entry* entry) {
  PLStream* pls = StreamOf(entry);
  pls->color = 1;
  pls->dev_fill0 = 1;  // solid fills are the device's own
  pls->dev_fill1 = 0;  // patterns are left to the library
  pls->termin = 1;
  pls->nopause = 1;    // a window never waits for a key between pages
  const PLINT width = pls->xlength > 0 ? pls->xlength : 1;
  const PLINT height = pls->ylength > 0 ? pls->ylength : 1;
  plP_setpxl(width / kPageMillimetres, height / kPageMillimetres);
  plP_setphy(0, width, -height, 0);
}

void plD_line_wxwin(Entry* entry, short x1, short y1, short x2, short y2) {
  PLStream* pls = StreamOf(entry);
  if (wxDC* dc = DcOf(pls)) dc->DrawLine(x1, -y1, x2, -y2);
}

void plD_polyline_wxwin(Entry* entry, short* xa, short* ya, PLINT npts) {
  PLStream* pls = StreamOf(entry);
  wxDC* dc = DcOf(pls);
  if (dc == nullptr || npts < 2) return;
  // One call for the whole line: a long series is one stroke, not
  // thousands of separate segments.
  thread_local std::vector<wxPoint> points;
  points.resize(static_cast<size_t>(npts));
  for (PLINT i = 0; i < npts; ++i) points[i] = wxPoint(xa[i], -ya[i]);
  dc->DrawLines(npts, points.data());
}

// Window, memory and printer contexts need nothing at the end of a page:
// the printing framework starts and ends printed pages itself, and starting
// a page here would push the plot off the page being printed.
void plD_eop_wxwin(Entry*) {}
void plD_bop_wxwin(Entry*) {}
void plD_tidy_wxwin(Entry*) {}

void SetColour(wxDC& dc, const PLColor& c) {
  const wxColour colour(c.r, c.g, c.b);
  if (dc.GetPen().IsOk() && dc.GetPen().GetColour() == colour &&
      dc.GetBrush().IsOk() && dc.GetBrush().GetColour() == colour &&
      dc.GetBrush().GetStyle() == wxBRUSHSTYLE_SOLID) {
    return;  // a shaded surface asks for the same colour many times in a row
  }
  wxPen pen = dc.GetPen();
  if (!pen.IsOk()) pen = wxPen(colour);
  pen.SetColour(colour);
  dc.SetPen(pen);
  wxBrush brush = dc.GetBrush();
  if (!brush.IsOk()) brush = wxBrush(colour);
  brush.SetColour(colour);
  brush.SetStyle(wxBRUSHSTYLE_SOLID);
  dc.SetBrush(brush);
}

void plD_state_wxwin(Entry* entry, PLINT op) {
  PLStream* pls = StreamOf(entry);
  wxDC* dc = DcOf(pls);
  if (dc == nullptr) return;
  switch (op) {
    case PLSTATE_WIDTH: {
      wxPen pen = dc->GetPen();
      if (!pen.IsOk()) return;
      pen.SetWidth(static_cast<int>(pls->width));
      dc->SetPen(pen);
      break;
    }
    case PLSTATE_COLOR0:
      SetColour(*dc, pls->cmap0[pls->icol0]);
      break;
    case PLSTATE_COLOR1:
      SetColour(*dc, pls->curcolor);
      break;
    default:
      break;
  }
}

void FillPolygon(PLStream* pls) {
  wxDC* dc = DcOf(pls);
  const PLINT n = pls->dev_npts;
  if (dc == nullptr || n < 1) return;
  thread_local std::vector<wxPoint> points;
  points.resize(static_cast<size_t>(n));
  for (PLINT i = 0; i < n; ++i) points[i] = wxPoint(pls->dev_x[i], -pls->dev_y[i]);
  dc->DrawPolygon(n, points.data(), 0, 0, wxODDEVEN_RULE);
}

void plD_esc_wxwin(Entry* entry, PLINT op, void*) {
  PLStream* pls = StreamOf(entry);
  if (op == PLESC_FILL) FillPolygon(pls);
}

}  // namespace

void plD_dispatch_init_wxwin(PLDispatchTable* pdt) {
  pdt->pl_MenuStr = "Vantor using wxDC";
  pdt->pl_DevName = "wxwin";
  pdt->pl_type = plDevType_Interactive;
  pdt->pl_seq = 8;
  pdt->pl_init = plD_init_wxwin;
  pdt->pl_line = plD_line_wxwin;
  pdt->pl_polyline = plD_polyline_wxwin;
  pdt->pl_eop = plD_eop_wxwin;
  pdt->pl_bop = plD_bop_wxwin;
  pdt->pl_tidy = plD_tidy_wxwin;
  pdt->pl_state = plD_state_wxwin;
  pdt->pl_esc = plD_esc_wxwin;
  pdt->pl_wait = nullptr;
}

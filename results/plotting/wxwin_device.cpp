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

#include "dc_batch.h"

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

// What is drawn goes through the batch, which keeps the calls on the DC
// few. One stream draws at a time.
DcBatch g_batch;

void plD_init_wxwin(Entry* entry) {
  PLStream* pls = StreamOf(entry);
  pls->color = 1;
  pls->dev_fill0 = 1;  // solid fills are the device's own
  pls->dev_fill1 = 0;  // patterns are left to the library
  pls->termin = 1;
  pls->nopause = 1;    // a window never waits for a key between pages
  pls->dev_flush = 1;  // plflush draws what is pending
  const PLINT width = pls->xlength > 0 ? pls->xlength : 1;
  const PLINT height = pls->ylength > 0 ? pls->ylength : 1;
  plP_setpxl(width / kPageMillimetres, height / kPageMillimetres);
  plP_setphy(0, width, -height, 0);
  g_batch.Begin(DcOf(pls));
}

void plD_line_wxwin(Entry*, short x1, short y1, short x2, short y2) {
  const wxPoint points[] = {wxPoint(x1, -y1), wxPoint(x2, -y2)};
  g_batch.Polyline(points, 2);
}

// The library's points as DC points.
const std::vector<wxPoint>& DcPoints(const short* xa, const short* ya, PLINT n) {
  thread_local std::vector<wxPoint> points;
  points.resize(static_cast<size_t>(n > 0 ? n : 0));
  for (PLINT i = 0; i < n; ++i) points[i] = wxPoint(xa[i], -ya[i]);
  return points;
}

void plD_polyline_wxwin(Entry*, short* xa, short* ya, PLINT npts) {
  if (npts < 2) return;
  g_batch.Polyline(DcPoints(xa, ya, npts).data(), npts);
}

// Window, memory and printer contexts need nothing at the end of a page:
// the printing framework starts and ends printed pages itself, and starting
// a page here would push the plot off the page being printed. What is
// pending is drawn.
void plD_eop_wxwin(Entry*) { g_batch.Flush(); }
void plD_bop_wxwin(Entry*) {}
void plD_tidy_wxwin(Entry*) { g_batch.End(); }

void plD_state_wxwin(Entry* entry, PLINT op) {
  PLStream* pls = StreamOf(entry);
  switch (op) {
    case PLSTATE_WIDTH:
      g_batch.SetWidth(static_cast<int>(pls->width));
      break;
    case PLSTATE_COLOR0: {
      const PLColor& c = pls->cmap0[pls->icol0];
      g_batch.SetColour(c.r, c.g, c.b);
      break;
    }
    case PLSTATE_COLOR1:
      g_batch.SetColour(pls->curcolor.r, pls->curcolor.g, pls->curcolor.b);
      break;
    default:
      break;
  }
}

void plD_esc_wxwin(Entry* entry, PLINT op, void*) {
  PLStream* pls = StreamOf(entry);
  if (op == PLESC_FILL && pls->dev_npts > 0) {
    g_batch.Fill(DcPoints(pls->dev_x, pls->dev_y, pls->dev_npts).data(), pls->dev_npts);
  } else if (op == PLESC_FLUSH) {
    g_batch.Flush();
  }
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

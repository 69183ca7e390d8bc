#include "dc_plot_stream.h"

#include <algorithm>
#include <cmath>

#include <wx/dc.h>
#include <wx/graphics.h>

#include "plot_device.h"
#include "raster_page.h"

namespace {

PLINT CurrentStream() {
  PLINT stream = 0;
  ::c_plgstrm(&stream);
  return stream;
}

// Plots on a context drawn at its own scale (a window, a bitmap) are drawn
// without anti-aliasing: the shaded maps are made of thousands of small
// facets, which draw much faster and without seams. A scaled-down printer
// page keeps it: a line thinner than a pixel would otherwise vanish
// wherever it misses the pixels' centres.
wxGraphicsContext* GraphicsOf(wxDC* dc) {
  if (dc == nullptr) return nullptr;
  double scaleX = 1.0, scaleY = 1.0;
  dc->GetUserScale(&scaleX, &scaleY);
  if (scaleX < 1.0 || scaleY < 1.0) return nullptr;
  return dc->GetGraphicsContext();
}

// A bitmap or window drawn at a user scale, from its logical origin: the
// print preview's bitmap of a printed page.
bool IsScaledRaster(const wxDC* dc) {
  if (dc == nullptr || !IsRasterPage(*dc)) return false;
  double scaleX = 1.0, scaleY = 1.0;
  dc->GetUserScale(&scaleX, &scaleY);
  wxCoord originX = 0, originY = 0;
  dc->GetLogicalOrigin(&originX, &originY);
  return (scaleX != 1.0 || scaleY != 1.0) && scaleX > 0.0 && scaleY > 0.0 &&
         originX == 0 && originY == 0;
}

int Scaled(int length, double scale) {
  return std::max(1, static_cast<int>(std::lround(length * scale)));
}

}  // namespace

// The library's own constructors create a new stream and count it among the
// binding's live streams; this one works on the current stream and is never
// counted, so the library is never shut down between drawings and keeps its
// fonts loaded.
//
// A scaled bitmap or window gets the same picture laid out on its own
// pixels at scale 1: the device sizes text, ticks and symbols by the page,
// so only the pen needs the scale (rounded to whole pixels, at least one).
// Drawn so, a long series on the print preview's page takes the device's
// fast path for thin strokes, where a scaled page would have every small
// stroke rendered with anti-aliasing.
DCPlotStream::DCPlotStream(wxDC* dc, int width, int height)
    : plstream(CurrentStream()), m_dc(dc), m_antialias(wxANTIALIAS_DEFAULT) {
  if (IsScaledRaster(dc)) {
    m_unscaled = true;
    dc->GetUserScale(&m_scaleX, &m_scaleY);
    width = Scaled(width, m_scaleX);
    height = Scaled(height, m_scaleY);
    dc->SetUserScale(1.0, 1.0);
    m_pen = dc->GetPen();
    wxPen pen = m_pen.IsOk() ? m_pen : *wxBLACK_PEN;
    pen.SetWidth(Scaled(std::max(1, pen.GetWidth()), std::min(m_scaleX, m_scaleY)));
    dc->SetPen(pen);
  }
  if (wxGraphicsContext* gc = GraphicsOf(dc)) {
    m_antialias = gc->GetAntialiasMode();
    gc->SetAntialiasMode(wxANTIALIAS_NONE);
  }
  ::c_plsdev(qv::kPlotDeviceName);
  ::plsdevdata(dc);
  ::c_plspage(0.0, 0.0, width > 0 ? width : 1, height > 0 ? height : 1, 0, 0);
  ::c_plinit();
}

DCPlotStream::~DCPlotStream() {
  // The base destructor ends the stream (plend1), which closes the page and
  // clears the stream, device-data slot included. What the device still
  // holds is drawn first, in the context's plotting mode.
  ::c_plflush();
  if (wxGraphicsContext* gc = GraphicsOf(m_dc)) {
    gc->SetAntialiasMode(static_cast<wxAntialiasMode>(m_antialias));
  }
  if (m_unscaled) {
    m_dc->SetUserScale(m_scaleX, m_scaleY);
    if (m_pen.IsOk()) m_dc->SetPen(m_pen);
  }
}

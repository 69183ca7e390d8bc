#include "dc_plot_stream.h"

#include <wx/dc.h>
#include <wx/graphics.h>

#include "plot_device.h"

namespace {

PLINT CurrentStream() {
  PLINT stream = 0;
  ::c_plgstrm(&stream);
  return stream;
}

// Plots on a context drawn at its own scale (a window, a bitmap) are drawn
// without anti-aliasing: the shaded maps are made of thousands of small
// facets, which draw much faster and without seams. A scaled-down context
// (the print preview's page) keeps it: a line thinner than a pixel would
// otherwise vanish wherever it misses the pixels' centres.
wxGraphicsContext* GraphicsOf(wxDC* dc) {
  if (dc == nullptr) return nullptr;
  double scaleX = 1.0, scaleY = 1.0;
  dc->GetUserScale(&scaleX, &scaleY);
  if (scaleX < 1.0 || scaleY < 1.0) return nullptr;
  return dc->GetGraphicsContext();
}

}  // namespace

// The library's own constructors create a new stream and count it among the
// binding's live streams; this one works on the current stream and is never
// counted, so the library is never shut down between drawings and keeps its
// fonts loaded.
DCPlotStream::DCPlotStream(wxDC* dc, int width, int height)
    : plstream(CurrentStream()), m_dc(dc), m_antialias(wxANTIALIAS_DEFAULT) {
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
}

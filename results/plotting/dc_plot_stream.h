// A PLplot stream bound to a wxDC: every drawing call made through it lands
// on the device context, by way of the program's "wxwin" device. One object
// lives for one drawing (a paint, a printed page); deleting it ends the
// library's page and clears the stream for the next drawing.
#pragma once

#include <plstream.h>
#include <wx/pen.h>

class wxDC;

class DCPlotStream : public plstream {
 public:
  // Draws on dc over a page of width by height pixels, as the context's
  // user scale maps them. The device context must outlive the object. Only
  // one DCPlotStream may exist at a time.
  DCPlotStream(wxDC* dc, int width, int height);
  ~DCPlotStream() override;

 private:
  wxDC* m_dc;
  int m_antialias;  // the context's anti-aliasing mode, restored at the end
  // A scaled bitmap or window is drawn at its own scale (see the .cpp);
  // its scale and pen are given back at the end.
  bool m_unscaled = false;
  double m_scaleX = 1.0, m_scaleY = 1.0;
  wxPen m_pen;
};

// A PLplot stream bound to a wxDC: every drawing call made through it lands
// on the device context, by way of the program's "wxwin" device. One object
// lives for one drawing (a paint, a printed page); deleting it ends the
// library's page and clears the stream for the next drawing.
#pragma once

#include <plstream.h>

class wxDC;

class DCPlotStream : public plstream {
 public:
  // Draws on dc over a page of width by height pixels. The device context
  // must outlive the object. Only one DCPlotStream may exist at a time.
  DCPlotStream(wxDC* dc, int width, int height);
  ~DCPlotStream() override;

 private:
  wxDC* m_dc;
  int m_antialias;  // the context's anti-aliasing mode, restored at the end
};

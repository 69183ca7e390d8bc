// How a printed page is drawn: the picture is laid out on the page as on a
// screen of the page's size, and the device context is scaled so that it
// fills the page's width. Used by the printout and by the drawing benchmark
// that draws a page as the print preview does.
#pragma once

namespace qv {

// The DC's user scale, and the page size in screen pixels the picture is
// laid out on.
struct PageScaling {
  double userScale = 1.0;
  int pageWidth = 0;
  int pageHeight = 0;
};

// printerPpiX and screenPpiX are pixels per inch across; dcWidth is the
// width of the device context; pageWidth and pageHeight the page in printer
// pixels. Values that would divide by zero give scale 1 and the page as it
// is.
PageScaling ComputePageScaling(int printerPpiX, int screenPpiX, int dcWidth,
                               int pageWidth, int pageHeight);

}  // namespace qv

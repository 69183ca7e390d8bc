// Printing and previewing the plot in front: the printout draws the plot
// window's picture on the page as on a screen of the page's size, scaled to
// fill the page width.
#pragma once

#include <wx/print.h>

class PlotCanvas;

namespace qv {

// How a page is drawn: the DC's user scale, and the page size in screen
// pixels the picture is laid out on.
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

// Where a window of `size` goes to be centred in `area` (the screen's
// client area): shrunk to the area where it is larger, so it never reaches
// off the screen.
wxRect CentredWithin(const wxRect& area, wxSize size);

}  // namespace qv

class MyPrintout : public wxPrintout {
 public:
  // The title is not used: every job is called "Printout".
  MyPrintout(const wxString& title, PlotCanvas* plot);

  bool OnBeginDocument(int startPage, int endPage) override;
  bool HasPage(int page) override;
  bool OnPrintPage(int page) override;
  void GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) override;

 private:
  PlotCanvas* m_plot;
  wxDC* m_dc = nullptr;
};

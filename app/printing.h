// Printing and previewing the plot in front: the printout draws the plot
// window's picture on the page as on a screen of the page's size, scaled to
// fill the page width.
#pragma once

#include <wx/print.h>

#include "page_scaling.h"

class PlotCanvas;

namespace qv {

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

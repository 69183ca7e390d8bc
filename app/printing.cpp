/*
 * Centres a window within a screen area, and prints a plot canvas as a single page. OnPrintPage
 * takes the printout's device context, scales it by what ComputePageScaling derives from printer
 * and screen resolution and page size, lets the canvas draw its plot kind at the scaled page size,
 * then restores an unscaled context.
 */
#include "printing.h"

#include <wx/utils.h>

#include "plot_canvas.h"
#include "plot_data.h"

namespace qv {

// DecTo shrinks each side to the area's; e.g. area (0, 0, 1000, 800) and size 1200x600 give
// 1000x600 placed at x 0, y 100.
wxRect CentredWithin(const wxRect& area, wxSize size) {
  size.DecTo(area.GetSize());
  return {area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2,
          size.x, size.y};
}

}  // namespace qv

MyPrintout::MyPrintout(const wxString& /*title*/, PlotCanvas* plot)
    : wxPrintout("Printout"), m_plot(plot) {}

bool MyPrintout::OnBeginDocument(int startPage, int endPage) {
  return wxPrintout::OnBeginDocument(startPage, endPage);
}

bool MyPrintout::HasPage(int page) { return page >= 1 && page <= 6; }

// The job reports a single page, so the print dialog's page range is always page 1.
void MyPrintout::GetPageInfo(int* minPage, int* maxPage, int* selPageFrom,
                             int* selPageTo) {
  *minPage = *maxPage = *selPageFrom = *selPageTo = 1;
}

bool MyPrintout::OnPrintPage(int /*page*/) {
  m_dc = GetDC();
  if (m_dc == nullptr) return false;
  // A long series takes a moment to draw; the preview shows an empty page
  // meanwhile.
  const wxBusyCursor busy;
  int printerPpiX = 0, printerPpiY = 0, screenPpiX = 0, screenPpiY = 0;
  GetPPIPrinter(&printerPpiX, &printerPpiY);
  GetPPIScreen(&screenPpiX, &screenPpiY);
  int dcWidth = 0, dcHeight = 0;
  m_dc->GetSize(&dcWidth, &dcHeight);
  int pageWidth = 0, pageHeight = 0;
  GetPageSizePixels(&pageWidth, &pageHeight);
  const qv::PageScaling page =
      qv::ComputePageScaling(printerPpiX, screenPpiX, dcWidth, pageWidth, pageHeight);
  m_dc->SetUserScale(page.userScale, page.userScale);
  // Every plot kind prints the picture its window shows, secretion plots
  // included.
  const qv::PlotKind kind = m_plot != nullptr ? qv::PlotKindOf(m_plot->GetCode())
                                               : qv::PlotKind::None;
  // With no canvas, an unknown plot code or a zero page size, the page stays blank but still
  // counts as printed.
  if (kind != qv::PlotKind::None && page.pageWidth > 0 && page.pageHeight > 0) {
    m_plot->DrawPlot(*m_dc, static_cast<int>(kind), page.pageWidth, page.pageHeight);
  }
  m_dc->SetDeviceOrigin(0, 0);
  m_dc->SetUserScale(1.0, 1.0);
  return true;
}

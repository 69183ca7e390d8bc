/*
 * Derives the device context's user scale and the laid-out page size from the printer and screen
 * resolutions.
 */
#include "page_scaling.h"

namespace qv {

PageScaling ComputePageScaling(int printerPpiX, int screenPpiX, int dcWidth,
                               int pageWidth, int pageHeight) {
  PageScaling out;
  out.pageWidth = pageWidth;
  out.pageHeight = pageHeight;
  if (printerPpiX <= 0 || screenPpiX <= 0 || dcWidth <= 0 || pageWidth <= 0) {
    return out;
  }
  // Example: printer 600 ppi and screen 96 ppi give scale 6.25; with dcWidth and pageWidth both
  // 4800, userScale is 6.25 and the page is laid out 768 pixels wide.
  const double scale = static_cast<double>(printerPpiX) / static_cast<double>(screenPpiX);
  out.userScale = (static_cast<double>(dcWidth) / pageWidth) * scale;
  out.pageWidth = static_cast<int>(pageWidth / scale);
  out.pageHeight = static_cast<int>(pageHeight / scale);
  return out;
}

}  // namespace qv

// Whether a device context paints pixels the program sees: a bitmap or a
// window. Printer pages never are: they are drawn at a resolution of their
// own, or as shapes.
#pragma once

#include <wx/dc.h>
#include <wx/dcmemory.h>

inline bool IsRasterPage(const wxDC& dc) {
  return dynamic_cast<const wxMemoryDC*>(&dc) != nullptr || dc.GetWindow() != nullptr;
}

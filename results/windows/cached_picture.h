// A window's picture kept as a bitmap. A plot of a long run series takes
// tens of milliseconds to draw even on a bitmap, and several times that
// straight on a window (the window system renders each stroke); the window
// draws its picture once into a bitmap and its paints only copy the bitmap
// to the screen. The picture is drawn again only when the window's size
// changes or the window is told that what it shows has changed.
#pragma once

#include <functional>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxDC;

class CachedPicture {
 public:
  // Draws a picture of width by height pixels on dc.
  using Draw = std::function<void(wxDC& dc, int width, int height)>;

  // What the window shows changed: the next Get draws the picture again.
  void Invalidate() { m_bitmap = wxNullBitmap; }

  // The picture of `size`, on a bitmap cleared to `background` and drawn
  // by `draw` when the bitmap is missing or of another size. An empty size
  // gives a null bitmap.
  const wxBitmap& Get(const wxSize& size, const wxColour& background, const Draw& draw);

  // Get's picture copied onto dc at its origin.
  void Paint(wxDC& dc, const wxSize& size, const wxColour& background, const Draw& draw);

 private:
  wxBitmap m_bitmap;
};

/*
 * Keeps one rendered picture in a bitmap and redraws it only when the bitmap is missing or the
 * requested size differs. Paint copies that bitmap to a DC.
 */
#include "cached_picture.h"

#include <wx/brush.h>
#include <wx/dcmemory.h>

const wxBitmap& CachedPicture::Get(const wxSize& size, const wxColour& background,
                                   const Draw& draw) {
  if (size.x <= 0 || size.y <= 0) {
    Invalidate();
    return m_bitmap;
  }
  // Only the size is compared. A different background or draw function alone does not redraw the
  // picture; Invalidate is needed for that.
  if (m_bitmap.IsOk() && m_bitmap.GetSize() == size) return m_bitmap;
  // 24 bits, as the plotting device's pictures are drawn and tested.
  m_bitmap = wxBitmap(size, 24);
  wxMemoryDC dc(m_bitmap);
  dc.SetBackground(wxBrush(background));
  dc.Clear();
  draw(dc, size.x, size.y);
  return m_bitmap;
}

void CachedPicture::Paint(wxDC& dc, const wxSize& size, const wxColour& background,
                          const Draw& draw) {
  const wxBitmap& picture = Get(size, background, draw);
  // For an empty size the bitmap is null, so nothing is drawn.
  if (picture.IsOk()) dc.DrawBitmap(picture, 0, 0);
}

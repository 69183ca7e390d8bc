// What the "wxwin" device draws, gathered into as few device-context calls
// as give the same picture. The library sends a plot as many small pieces:
// a point symbol is a few short strokes, a shaded map thousands of small
// facets each in its own colour call. Here
//   - a stroke that starts where the previous one ended continues it: the
//     two go out as one DrawLines call;
//   - a stroke drawn again in the same pen since the last change of pen or
//     fill is left out (the same opaque pixels again);
//   - on a raster page drawn at its own scale without anti-aliasing (a
//     window, a bitmap), a thin stroke whose pixels are certain is taken
//     as pixels, and the new pixels of the strokes of one pen are filled
//     as a few rectangles (stroke_cover.h); the other thin strokes there
//     are drawn segment by segment in one call, so the pixels are always
//     those of the library's segments drawn one by one. A long stroke (a
//     series' line) is taken segment by segment, and only its segments
//     whose pixels are not certain are drawn, one by one;
//   - consecutive convex facets of one colour go out as one DrawPolyPolygon
//     call, each turned the same way round so that together they cover
//     exactly what they cover one by one;
//   - the pen and brush are set only when the colour or width changes.
// Nothing changes order: whatever is pending is drawn before a change of
// colour or width, before a fill follows strokes or strokes a fill, and at
// Flush.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include <wx/gdicmn.h>

#include "stroke_cover.h"

class wxDC;

class DcBatch {
 public:
  // Starts drawing on dc (null: nothing is drawn). The current pen and
  // brush of dc are kept until the first colour is set.
  void Begin(wxDC* dc);
  // Draws whatever is pending; the batch keeps its DC and colour.
  void Flush();
  // Flush, then forget the DC.
  void End();

  // Pen and brush colour, and pen width in pixels (0 is the thinnest).
  void SetColour(unsigned char r, unsigned char g, unsigned char b);
  void SetWidth(int width);

  // A stroke through n points (n >= 2).
  void Polyline(const wxPoint* points, int n);
  // A filled polygon of n points, outlined in the same colour; the
  // even-odd rule decides what is inside.
  void Fill(const wxPoint* points, int n);

 private:
  void FinishStroke();
  void FlushStrokes();
  void FlushPixels();
  void TakeSegmentsAsPixels();
  void StrokeSegments(const wxPoint* points, int n);
  void FlushFills();
  void ApplyColour();
  void ForgetDrawn();
  void ForgetPen();
  bool PenIsThin() const;

  wxDC* m_dc = nullptr;
  bool m_haveColour = false;
  bool m_colourApplied = true;
  unsigned char m_r = 0, m_g = 0, m_b = 0;

  // The stroke being continued.
  std::vector<wxPoint> m_stroke;
  // Strokes drawn since the last change of pen or fill, by their points.
  std::unordered_set<std::string> m_drawn;
  // The pixels those strokes lit, on a page whose pixels can be told
  // (m_pixelPage) while the pen is one pixel wide (m_thinPen).
  StrokeCover m_cover;
  bool m_pixelPage = false;
  bool m_thinPen = false;

  // Facets waiting for one DrawPolyPolygon call.
  std::vector<wxPoint> m_fillPoints;
  std::vector<int> m_fillCounts;
};

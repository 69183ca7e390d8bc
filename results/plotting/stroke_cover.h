// The pixels that the strokes of one pen light on a raster page, worked
// out without the renderer where they are certain. A long series plotted
// with point symbols sends tens of thousands of small symbol strokes, and
// stroking each through the renderer costs far more than the pixels it
// lights: a stroke whose pixels are certain is taken as pixels instead
// (most of them are already lit by its neighbours), and the new pixels go
// out as a few filled rectangles.
//
// The model is that of a one-pixel pen without anti-aliasing, its path
// through the pixel centres (as the toolkit draws odd-width pens), with
// round ends and joins: a pixel is lit when its centre lies within half a
// pixel of a segment. Pixel centres lie on whole coordinates, so their
// distances from a segment between whole points are never exactly half a
// pixel; distances close to it are left undecided, and a stroke with an
// undecided pixel not yet lit is left to the renderer.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <wx/gdicmn.h>

class StrokeCover {
 public:
  // A page of width by height pixels with nothing lit.
  void Reset(int width, int height);
  // Nothing counts as lit any more (the pen changed, or a fill may have
  // painted over the strokes); pixels not yet taken are dropped.
  void Forget();

  // The stroke through the n points lights only certain pixels (or
  // undecided ones that are lit already): notes the new ones for TakeRuns
  // and returns true. Otherwise notes the pixels it surely lights and
  // returns false: the renderer must draw it. Pixels off the page do not
  // count.
  bool TakeAsPixels(const wxPoint* points, int n);
  // The pixels taken since the last call, as rectangles that do not
  // overlap: runs along a row, lengthened down over rows that repeat them.
  std::vector<wxRect> TakeRuns();

 private:
  // Pixels relative to a stroke's first point.
  struct Pixels {
    std::vector<wxPoint> surely;  // lit by the stroke
    std::vector<wxPoint> maybe;   // undecided
  };

  bool OnPage(int x, int y) const;
  bool IsLit(int x, int y) const;  // on the page only
  const Pixels& PixelsOf(const wxPoint* points, int n);
  void Footprint(const wxPoint* points, int n, Pixels& out);

  // Lit in the current pen: the pixel's stamp equals the current one.
  std::vector<std::uint32_t> m_stamps;
  std::uint32_t m_current = 1;
  int m_width = 0;
  int m_height = 0;
  // Newly lit pixels of strokes taken as pixels.
  std::vector<wxPoint> m_pending;
  // Scratch of TakeRuns: where each row's pixels end, their x by row, and
  // the rectangles of the runs of the row above and of this one.
  std::vector<int> m_rowEnds;
  std::vector<int> m_rowXs;
  std::vector<size_t> m_above;
  std::vector<size_t> m_here;

  // Pixels of the shapes met so far, by their points relative to the first.
  std::unordered_map<std::string, Pixels> m_shapes;
  std::string m_key;
  Pixels m_uncached;
  std::vector<std::uint8_t> m_box;  // scratch: how near each pixel is
};

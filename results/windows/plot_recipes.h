// The pictures of the result windows, drawn through PLplot on any wxDC (a
// window, a memory bitmap, a printed page) over a page of width by height
// pixels. The calcium map recipe and its colour ramp are shared with the
// map animation.
#pragma once

#include <string>

#include "plot_data.h"

class wxDC;
class plstream;

namespace qv {

// Points in red joined by a green line, on axes spanning the extents.
void DrawLinePlot(wxDC& dc, int width, int height, const PlotSeries& series,
                  const PlotLabels& labels);

// The map as a shaded 3-D surface over its grid, coloured by the ramp, with
// z from 0 to zMax (the animation draws all its frames on one scale) or to
// the grid's own largest value.
void DrawCalciumMap(wxDC& dc, int width, int height, const MapGrid& grid,
                    const std::string& title, float zMax);
void DrawCalciumMap(wxDC& dc, int width, int height, const MapGrid& grid,
                    const std::string& title);

// Colour map 1: 256 colours from blue (low) to red (high) through cyan,
// green and yellow.
void SetColourMap(plstream& stream);

}  // namespace qv

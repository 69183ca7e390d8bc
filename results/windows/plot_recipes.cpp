#include "plot_recipes.h"

#include <vector>

#include <wx/dc.h>
#include <wx/dcprint.h>

#include "dc_plot_stream.h"
#include "plot_device.h"

namespace qv {

namespace {

// Colour-map-0 entries of the library's default map.
constexpr PLINT kRed = 1;    // axes, boxes and points
constexpr PLINT kGreen = 3;  // labels, titles and joining lines
constexpr PLINT kPointSymbol = 9;

std::vector<PLFLT> Widened(const std::vector<float>& values) {
  return std::vector<PLFLT>(values.begin(), values.end());
}

// The plots' background brush is black, the colour of the plot windows
// behind the picture. A window or bitmap only keeps the brush for a later
// Clear; GTK's printer page paints itself in it at once, and a printed
// page stays white paper, as the print preview shows it.
void SetPlotBackground(wxDC& dc) {
  if (dynamic_cast<wxPrinterDC*>(&dc) != nullptr) return;
  dc.SetBackground(*wxBLACK_BRUSH);
}

}  // namespace

void SetColourMap(plstream& stream) {
  const PLFLT position[] = {0.0, 1.0};
  const PLFLT hue[] = {240.0, 0.0};
  const PLFLT lightness[] = {0.6, 0.6};
  const PLFLT saturation[] = {0.8, 0.8};
  stream.scmap1n(256);
  stream.scmap1l(false, 2, position, hue, lightness, saturation, nullptr);
}

void DrawLinePlot(wxDC& dc, int width, int height, const PlotSeries& series,
                  const PlotLabels& labels) {
  if (!PlotDeviceReady()) return;
  SetPlotBackground(dc);
  DCPlotStream stream(&dc, width, height);
  stream.col0(kRed);
  stream.env(series.minX, series.maxX, series.minY, series.maxY, 0, 0);
  stream.col0(kGreen);
  stream.lab(labels.x.c_str(), labels.y.c_str(), labels.title.c_str());
  const std::vector<PLFLT> x = Widened(series.x);
  const std::vector<PLFLT> y = Widened(series.y);
  const PLINT n = static_cast<PLINT>(x.size());
  if (n == 0) return;
  stream.col0(kRed);
  stream.poin(n, x.data(), y.data(), kPointSymbol);
  stream.col0(kGreen);
  stream.line(n, x.data(), y.data());
}

void DrawCalciumMap(wxDC& dc, int width, int height, const MapGrid& grid,
                    const std::string& title) {
  DrawCalciumMap(dc, width, height, grid, title, grid.Maximum());
}

void DrawCalciumMap(wxDC& dc, int width, int height, const MapGrid& grid,
                    const std::string& title, float zMax) {
  if (!PlotDeviceReady()) return;
  SetPlotBackground(dc);
  const int side = grid.Side();
  const PLFLT radius = grid.radius;
  const PLFLT zmax = zMax;

  std::vector<PLFLT> axis(side);
  for (int i = 0; i < side; ++i) axis[i] = i - grid.radius;
  std::vector<PLFLT> values(grid.values.begin(), grid.values.end());
  std::vector<const PLFLT*> rows(side);
  for (int i = 0; i < side; ++i) rows[i] = values.data() + static_cast<size_t>(i) * side;

  DCPlotStream stream(&dc, width, height);
  stream.col0(kRed);
  stream.adv(0);
  stream.adv(0);
  stream.vpor(0.0, 1.0, 0.0, 1.0);
  stream.col0(kGreen);
  stream.lab(" ", " ", title.c_str());
  stream.wind(-1.0, 1.0, -0.5, 1.4);
  stream.w3d(1.0, 1.0, 1.0, -radius, radius, -radius, radius, 0.0, zmax, 20.0, 60.0);
  stream.col0(kRed);
  stream.box3("bstu", " ", 0.0, 0, "bstu", " ", 0.0, 0, "bcdmnstuv",
              "Ca Level (microM)", 0.0, 0);
  stream.col0(kRed);
  SetColourMap(stream);
  stream.surf3d(axis.data(), axis.data(), rows.data(), side, side,
                MAG_COLOR | BASE_CONT | SURF_CONT, nullptr, 0);
  stream.col0(kGreen);
  stream.mtex("t", -3.0, 0.5, 0.5, title.c_str());
}

}  // namespace qv

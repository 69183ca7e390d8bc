/*
 * Loads one result into the canvas and paints it. LoadResult picks a loader by the code's plot
 * kind, and each loader copies the data into the canvas's own members, then invalidates the cached
 * picture so the next paint draws it again. OnDraw gives the cached picture a callback into
 * DrawPlot, which draws a line plot or a calcium map by kind. A resize asks for a full refresh.
 */
#include "plot_canvas.h"

#include "plot_frame.h"
#include "plot_recipes.h"
#include "result_codes.h"
#include "run_map_times.h"

using namespace qv;

wxBEGIN_EVENT_TABLE(PlotCanvas, wxScrolledWindow)
  EVT_SIZE(PlotCanvas::OnSize)
wxEND_EVENT_TABLE()

PlotCanvas::PlotCanvas(PlotFrame* parent, const wxPoint& pos, const wxSize& size, int code)
    : wxScrolledWindow(parent, wxID_ANY, pos, size,
                       wxBORDER_SUNKEN | wxNO_FULL_REPAINT_ON_RESIZE),
      m_code(code) {
  SetBackgroundColour(wxColour("BLACK"));
  // Every paint covers the whole window with the picture.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
}

void PlotCanvas::LoadSeries() {
  m_series = LoadSliceSeries(m_code);
  m_labels = SeriesLabels(m_code);
  // Invalidating means the next paint redraws from the new copy instead of reusing the picture of
  // the old data.
  m_picture.Invalidate();
}

void PlotCanvas::LoadMap() {
  m_grid = LoadMapGrid(m_code);
  // The time the map was taken at in the run, not what the outputs dialog
  // holds now.
  m_mapTitle = MapTitle(run_map_time(map_number_of(m_code)));
  m_picture.Invalidate();
}

void PlotCanvas::LoadEvents() {
  m_series = LoadSecretion(m_code);
  m_labels = SecretionLabels(m_code);
  m_picture.Invalidate();
}

void PlotCanvas::LoadAccumulatedEvents() { LoadEvents(); }

void PlotCanvas::LoadResult() {
  switch (PlotKindOf(m_code)) {
    case PlotKind::Series: LoadSeries(); break;
    case PlotKind::Map: LoadMap(); break;
    case PlotKind::Events:
      // LoadAccumulatedEvents only forwards to LoadEvents, so the total code and every other
      // events code load through the same path.
      if (m_code == kSecretionTotalCode) LoadAccumulatedEvents(); else LoadEvents();
      break;
    case PlotKind::None: break;
  }
}

void PlotCanvas::DrawPlot(wxDC& dc, int kind, int width, int height) {
  // Zero in either dimension means the window's size is used, e.g. DrawPlot(dc, 1, 0, 600) draws
  // at the window's size, not at 0 by 600.
  if (width == 0 || height == 0) GetSize(&width, &height);
  switch (static_cast<PlotKind>(kind)) {
    case PlotKind::Series:
    case PlotKind::Events:
      DrawLinePlot(dc, width, height, m_series, m_labels);
      break;
    case PlotKind::Map:
      DrawCalciumMap(dc, width, height, m_grid, m_mapTitle);
      break;
    case PlotKind::None:
      break;
  }
}

void PlotCanvas::OnDraw(wxDC& dc) {
  // The kind is worked out from the code at each paint and captured by value, so the callback
  // needs nothing else from the caller.
  const int kind = static_cast<int>(PlotKindOf(m_code));
  m_picture.Paint(dc, GetSize(), GetBackgroundColour(),
                  [this, kind](wxDC& bitmap, int width, int height) {
                    DrawPlot(bitmap, kind, width, height);
                  });
}

void PlotCanvas::OnSize(wxSizeEvent& event) {
  // Erasing the whole window lets the picture drawn at the new size replace the old one; Skip lets
  // the default size handling run as well.
  Refresh(true);
  event.Skip();
}

// The drawing area of a plot window: keeps its own copy of one result and
// its picture at the window's size, drawn again when the size or the
// result changes; a paint copies the picture to the screen. The printout
// draws the same picture on a page through DrawPlot.
#pragma once

#include <string>

#include <wx/scrolwin.h>

#include "cached_picture.h"
#include "plot_data.h"

class PlotFrame;

class PlotCanvas : public wxScrolledWindow {
 public:
  PlotCanvas(PlotFrame* parent, const wxPoint& pos, const wxSize& size, int code);

  int GetCode() const { return m_code; }

  // Copy the result of the canvas's code out of the results store; called
  // once, after the window is built.
  void LoadSeries();
  void LoadMap();
  void LoadEvents();             // code 71
  void LoadAccumulatedEvents();  // code 72
  // The loader of the code's kind.
  void LoadResult();

  // Draws the result as picture `kind` (1 series, 2 map, 3 events). With
  // width and height both non-zero they are the page size in pixels,
  // otherwise the page is the whole window.
  void DrawPlot(wxDC& dc, int kind, int width, int height);

  void OnDraw(wxDC& dc) override;

  const qv::MapGrid& GetMapGrid() const { return m_grid; }
  const std::string& GetMapTitle() const { return m_mapTitle; }

 private:
  void OnSize(wxSizeEvent& event);

  int m_code;
  qv::PlotSeries m_series;  // slice series or secretion events
  qv::PlotLabels m_labels;
  qv::MapGrid m_grid;
  std::string m_mapTitle;
  CachedPicture m_picture;

  wxDECLARE_EVENT_TABLE();
};

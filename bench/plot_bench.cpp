// Times the plot recipes on a 600 x 600 memory DC: time series of 4,000 and
// 40,000 points and calcium maps of radius 25 and 100 cells, and one frame of
// the calcium map animation (300 x 300, one z scale for 24 frames) for
// membrane radii 10, 25 and 50 cells (best of 5). A series of 40,000 points
// as a run records it is also drawn as the print preview shows a printed
// page: laid out on the page in screen pixels and scaled down to the
// preview's bitmap, and painted on a plot window maximised on a 1280 x 1024
// screen as the window paints it.
// Run under a display (xvfb-run). With an output folder, saves each
// picture there as PNG.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "animation.h"
#include "cached_picture.h"
#include "page_scaling.h"
#include "plot_device.h"
#include "plot_recipes.h"

#include <X11/Xlib.h>  // last: its macros clash with names above

namespace {

// The print preview of an A4 page of GTK's 1200 dpi printer at the
// preview's first zoom (70%) on a 96 dpi screen: the page in printer pixels
// and the preview's bitmap of it.
constexpr int kPrinterPpi = 1200;
constexpr int kScreenPpi = 96;
constexpr int kPageWidth = 9917;
constexpr int kPageHeight = 14017;
constexpr int kPreviewWidth = 555;
constexpr int kPreviewHeight = 784;

// The drawing area of a plot window maximised in the main window on a
// 1280 x 1024 screen.
const wxSize kMaximisedPlot(1278, 960);

// The series with the axes spanning its points.
qv::PlotSeries WithExtents(qv::PlotSeries s) {
  s.minX = *std::min_element(s.x.begin(), s.x.end());
  s.maxX = *std::max_element(s.x.begin(), s.x.end());
  s.minY = *std::min_element(s.y.begin(), s.y.end());
  s.maxY = *std::max_element(s.y.begin(), s.y.end());
  return s;
}

qv::PlotSeries Series(int n) {
  qv::PlotSeries s;
  for (int i = 0; i < n; ++i) {
    const float t = 0.01f * i;
    s.x.push_back(t);
    s.y.push_back(1.0f + std::sin(t * 0.05f) + 0.2f * std::sin(t * 3.0f));
  }
  return WithExtents(s);
}

// A series as a run records it: counts of ions in a small slice, so the
// value jumps by whole ions from one step to the next around a slowly
// changing mean, and the joining line crosses much of the plot at every
// step.
qv::PlotSeries CountedSeries(int n) {
  std::mt19937 random(12345);
  qv::PlotSeries s;
  constexpr float kOneIon = 3.4108479f;  // microM of one ion in the slice
  for (int i = 0; i < n; ++i) {
    const float t = 0.000375657f * (i + 1);
    const double mean = 4.0 + 6.0 * std::sin(3.14159 * i / n);
    std::poisson_distribution<int> ions(mean);
    s.x.push_back(t);
    s.y.push_back(kOneIon * ions(random));
  }
  return WithExtents(s);
}

qv::MapGrid Map(int radius) {
  std::vector<int> x, y;
  std::vector<float> v;
  for (int j = -radius; j <= radius; ++j) {
    for (int i = -radius; i <= radius; ++i) {
      if (i * i + j * j > radius * radius) continue;
      x.push_back(i); y.push_back(j);
      const float r = std::hypot(i - radius / 3.0f, j + radius / 4.0f) / radius;
      v.push_back(5.0f * std::exp(-8.0f * r * r) + 0.5f);
    }
  }
  return qv::BuildMapGrid(x.data(), y.data(), v.data(), static_cast<int>(v.size()));
}

// 24 frames of the map of `radius`, growing from frame to frame.
qv::AnimationFrames AnimationOf(int radius) {
  qv::AnimationFrames frames;
  for (int k = 1; k <= qv::kMaxAnimationFrames; ++k) {
    qv::MapGrid grid = Map(radius);
    for (float& v : grid.values) v *= k / 12.0f;
    frames.zMax = std::max(frames.zMax, grid.Maximum());
    frames.frames.push_back({grid, 0.5f * k});
  }
  return frames;
}

template <typename Draw>
double BestMs(const char* name, const std::string& out, Draw draw,
              wxSize size = wxSize(600, 600)) {
  wxBitmap bitmap(size.x, size.y, 24);
  double best = 1e9;
  for (int rep = 0; rep < 5; ++rep) {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    const auto start = std::chrono::steady_clock::now();
    draw(dc);
    const auto end = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
  }
  if (!out.empty()) bitmap.ConvertToImage().SaveFile(out + "/" + name + ".png", wxBITMAP_TYPE_PNG);
  std::printf("%-18s %8.1f ms\n", name, best);
  return best;
}

// Paints `draw` on a window of `size` as a plot window paints: the picture
// drawn on a bitmap and copied to the window. Each paint draws the picture
// afresh, as after a change of size; the time includes the window system's
// work (the display is synchronised).
template <typename Draw>
double WindowBestMs(const char* name, wxSize size, Draw draw) {
  auto* window = new wxFrame(nullptr, wxID_ANY, name);
  window->SetClientSize(size);
  window->Show();
  CachedPicture picture;
  window->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
    wxPaintDC dc(window);
    picture.Paint(dc, size, *wxBLACK, [&](wxDC& bitmap, int, int) { draw(bitmap); });
  });
  for (int i = 0; i < 10; ++i) wxTheApp->Yield();  // mapped and painted once
  Display* display = static_cast<Display*>(wxGetDisplay());
  double best = 1e9;
  for (int rep = 0; rep < 5; ++rep) {
    picture.Invalidate();
    const auto start = std::chrono::steady_clock::now();
    window->Refresh();
    window->Update();
    XSync(display, False);
    const auto end = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
  }
  window->Destroy();
  std::printf("%-18s %8.1f ms\n", name, best);
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: qv-plot-bench DRIVER_DIR [PNG_DIR]\n");
    return 2;
  }
  const std::string drivers = argv[1];
  const std::string out = argc > 2 ? argv[2] : "";
  int wxArgc = 1;
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(wxArgc, argv) || !wxTheApp->CallOnInit()) return 2;
  wxInitAllImageHandlers();
  delete wxLog::SetActiveTarget(new wxLogStderr);  // never a message box
  if (!out.empty() && !wxFileName::Mkdir(out, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) return 2;
  const std::string problem = qv::UsePlotDriverFolder(drivers);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  const qv::PlotLabels labels{"time (ms)", "Calcium (microM)",
                              "#frCalcium concentration from 0.0nm to 50.0nm"};
  for (int n : {4000, 40000}) {
    const qv::PlotSeries s = Series(n);
    BestMs(("series_" + std::to_string(n)).c_str(), out,
           [&](wxDC& dc) { qv::DrawLinePlot(dc, 600, 600, s, labels); });
  }
  {
    // The printout lays the picture out on the page in screen pixels and
    // scales it down to the preview's bitmap.
    const qv::PlotSeries s = CountedSeries(40000);
    const qv::PageScaling page = qv::ComputePageScaling(kPrinterPpi, kScreenPpi, kPreviewWidth,
                                                        kPageWidth, kPageHeight);
    BestMs("preview_40000", out, [&](wxDC& dc) {
      dc.SetUserScale(page.userScale, page.userScale);
      qv::DrawLinePlot(dc, page.pageWidth, page.pageHeight, s, labels);
      dc.SetUserScale(1.0, 1.0);
    }, wxSize(kPreviewWidth, kPreviewHeight));
    WindowBestMs("window_noisy_40000", kMaximisedPlot, [&](wxDC& dc) {
      qv::DrawLinePlot(dc, kMaximisedPlot.x, kMaximisedPlot.y, s, labels);
    });
  }
  for (int r : {25, 100}) {
    const qv::MapGrid m = Map(r);
    BestMs(("map_r" + std::to_string(r)).c_str(), out,
           [&](wxDC& dc) { qv::DrawCalciumMap(dc, 600, 600, m, "#frCalcium map at 2.500ms"); });
  }
  for (int r : {10, 25, 50}) {
    const qv::AnimationFrames frames = AnimationOf(r);
    BestMs(("animation_r" + std::to_string(r)).c_str(), out,
           [&](wxDC& dc) { qv::draw_animation_frame(dc, frames, 12); });
  }
  wxEntryCleanup();
  return 0;
}

// A main window built as the program builds it, with the plotting device
// connected and a small results store: calcium in slice 1, user map 1 over
// a disk of radius 5, and both secretion series.
#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "plot_device.h"
#include "result_windows_fixture.h"

class ResultsTest : public qv::test::ResultWindowsTest {
 protected:
  static constexpr int kMapRadius = 5;

  void SetUp() override {
    ResultWindowsTest::SetUp();
    ASSERT_EQ("", qv::UsePlotDriverFolder(QV_PLOT_DRIVER_DIR));
    std::vector<qv::test::Point> series, events;
    for (int k = 0; k < 20; ++k) {
      series.push_back({0.1f * k, 0.5f + 0.02f * k * k});
      events.push_back({0.1f * k, static_cast<float>(k % 3)});
    }
    qv::test::add_series(1, series);
    qv::test::add_secretion(events);
    std::vector<qv::test::Cell> disk;
    for (int y = -kMapRadius; y <= kMapRadius; ++y) {
      for (int x = -kMapRadius; x <= kMapRadius; ++x) {
        if (x * x + y * y <= kMapRadius * kMapRadius) {
          disk.push_back({x, y, 10.0f / (1.0f + x * x + y * y)});
        }
      }
    }
    qv::test::add_map(1, disk);
  }
};

// Counts of the pixels of a picture drawn on black by the plot recipes.
struct PixelCounts {
  int red = 0;     // axes and points
  int green = 0;   // labels and lines
  int other = 0;   // anything else not black: the surface colours
};

template <typename Draw>
PixelCounts CountPixels(int width, int height, Draw draw, wxImage* keep = nullptr) {
  wxBitmap bitmap(width, height, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    draw(dc);
  }
  const wxImage image = bitmap.ConvertToImage();
  PixelCounts counts;
  const unsigned char* p = image.GetData();
  for (int i = 0; i < width * height; ++i, p += 3) {
    if (p[0] == 255 && p[1] == 0 && p[2] == 0) ++counts.red;
    else if (p[0] == 0 && p[1] == 255 && p[2] == 0) ++counts.green;
    else if (p[0] != 0 || p[1] != 0 || p[2] != 0) ++counts.other;
  }
  if (keep != nullptr) *keep = image;
  return counts;
}

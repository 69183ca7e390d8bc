// A main window built as the program builds it, with the plotting device
// connected and a small results store: calcium in slice 1, user map 1 over
// a disk of radius 5, and both secretion series.
#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "main_frame_fixture.h"
#include "plot_device.h"
#include "results_store.h"

class ResultsTest : public MainFrameTest {
 protected:
  static constexpr int kMapRadius = 5;

  void SetUp() override {
    MainFrameTest::SetUp();
    ASSERT_EQ("", qv::UsePlotDriverFolder(QV_PLOT_DRIVER_DIR));
    qv::free_results();
    for (int k = 0; k < 20; ++k) {
      float t = 0.1f * k, v = 0.5f + 0.02f * k * k;
      int slice = 1;
      qv::append_ca_slice(t, v, slice);
      int count = k % 3, total = k;
      qv::append_secretion(t, count);
      qv::append_secretion_total(t, total);
    }
    for (int y = -kMapRadius; y <= kMapRadius; ++y) {
      for (int x = -kMapRadius; x <= kMapRadius; ++x) {
        if (x * x + y * y > kMapRadius * kMapRadius) continue;
        float v = 10.0f / (1.0f + x * x + y * y);
        int cx = x, cy = y, col = x + kMapRadius, row = y + kMapRadius, map = 1;
        qv::append_map_cell(cx, cy, v, col, row, map);
      }
    }
  }

  void TearDown() override {
    MainFrameTest::TearDown();
    qv::free_results();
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

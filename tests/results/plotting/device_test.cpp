// The "wxwin" device: PLplot drawing into a memory device context lands on
// the expected pixels, and the driver folder is checked before PLplot could
// end the process or prompt for a device.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "dc_plot_stream.h"
#include "gui_test.h"
#include "plot_device.h"

namespace {

class PlotDeviceTest : public qv::test::GuiTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ("", qv::UsePlotDriverFolder(QV_PLOT_DRIVER_DIR));
  }
};

// A white 300 by 300 picture with whatever `draw` does through a stream.
template <typename Draw>
wxImage Picture(Draw draw) {
  wxBitmap bitmap(300, 300, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    DCPlotStream stream(&dc, 300, 300);
    stream.adv(0);
    stream.vpor(0.0, 1.0, 0.0, 1.0);
    stream.wind(0.0, 1.0, 0.0, 1.0);
    draw(stream);
  }
  return bitmap.ConvertToImage();
}

bool Near(const wxImage& image, int x, int y, unsigned char r, unsigned char g,
          unsigned char b, int radius = 1) {
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px < 0 || py < 0 || px >= image.GetWidth() || py >= image.GetHeight()) continue;
      if (image.GetRed(px, py) == r && image.GetGreen(px, py) == g &&
          image.GetBlue(px, py) == b) {
        return true;
      }
    }
  }
  return false;
}

bool IsWhite(const wxImage& image, int x, int y) { return Near(image, x, y, 255, 255, 255, 0); }

TEST_F(PlotDeviceTest, OnlyTheProgramsDeviceIsListed) {
  EXPECT_EQ("wxwin", qv::ListedPlotDevices());
  EXPECT_TRUE(qv::PlotDeviceReady());
}

TEST_F(PlotDeviceTest, AFolderWithoutTheDeviceGivesAMessage) {
  const std::string empty = qv::test::TestTempDir() + "/no-drivers";
  std::filesystem::create_directories(empty);
  for (const std::string& dir :
       {empty, std::string("/usr/lib/x86_64-linux-gnu/plplot5.15.0/drivers"),
        qv::test::TestTempDir() + "/missing"}) {
    const std::string message = qv::UsePlotDriverFolder(dir);
    EXPECT_NE(std::string::npos, message.find("\"wxwin\" cannot be used")) << dir;
  }
  // A wxwin.driver_info beside no module is refused as well.
  std::ofstream(empty + "/wxwin.driver_info") << "wxwin:Vantor using wxDC:1:wxwin:8:wxwin\n";
  EXPECT_NE(std::string::npos, qv::UsePlotDriverFolder(empty).find("cannot load"));
}

TEST_F(PlotDeviceTest, LibraryTopLeftIsTheContextsTopLeft) {
  // World (0, 1) is the page's top-left corner, (1, 0) its bottom-right.
  const wxImage image = Picture([](DCPlotStream& s) {
    s.col0(1);
    const PLFLT x[] = {0.0, 1.0};
    const PLFLT y[] = {1.0, 0.0};
    s.line(2, x, y);
  });
  EXPECT_TRUE(Near(image, 150, 150, 255, 0, 0));
  EXPECT_TRUE(Near(image, 30, 30, 255, 0, 0));
  EXPECT_TRUE(IsWhite(image, 270, 30));
  EXPECT_TRUE(IsWhite(image, 30, 270));
}

TEST_F(PlotDeviceTest, FillsInTheCurrentColourWithTheOddEvenRule) {
  const wxImage image = Picture([](DCPlotStream& s) {
    s.col0(3);  // green
    const PLFLT bx[] = {0.1, 0.3, 0.3, 0.1};
    const PLFLT by[] = {0.1, 0.1, 0.3, 0.3};
    s.fill(4, bx, by);
    // A five-pointed star drawn in one stroke covers its centre twice.
    s.col0(9);  // blue
    PLFLT sx[5], sy[5];
    for (int i = 0; i < 5; ++i) {
      const double a = M_PI / 2 + i * 4 * M_PI / 5;
      sx[i] = 0.65 + 0.3 * std::cos(a);
      sy[i] = 0.65 + 0.3 * std::sin(a);
    }
    s.fill(5, sx, sy);
  });
  EXPECT_TRUE(Near(image, 60, 240, 0, 255, 0, 0));   // inside the box
  EXPECT_TRUE(IsWhite(image, 150, 150));              // outside both
  EXPECT_TRUE(IsWhite(image, 195, 105));              // the star's centre
  EXPECT_TRUE(Near(image, 195, 30, 0, 0, 255, 2));    // its top point
}

TEST_F(PlotDeviceTest, ThinLinesShowOnAScaledDownPage) {
  // The print preview draws a page of many pixels on a small bitmap.
  wxBitmap bitmap(300, 300, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetUserScale(0.25, 0.25);
    {
      DCPlotStream stream(&dc, 1200, 1200);
      stream.adv(0);
      stream.vpor(0.0, 1.0, 0.0, 1.0);
      stream.wind(0.0, 1.0, 0.0, 1.0);
      stream.col0(1);
      for (int k = 0; k < 8; ++k) {
        const PLFLT x[] = {0.1 + 0.1 * k + 0.013 * k, 0.1 + 0.1 * k + 0.013 * k};
        const PLFLT y[] = {0.2, 0.8};
        stream.line(2, x, y);
      }
    }
    // The context is given back at the scale it came with.
    double scaleX = 0, scaleY = 0;
    dc.GetUserScale(&scaleX, &scaleY);
    EXPECT_DOUBLE_EQ(0.25, scaleX);
    EXPECT_DOUBLE_EQ(0.25, scaleY);
  }
  const wxImage image = bitmap.ConvertToImage();
  for (int k = 0; k < 8; ++k) {
    const int column = static_cast<int>(300 * (0.1 + 0.1 * k + 0.013 * k));
    bool marked = false;
    for (int x = column - 2; x <= column + 2; ++x) marked = marked || !IsWhite(image, x, 150);
    EXPECT_TRUE(marked) << "line " << k;
  }
}

TEST_F(PlotDeviceTest, EveryStreamStartsAfresh) {
  // The same library stream is initialised again and again and never shut
  // down; colours set in one drawing do not leak into the next.
  for (int i = 0; i < 30; ++i) {
    Picture([](DCPlotStream& s) { s.col0(9); });
  }
  const wxImage image = Picture([](DCPlotStream& s) {
    const PLFLT x[] = {0.0, 1.0};
    const PLFLT y[] = {0.5, 0.5};
    s.line(2, x, y);  // the default pen colour of a fresh stream: red
  });
  EXPECT_TRUE(Near(image, 150, 150, 255, 0, 0));
}

}  // namespace

// Printing the plot in front: the page scaling, the printout on memory
// device contexts, and the four print commands through the scripted
// dialogs.

#include <wx/cmndata.h>
#include <wx/display.h>
#include <wx/print.h>

#include "app_globals.h"
#include "command_ids.h"
#include "plot_canvas.h"
#include "plot_frame.h"
#include "plot_frame_factory.h"
#include "printing.h"
#include "results_fixture.h"

namespace {

using qv::test::Dialogs;
using qv::test::PumpPending;
using qv::test::PumpUntil;
using qv::test::SendCommand;

struct ScalingCase {
  int printerPpi, screenPpi, dcWidth, pageWidth, pageHeight;
  double userScale;
  int pw, ph;
};

TEST(PageScalingTest, PageIsLaidOutInScreenPixelsAndScaledToTheWidth) {
  const ScalingCase cases[] = {
      // A printer page at 600 dpi: the DC is the page.
      {600, 96, 4960, 4960, 7016, 6.25, 793, 1122},
      // A preview of the same page shown 1000 pixels wide.
      {600, 96, 1000, 4960, 7016, 6.25 * 1000 / 4960, 793, 1122},
      // Same resolution: nothing to scale.
      {96, 96, 800, 800, 600, 1.0, 800, 600},
      // Nonsense resolutions leave the page as it is.
      {0, 96, 800, 800, 600, 1.0, 800, 600},
      {600, 96, 800, 0, 600, 1.0, 0, 600},
  };
  for (const ScalingCase& c : cases) {
    const qv::PageScaling s =
        qv::ComputePageScaling(c.printerPpi, c.screenPpi, c.dcWidth, c.pageWidth, c.pageHeight);
    EXPECT_DOUBLE_EQ(c.userScale, s.userScale) << c.dcWidth;
    EXPECT_EQ(c.pw, s.pageWidth);
    EXPECT_EQ(c.ph, s.pageHeight);
  }
}

TEST(PreviewPlacementTest, CentredAndShrunkToTheScreen) {
  struct Case {
    wxRect area;
    wxSize size;
    wxRect placed;
  };
  const Case cases[] = {
      // The preview of a portrait page on a 1050-pixel screen.
      {{0, 0, 1680, 1050}, {667, 818}, {506, 116, 667, 818}},
      // Taller than the screen: as tall as the screen.
      {{0, 0, 1024, 768}, {667, 818}, {178, 0, 667, 768}},
      // A client area that does not start at the origin (a panel above).
      {{0, 30, 800, 570}, {900, 400}, {0, 115, 800, 400}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.placed, qv::CentredWithin(c.area, c.size)) << c.size.x << "x" << c.size.y;
  }
}

class PrintingTest : public ResultsTest {
 protected:
  PlotCanvas* OpenFront(int code, const char* label) {
    BuildFrame();
    auto* plot = dynamic_cast<PlotFrame*>(
        qv::CreatePlotFrame(frame, frame->GetMainToolBar(), code, label));
    EXPECT_TRUE(PumpUntil([code] { return g_printPlotCode == code; }));
    return plot->GetCanvas();
  }
};

TEST_F(PrintingTest, ThePrintoutFillsPagesOfEverySizeForEveryKind) {
  // Codes 71 and 72 print the secretion plot their window shows.
  for (int code : {1, 46, 71}) {
    PlotCanvas* canvas = OpenFront(code, "plot");
    for (const wxSize page : {wxSize(400, 560), wxSize(1200, 1700)}) {
      wxImage image;
      const PixelCounts counts = CountPixels(page.x, page.y, [&](wxDC& dc) {
        MyPrintout printout("My printout", canvas);
        printout.SetPPIScreen(96, 96);
        printout.SetPPIPrinter(192, 192);  // the page in printer pixels is 2x the screen
        printout.SetPageSizePixels(page.x, page.y);
        printout.SetDC(&dc);
        EXPECT_TRUE(printout.OnPrintPage(1));
        double sx = 0, sy = 0;
        dc.GetUserScale(&sx, &sy);
        EXPECT_DOUBLE_EQ(1.0, sx);
      }, &image);
      EXPECT_GT(counts.red, 100) << code << " " << page.x;
      EXPECT_GT(counts.green, 100) << code << " " << page.x;
      // Drawn on a screen page half the size and scaled up: the picture
      // reaches the right half of the page.
      int rightmost = 0;
      for (int x = 0; x < page.x; ++x) {
        for (int y = 0; y < page.y; y += 4) {
          if (image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 0) rightmost = x;
        }
      }
      EXPECT_GT(rightmost, page.x * 3 / 4) << code << " " << page.x;
    }
    frame->Destroy();
    PumpUntil([] { return g_printPlotCode == 0; });
  }
}

// The box around whatever is not black.
wxRect DrawnExtent(const wxImage& image) {
  wxRect box;
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      if (image.GetRed(x, y) != 0 || image.GetGreen(x, y) != 0 || image.GetBlue(x, y) != 0) {
        box.Union(wxRect(x, y, 1, 1));
      }
    }
  }
  return box;
}

TEST_F(PrintingTest, APreviewShowsThePagesWholePictureAtEveryZoom) {
  // A page of 400 x 560 screen pixels, as the preview draws it on bitmaps
  // smaller and larger than the page: the same picture, scaled.
  constexpr int kPageWidth = 400, kPageHeight = 560;
  for (int code : {1, 46}) {
    PlotCanvas* canvas = OpenFront(code, "plot");
    const auto previewAt = [&](double zoom) {
      wxImage image;
      CountPixels(static_cast<int>(kPageWidth * zoom), static_cast<int>(kPageHeight * zoom),
                  [&](wxDC& dc) {
                    MyPrintout printout("My printout", canvas);
                    printout.SetPPIScreen(96, 96);
                    printout.SetPPIPrinter(192, 192);
                    printout.SetPageSizePixels(2 * kPageWidth, 2 * kPageHeight);
                    printout.SetDC(&dc);
                    EXPECT_TRUE(printout.OnPrintPage(1));
                  },
                  &image);
      return DrawnExtent(image);
    };
    const wxRect page = previewAt(1.0);
    // The whole picture: from the axis labels at the left to the box at
    // the right, from the title to the time label at the bottom.
    EXPECT_LT(page.GetLeft(), kPageWidth / 10) << code;
    EXPECT_GT(page.GetRight(), kPageWidth * 9 / 10) << code;
    EXPECT_LT(page.GetTop(), kPageHeight / 10) << code;
    EXPECT_GT(page.GetBottom(), kPageHeight * 8 / 10) << code;
    for (double zoom : {0.35, 0.7, 1.5}) {
      const wxRect scaled = previewAt(zoom);
      EXPECT_NEAR(page.GetLeft() * zoom, scaled.GetLeft(), 2) << code << " at " << zoom;
      EXPECT_NEAR(page.GetRight() * zoom, scaled.GetRight(), 2) << code << " at " << zoom;
      EXPECT_NEAR(page.GetTop() * zoom, scaled.GetTop(), 2) << code << " at " << zoom;
      EXPECT_NEAR(page.GetBottom() * zoom, scaled.GetBottom(), 2) << code << " at " << zoom;
    }
    frame->Destroy();
    PumpUntil([] { return g_printPlotCode == 0; });
  }
}

TEST_F(PrintingTest, PrintCommandsGoThroughTheDialogs) {
  OpenFront(1, "[Ca] in Slice 1");
  g_printData->SetOrientation(wxLANDSCAPE);

  Dialogs().ExpectPrintDialog(wxID_CANCEL);  // cancelling prints nothing and says nothing
  SendCommand(frame, qv::ID_MENU_PRINT);
  EXPECT_EQ(wxLANDSCAPE, g_printData->GetOrientation());

  Dialogs().ExpectPrintDialog(wxID_CANCEL);  // Print Options
  SendCommand(frame, qv::ID_MENU_PRINT_OPTIONS);
  Dialogs().ExpectPrintDialog(wxID_CANCEL);  // Print Setup
  SendCommand(frame, qv::ID_MENU_PAGE_SETUP);
  // The settings travel between commands.
  EXPECT_EQ(wxLANDSCAPE, g_printData->GetOrientation());
  EXPECT_EQ(wxLANDSCAPE, g_pageSetupData->GetPrintData().GetOrientation());
  EXPECT_EQ(0u, Dialogs().Pending());
}

TEST_F(PrintingTest, PreviewOpensAOnePageFrame) {
  OpenFront(46, "Calcium Map 1");
  SendCommand(frame, qv::ID_MENU_PRINT_PREVIEW);
  wxPreviewFrame* preview = nullptr;
  for (wxWindow* w : wxTopLevelWindows) {
    if (auto* p = dynamic_cast<wxPreviewFrame*>(w)) preview = p;
  }
  ASSERT_NE(nullptr, preview);
  EXPECT_EQ("Quorvane Print Preview", preview->GetTitle());
  // Centred on the screen once it has the page's size, and within it.
  const wxRect screen = wxDisplay(0u).GetClientArea();
  const wxRect placed = preview->GetRect();
  EXPECT_TRUE(screen.Contains(placed)) << placed.x << "," << placed.y << " "
                                       << placed.width << "x" << placed.height;
  EXPECT_NEAR(screen.GetLeft() + screen.GetRight(), placed.GetLeft() + placed.GetRight(), 2);
  EXPECT_GT(placed.width, 400) << "the page's size, not the default one";
  PumpPending();
}

TEST_F(PrintingTest, NothingInFrontNothingToPrint) {
  BuildFrame();
  SendCommand(frame, qv::ID_MENU_PRINT);          // no dialog expected
  SendCommand(frame, qv::ID_MENU_PRINT_PREVIEW);
  EXPECT_EQ(0u, Dialogs().Pending());
}

}  // namespace

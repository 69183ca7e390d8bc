// Plot windows: each kind opens from a small results store, draws a
// picture that is not blank, follows the front tab for printing and clears
// the print state when closed.
#include <wx/mdi.h>
#include <wx/toolbar.h>

#include "app_globals.h"
#include "cached_picture.h"
#include "command_ids.h"
#include "parameter_layer.h"
#include "plot_canvas.h"
#include "plot_frame.h"
#include "plot_frame_factory.h"
#include "results_fixture.h"

namespace {

using qv::test::PumpPending;
using qv::test::PumpUntil;

class PlotWindowTest : public ResultsTest {
 protected:
  PlotFrame* Open(int code, const char* label) {
    auto* frame = dynamic_cast<PlotFrame*>(
        qv::CreatePlotFrame(this->frame, this->frame->GetMainToolBar(), code, label));
    PumpPending();
    return frame;
  }
  bool PrintToolEnabled() const {
    return frame->GetMainToolBar()->GetToolEnabled(qv::ID_PRINT_TOOL);
  }
};

struct KindCase {
  int code;
  const char* label;
  bool surface;  // a shaded map: colours other than red and green
};

TEST_F(PlotWindowTest, EachKindOpensAndDrawsAPicture) {
  BuildFrame();
  const KindCase cases[] = {
      {1, "[Ca] in Slice 1", false},
      {46, "Calcium Map 1", true},
      {71, "Secretory Events", false},
      {72, "Accum. Secretory Events", false},
  };
  for (const KindCase& c : cases) {
    PlotFrame* plot = Open(c.code, c.label);
    ASSERT_NE(nullptr, plot) << c.code;
    EXPECT_EQ(c.label, plot->GetTitle());
    EXPECT_EQ(c.code, plot->GetCode());
    plot->GetCanvas()->Update();  // paints through OnDraw
    const PixelCounts counts = CountPixels(350, 350, [&](wxDC& dc) {
      plot->GetCanvas()->DrawPlot(dc, static_cast<int>(qv::PlotKindOf(c.code)), 350, 350);
    });
    EXPECT_GT(counts.red, 200) << c.code;
    EXPECT_GT(counts.green, 100) << c.code;
    if (c.surface) {
      EXPECT_GT(counts.other, 2000) << c.code;
    }
  }
}

TEST_F(PlotWindowTest, TheFrontPlotIsThePlotToPrint) {
  BuildFrame();
  PlotFrame* series = Open(1, "[Ca] in Slice 1");
  PlotFrame* map = Open(46, "Calcium Map 1");
  ASSERT_TRUE(PumpUntil([] { return g_printPlotCode == 46; }));
  EXPECT_TRUE(PrintToolEnabled());

  series->Activate();
  ASSERT_TRUE(PumpUntil([] { return g_printPlotCode == 1; }));
  EXPECT_EQ(series, FindPlotFrame(frame, g_printPlotCode));

  // Closing the front plot brings the remaining tab to the front, which
  // becomes the plot to print.
  series->Close();
  ASSERT_TRUE(PumpUntil([] { return g_printPlotCode == 46; }));
  EXPECT_TRUE(PrintToolEnabled());
  map->Close();
  ASSERT_TRUE(PumpUntil([this] { return FindPlotFrame(frame, 46) == nullptr; }));
  EXPECT_EQ(0, g_printPlotCode);
  EXPECT_FALSE(PrintToolEnabled());
}

TEST_F(PlotWindowTest, AMapKeepsItsCellsWhenTheGeometryChangesAfterTheRun) {
  // The geometry dialog changes the layer radius after the run; the map
  // window is sized by the map's own cells.
  int cells = 0;
  qv::membrane_cell_limit(1, 0.2f, 0.5f, 0.05f, cells);
  ASSERT_NE(2 * kMapRadius, qv::get_map_diameter());
  BuildFrame();
  PlotFrame* plot = Open(46, "Calcium Map 1");
  const qv::MapGrid& grid = plot->GetCanvas()->GetMapGrid();
  ASSERT_EQ(kMapRadius, grid.radius);
  EXPECT_FLOAT_EQ(10.0f, grid.value(kMapRadius, kMapRadius));
  EXPECT_FLOAT_EQ(5.0f, grid.value(kMapRadius + 1, kMapRadius));
  EXPECT_FLOAT_EQ(0.0f, grid.value(0, 0));  // a corner outside the disk
}

TEST_F(PlotWindowTest, ClosingAPlotOpenedFromTheOutputDataDialogClearsItsFlagAndThePrintTarget) {
  MyDialog4* dialog = OpenOutputData();
  Press(dialog, MyDialog4::kCalciumPage, 0, 0);
  ASSERT_TRUE(g_plotFrameOpen[1]);
  EXPECT_EQ(1, g_plotFrameCount);
  ASSERT_TRUE(PumpUntil([] { return g_printPlotCode == 1; }));
  EXPECT_TRUE(PrintToolEnabled());

  g_plotFrameOpen.Owner(1)->Close();  // the tab's close box
  ASSERT_TRUE(PumpUntil([this] { return FindPlotFrame(frame, 1) == nullptr; }));
  EXPECT_FALSE(g_plotFrameOpen[1]);
  EXPECT_EQ(0, g_plotFrameCount);
  EXPECT_EQ(0, g_printPlotCode);
  EXPECT_FALSE(PrintToolEnabled());

  // The code can be plotted again.
  Press(dialog, MyDialog4::kCalciumPage, 0, 0);
  EXPECT_TRUE(g_plotFrameOpen[1]);
}

TEST_F(PlotWindowTest, AMapIsTitledWithTheTimeItWasTakenAtInTheRun) {
  qv::test::start_run_with_map_times({2.5f});
  const float later[] = {7.0f};
  qv::set_outputs(1, 9, 1, later);  // the outputs dialog, after the run
  MyDialog4* dialog = OpenOutputData();
  Press(dialog, MyDialog4::kMapPage, 0, 0);
  auto* plot = dynamic_cast<PlotFrame*>(g_plotFrameOpen.Owner(46));
  ASSERT_NE(nullptr, plot);
  EXPECT_EQ("#frCalcium map at 2.500ms", plot->GetCanvas()->GetMapTitle());
}

TEST(CachedPictureTest, DrawsAgainOnlyForANewSizeOrWhenInvalidated) {
  CachedPicture picture;
  int drawings = 0;
  wxSize drawnSize;
  const CachedPicture::Draw draw = [&](wxDC& dc, int width, int height) {
    ++drawings;
    drawnSize = wxSize(width, height);
    dc.SetPen(*wxRED_PEN);
    dc.DrawLine(0, 0, width, 0);
  };
  struct Step {
    wxSize size;
    bool invalidate;
    int drawings;  // in all, after the step
  };
  const Step steps[] = {
      {{40, 30}, false, 1},  // first paint
      {{40, 30}, false, 1},  // uncovered: the same picture
      {{50, 30}, false, 2},  // resized
      {{50, 30}, true, 3},   // new data
      {{0, 30}, false, 3},   // no room: nothing drawn
      {{50, 30}, false, 4},
  };
  for (const Step& step : steps) {
    if (step.invalidate) picture.Invalidate();
    const wxBitmap& bitmap = picture.Get(step.size, *wxBLACK, draw);
    EXPECT_EQ(step.drawings, drawings) << step.size.x;
    if (step.size.x == 0) {
      EXPECT_FALSE(bitmap.IsOk());
      continue;
    }
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(step.size, bitmap.GetSize());
    EXPECT_EQ(step.size, drawnSize);
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(255, image.GetRed(5, 0));  // drawn
    EXPECT_EQ(0, image.GetRed(5, 10));  // background
  }
}

TEST(MapGridTest, CellsFarOutsideTheGridAreDropped) {
  const int x[] = {0, 2, -300, 1};
  const int y[] = {0, -1, 0, 1};
  const float v[] = {1.0f, 2.0f, 9.0f, 3.0f};
  const qv::MapGrid grid = qv::BuildMapGrid(x, y, v, 4);
  EXPECT_EQ(2, grid.radius);
  EXPECT_EQ(25u, grid.values.size());
  EXPECT_FLOAT_EQ(2.0f, grid.value(4, 1));
  EXPECT_FLOAT_EQ(3.0f, grid.Maximum());
}

TEST(PlotLabelsTest, TitlesNameTheResult) {
  EXPECT_EQ("#frCalcium map at 2.500ms", qv::MapTitle(2.5f));
  EXPECT_EQ("F.Buf.1 (microM)", qv::SeriesLabels(10).y);
  EXPECT_EQ("#frBound buffer2 concentration from 0.0nm to 0.0nm", qv::SeriesLabels(45).title);
  EXPECT_EQ("#frAccum Secretory Events ", qv::SecretionLabels(72).title);
  EXPECT_EQ(qv::PlotKind::Map, qv::PlotKindOf(70));
  EXPECT_EQ(qv::PlotKind::Events, qv::PlotKindOf(71));
  EXPECT_EQ(qv::PlotKind::None, qv::PlotKindOf(73));
}

}  // namespace

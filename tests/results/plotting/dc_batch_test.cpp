// The device's batching draws the same picture as drawing every piece on
// its own, every stroke segment by segment: joined and repeated strokes,
// a dense cloud of small point symbols (taken as pixels), facets of one
// colour filled together whichever way they turn, shapes that cannot share
// a fill, and the order of colours and fills.
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include "dc_batch.h"
#include "gui_test.h"

namespace {

using Points = std::vector<wxPoint>;

// One piece of a picture, as the device receives it.
struct Piece {
  enum Kind { Colour, Width, Stroke, Fill } kind;
  Points points;
  wxColour colour;
  int width = 0;
};

Piece Colour(unsigned char r, unsigned char g, unsigned char b) {
  return {Piece::Colour, {}, wxColour(r, g, b)};
}
Piece Width(int w) { return {Piece::Width, {}, wxColour(), w}; }
Piece Stroke(Points p) { return {Piece::Stroke, std::move(p), wxColour()}; }
Piece Fill(Points p) { return {Piece::Fill, std::move(p), wxColour()}; }

wxImage Draw(const std::function<void(wxDC&)>& draw, int side = 200) {
  wxBitmap bitmap(side, side, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
    draw(dc);
  }
  return bitmap.ConvertToImage();
}

// Every piece as its own call, every stroke one segment at a time (as the
// library hands them to the device), the pen and brush set at every
// colour.
void DrawOneByOne(wxDC& dc, const std::vector<Piece>& pieces) {
  for (const Piece& p : pieces) {
    switch (p.kind) {
      case Piece::Colour: {
        wxPen pen = dc.GetPen();
        pen.SetColour(p.colour);
        dc.SetPen(pen);
        dc.SetBrush(wxBrush(p.colour));
        break;
      }
      case Piece::Width: {
        wxPen pen = dc.GetPen();
        pen.SetWidth(p.width);
        dc.SetPen(pen);
        break;
      }
      case Piece::Stroke:
        for (size_t i = 1; i < p.points.size(); ++i) dc.DrawLine(p.points[i - 1], p.points[i]);
        break;
      case Piece::Fill:
        dc.DrawPolygon(static_cast<int>(p.points.size()), p.points.data(), 0, 0,
                       wxODDEVEN_RULE);
        break;
    }
  }
}

void DrawBatched(wxDC& dc, const std::vector<Piece>& pieces) {
  DcBatch batch;
  batch.Begin(&dc);
  for (const Piece& p : pieces) {
    const int n = static_cast<int>(p.points.size());
    switch (p.kind) {
      case Piece::Colour:
        batch.SetColour(p.colour.Red(), p.colour.Green(), p.colour.Blue());
        break;
      case Piece::Width: batch.SetWidth(p.width); break;
      case Piece::Stroke: batch.Polyline(p.points.data(), n); break;
      case Piece::Fill: batch.Fill(p.points.data(), n); break;
    }
  }
  batch.End();
}

int Differences(const wxImage& a, const wxImage& b) {
  int count = 0;
  const unsigned char* pa = a.GetData();
  const unsigned char* pb = b.GetData();
  for (int i = 0; i < a.GetWidth() * a.GetHeight() * 3; ++i) count += pa[i] != pb[i];
  return count;
}

int Lit(const wxImage& image) {
  int count = 0;
  const unsigned char* p = image.GetData();
  for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i, p += 3) {
    count += (p[0] | p[1] | p[2]) != 0;
  }
  return count;
}

class DcBatchTest : public qv::test::GuiTest {};

TEST_F(DcBatchTest, DrawsWhatDrawingEveryPieceOnItsOwnDraws) {
  const std::vector<Piece> pieces = {
      Colour(255, 0, 0),
      // A stroke, its continuation, a repeat, a crossing stroke.
      Stroke({{10, 10}, {60, 20}, {80, 60}}),
      Stroke({{80, 60}, {40, 90}}),
      Stroke({{10, 10}, {60, 20}, {80, 60}}),
      Stroke({{10, 80}, {90, 5}}),
      Colour(0, 0, 255),
      // Facets of one colour turning either way, overlapping.
      Fill({{100, 10}, {190, 10}, {145, 90}}),
      Fill({{100, 60}, {190, 60}, {145, 0}}),
      Fill({{110, 100}, {180, 100}, {180, 150}, {110, 150}, {110, 100}}),
      Fill({{120, 120}, {150, 120}, {150, 120}}),  // all on one line
      // A bow tie and a five-pointed star: never shared.
      Fill({{10, 110}, {70, 170}, {70, 110}, {10, 170}}),
      Fill({{140, 160}, {160, 199}, {110, 170}, {170, 170}, {120, 199}}),
      Fill({{20, 180}, {60, 180}, {40, 199}}),
      // A stroke in red, covered by a green fill, then stroked again: the
      // second stroke is on top.
      Colour(255, 0, 0),
      Stroke({{100, 180}, {190, 195}}),
      Colour(0, 255, 0),
      Fill({{95, 175}, {199, 175}, {199, 199}, {95, 199}}),
      Colour(255, 0, 0),
      Stroke({{100, 180}, {190, 195}}),
      // A wider pen.
      Width(3),
      Stroke({{5, 100}, {95, 100}}),
      Width(0),
      Colour(0, 255, 0),
      Stroke({{5, 104}, {95, 104}}),
  };
  const wxImage alone = Draw([&](wxDC& dc) { DrawOneByOne(dc, pieces); });
  const wxImage batched = Draw([&](wxDC& dc) { DrawBatched(dc, pieces); });
  EXPECT_GT(Lit(alone), 5000);
  EXPECT_EQ(0, Differences(alone, batched));
  // The stroke drawn again after the fill shows.
  EXPECT_EQ(255, batched.GetRed(145, 188));
  EXPECT_EQ(0, batched.GetGreen(145, 188));
}

// A closed polyline round (cx, cy), a point symbol as the library draws it
// a few pixels across, with a sharp turn back at its start.
Points Symbol(double cx, double cy, double radius) {
  Points points = {{static_cast<int>(cx) + 1, static_cast<int>(cy) + 2}};
  for (int k = 0; k <= 16; ++k) {
    const double a = k * 2 * M_PI / 16;
    points.emplace_back(static_cast<int>(std::lround(cx + radius * std::cos(a))),
                        static_cast<int>(std::lround(cy + radius * std::sin(a))));
  }
  return points;
}

TEST_F(DcBatchTest, ADenseSeriesOfSymbolsDrawsTheSamePixels) {
  // Thousands of overlapping symbols along a wavy band, of several sizes,
  // then a line through them in another colour, long strokes of many
  // slopes and a line jumping across the picture at every point: most
  // symbols and segments are taken as pixels, a few go to the renderer.
  std::vector<Piece> pieces = {Colour(255, 0, 0)};
  for (int i = 0; i < 6000; ++i) {
    const double x = 10 + i * 0.045;
    const double y = 150 + 60 * std::sin(i * 0.004) + 8 * std::sin(i * 0.9);
    pieces.push_back(Stroke(Symbol(x, y, 2.0 + (i % 3))));
  }
  pieces.push_back(Colour(0, 255, 0));
  Points line;
  for (int i = 0; i < 6000; i += 7) {
    line.emplace_back(10 + static_cast<int>(i * 0.045),
                      150 + static_cast<int>(60 * std::sin(i * 0.004) + 8 * std::sin(i * 0.9)));
  }
  pieces.push_back(Stroke(line));
  for (int k = 0; k < 24; ++k) {
    pieces.push_back(Stroke({{150, 30}, {150 + 9 * k - 100, 30 + 3 * (k % 7) + 40}}));
  }
  // A run's series: whole ions at every step, several steps to a pixel
  // column, so the line jumps up and down across the plot.
  pieces.push_back(Colour(255, 255, 0));
  Points jumps;
  for (int i = 0; i < 3000; ++i) {
    jumps.emplace_back(5 + i * 290 / 3000, 290 - 23 * ((i * 7919) % 11) - (i % 3));
  }
  pieces.push_back(Stroke(jumps));
  const auto draw = [&](void (*how)(wxDC&, const std::vector<Piece>&)) {
    return Draw([&](wxDC& dc) { how(dc, pieces); }, 300);
  };
  const wxImage alone = draw(DrawOneByOne);
  const wxImage batched = draw(DrawBatched);
  EXPECT_GT(Lit(alone), 10000);
  EXPECT_EQ(0, Differences(alone, batched));
}

TEST_F(DcBatchTest, NothingIsDrawnWithoutAContext) {
  DcBatch batch;
  batch.Begin(nullptr);
  const wxPoint points[] = {{0, 0}, {5, 5}, {0, 5}};
  batch.SetColour(1, 2, 3);
  batch.SetWidth(2);
  batch.Polyline(points, 3);
  batch.Fill(points, 3);
  batch.End();  // no crash is the test
}

}  // namespace

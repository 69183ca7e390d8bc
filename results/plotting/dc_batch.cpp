#include "dc_batch.h"

#include <wx/dc.h>
#include <wx/graphics.h>

#include "raster_page.h"

namespace {

// Strokes remembered for leaving out repeats; past this many the memory is
// cleared (repeats are then drawn again, which is harmless).
constexpr size_t kMaxRemembered = 1 << 16;

// Strokes of more points than this (a series' joining line, not a point
// symbol) are taken as pixels segment by segment.
constexpr int kMaxWholeStroke = 64;

long long Cross(const wxPoint& a, const wxPoint& b, const wxPoint& c) {
  return static_cast<long long>(b.x - a.x) * (c.y - b.y) -
         static_cast<long long>(b.y - a.y) * (c.x - b.x);
}

// The turning direction of a convex polygon of 3 or 4 corners: +1 or -1,
// 0 when all corners lie on one line; 2 when the polygon is not one that
// can share a fill with others (more corners, or not convex).
int Turning(const wxPoint* p, int n) {
  if (n < 3 || n > 4) return 2;
  int sign = 0;
  for (int i = 0; i < n; ++i) {
    const long long c = Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]);
    const int s = c > 0 ? 1 : (c < 0 ? -1 : 0);
    if (s == 0) continue;
    if (sign != 0 && s != sign) return 2;
    sign = s;
  }
  return sign;
}

// A page whose pixels are what the strokes light, one to one: a bitmap or a
// window, drawn at its own scale and origin, without anti-aliasing, in
// plain copy mode.
bool IsPixelPage(wxDC& dc) {
  if (!IsRasterPage(dc) || dc.GetLogicalFunction() != wxCOPY) return false;
  const wxGraphicsContext* gc = dc.GetGraphicsContext();
  if (gc == nullptr || gc->GetAntialiasMode() != wxANTIALIAS_NONE) return false;
  constexpr wxCoord kFar = 1000;
  return dc.LogicalToDeviceX(0) == 0 && dc.LogicalToDeviceY(0) == 0 &&
         dc.LogicalToDeviceX(kFar) == kFar && dc.LogicalToDeviceY(kFar) == kFar;
}

}  // namespace

bool DcBatch::PenIsThin() const {
  const wxPen& pen = m_dc->GetPen();
  return pen.IsOk() && pen.GetWidth() == 1 && pen.GetStyle() == wxPENSTYLE_SOLID &&
         pen.GetCap() == wxCAP_ROUND && pen.GetJoin() == wxJOIN_ROUND;
}

void DcBatch::ForgetPen() {
  ForgetDrawn();
  m_cover.Forget();
}

void DcBatch::ForgetDrawn() {
  // Clearing costs the size of the table, even when it is empty: a table
  // grown by a long series is dropped whole.
  if (m_drawn.empty()) return;
  if (m_drawn.bucket_count() > 1024) {
    std::unordered_set<std::string>().swap(m_drawn);
  } else {
    m_drawn.clear();
  }
}

void DcBatch::Begin(wxDC* dc) {
  m_dc = dc;
  m_haveColour = false;
  m_colourApplied = true;
  m_stroke.clear();
  ForgetPen();
  m_pixelPage = dc != nullptr && IsPixelPage(*dc);
  if (m_pixelPage) {
    m_cover.Reset(dc->GetSize().GetWidth(), dc->GetSize().GetHeight());
    m_thinPen = PenIsThin();
  }
  m_fillPoints.clear();
  m_fillCounts.clear();
}

void DcBatch::End() {
  Flush();
  ForgetPen();
  m_dc = nullptr;
}

void DcBatch::Flush() {
  FlushStrokes();
  FlushFills();
}

void DcBatch::SetColour(unsigned char r, unsigned char g, unsigned char b) {
  if (m_haveColour && r == m_r && g == m_g && b == m_b) return;
  Flush();
  ForgetPen();
  m_haveColour = true;
  m_colourApplied = false;
  m_r = r;
  m_g = g;
  m_b = b;
}

void DcBatch::SetWidth(int width) {
  if (m_dc == nullptr) return;
  if (!m_dc->GetPen().IsOk() || m_dc->GetPen().GetWidth() == width) return;
  Flush();  // in the pen it was drawn with, colour included
  ForgetPen();
  wxPen pen = m_dc->GetPen();
  pen.SetWidth(width);
  m_dc->SetPen(pen);
  m_thinPen = PenIsThin();
}

void DcBatch::ApplyColour() {
  if (m_colourApplied || m_dc == nullptr) return;
  m_colourApplied = true;
  const wxColour colour(m_r, m_g, m_b);
  wxPen pen = m_dc->GetPen();
  if (!pen.IsOk()) pen = wxPen(colour);
  pen.SetColour(colour);
  m_dc->SetPen(pen);
  wxBrush brush = m_dc->GetBrush();
  if (!brush.IsOk()) brush = wxBrush(colour);
  brush.SetColour(colour);
  brush.SetStyle(wxBRUSHSTYLE_SOLID);
  m_dc->SetBrush(brush);
  m_thinPen = PenIsThin();
}

void DcBatch::Polyline(const wxPoint* points, int n) {
  if (m_dc == nullptr || n < 2) return;
  FlushFills();
  if (!m_stroke.empty() && m_stroke.back() == points[0]) {
    m_stroke.insert(m_stroke.end(), points + 1, points + n);
    return;
  }
  FinishStroke();
  m_stroke.assign(points, points + n);
}

void DcBatch::FinishStroke() {
  if (m_stroke.size() < 2) {
    m_stroke.clear();
    return;
  }
  const int n = static_cast<int>(m_stroke.size());
  ApplyColour();  // the pen decides whether its pixels can be told
  if (m_pixelPage && m_thinPen && n > kMaxWholeStroke) {
    TakeSegmentsAsPixels();
    m_stroke.clear();
    return;
  }
  if (m_pixelPage && m_thinPen && m_cover.TakeAsPixels(m_stroke.data(), n)) {
    m_stroke.clear();
    return;
  }
  if (m_drawn.size() >= kMaxRemembered) ForgetDrawn();
  const char* bytes = reinterpret_cast<const char*>(m_stroke.data());
  const bool fresh = m_drawn.emplace(bytes, bytes + m_stroke.size() * sizeof(wxPoint)).second;
  if (fresh && m_pixelPage && m_thinPen) {
    StrokeSegments(m_stroke.data(), n);
  } else if (fresh) {
    m_dc->DrawLines(n, m_stroke.data());
  }
  m_stroke.clear();
}

void DcBatch::TakeSegmentsAsPixels() {
  // A run's series jumps at every step, and its line has an undecided
  // pixel somewhere: stroked whole by the renderer, its thousands of long
  // crossing segments took most of the drawing. Segment by segment, only
  // the few segments with an undecided pixel go to the renderer, each in
  // a call of its own: in one path with thousands of crossing segments the
  // renderer lights pixels that none of them lights on its own.
  for (size_t i = 1; i < m_stroke.size(); ++i) {
    if (!m_cover.TakeAsPixels(&m_stroke[i - 1], 2)) m_dc->DrawLine(m_stroke[i - 1], m_stroke[i]);
  }
}

void DcBatch::StrokeSegments(const wxPoint* points, int n) {
  // Every segment its own sub-path, so that the pixels are those of the
  // segments drawn one by one (a polyline's sharp turns may light more).
  wxGraphicsContext* gc = m_dc->GetGraphicsContext();
  wxGraphicsPath path = gc->CreatePath();
  for (int i = 1; i < n; ++i) {
    path.MoveToPoint(points[i - 1].x, points[i - 1].y);
    path.AddLineToPoint(points[i].x, points[i].y);
  }
  gc->StrokePath(path);
}

void DcBatch::FlushStrokes() {
  FinishStroke();
  FlushPixels();
}

void DcBatch::FlushPixels() {
  if (!m_pixelPage) return;
  const std::vector<wxRect> runs = m_cover.TakeRuns();
  if (runs.empty()) return;
  // Filled without a pen, pixel for pixel, in the colour of the strokes.
  wxGraphicsContext* gc = m_dc->GetGraphicsContext();
  wxGraphicsPath path = gc->CreatePath();
  for (const wxRect& r : runs) path.AddRectangle(r.x, r.y, r.width, r.height);
  gc->SetBrush(wxBrush(m_dc->GetPen().GetColour()));
  gc->FillPath(path, wxWINDING_RULE);
  gc->SetBrush(m_dc->GetBrush());
}

void DcBatch::Fill(const wxPoint* points, int n) {
  if (m_dc == nullptr || n < 1) return;
  FlushStrokes();
  ForgetPen();  // a fill may cover what was stroked before
  int corners = n;
  if (corners > 1 && points[corners - 1] == points[0]) --corners;
  const int turning = Turning(points, corners);
  if (turning == 2) {
    FlushFills();
    ApplyColour();
    m_dc->DrawPolygon(n, points, 0, 0, wxODDEVEN_RULE);
    return;
  }
  // Every facet of a shared fill turns the same way: together they cover
  // exactly the union of what each covers.
  m_fillPoints.push_back(points[0]);
  if (turning >= 0) {
    m_fillPoints.insert(m_fillPoints.end(), points + 1, points + corners);
  } else {
    for (int i = corners - 1; i >= 1; --i) m_fillPoints.push_back(points[i]);
  }
  m_fillCounts.push_back(corners);
}

void DcBatch::FlushFills() {
  if (m_fillCounts.empty()) return;
  ApplyColour();
  if (m_fillCounts.size() == 1) {
    m_dc->DrawPolygon(m_fillCounts[0], m_fillPoints.data(), 0, 0, wxODDEVEN_RULE);
  } else {
    m_dc->DrawPolyPolygon(static_cast<int>(m_fillCounts.size()), m_fillCounts.data(),
                          m_fillPoints.data(), 0, 0, wxWINDING_RULE);
  }
  m_fillPoints.clear();
  m_fillCounts.clear();
}

#include "stroke_cover.h"

#include <algorithm>
#include <cstdint>

namespace {

// A pixel is surely lit when its centre lies closer to the segment than
// 0.47 pixels, and not lit at 0.53 pixels or more; in between, the
// renderer's rounding of the pen's edges decides. (A pixel centre nearest
// to an end of a segment lies on it or at least a pixel away, so the
// renderer's polygonal round ends do not matter.) Squared distances are
// compared as whole numbers: d^2 < n / kScale.
constexpr std::int64_t kScale = 10000;
constexpr std::int64_t kSurely = 2209;  // 0.47^2
constexpr std::int64_t kNever = 2809;   // 0.53^2

// Ordered from nearest to furthest.
enum class Reach : std::uint8_t { Surely, Maybe, Never };

// How the segment from a to b reaches the pixel centred at (px, py): with
// p - a = w and b - a = v, the nearest point of the segment is a, b or the
// foot of the perpendicular, whose squared distance is (w x v)^2 / |v|^2.
Reach ReachOf(int px, int py, const wxPoint& a, const wxPoint& b) {
  const std::int64_t vx = b.x - a.x, vy = b.y - a.y;
  const std::int64_t wx = px - a.x, wy = py - a.y;
  const std::int64_t along = wx * vx + wy * vy;
  const std::int64_t length2 = vx * vx + vy * vy;
  std::int64_t scaled;  // kScale * d^2 * denominator
  std::int64_t denominator = 1;
  if (along <= 0 || length2 == 0) {
    scaled = kScale * (wx * wx + wy * wy);
  } else if (along >= length2) {
    const std::int64_t ux = px - b.x, uy = py - b.y;
    scaled = kScale * (ux * ux + uy * uy);
  } else {
    const std::int64_t cross = wx * vy - wy * vx;
    scaled = kScale * cross * cross;
    denominator = length2;
  }
  if (scaled < kSurely * denominator) return Reach::Surely;
  if (scaled < kNever * denominator) return Reach::Maybe;
  return Reach::Never;
}

// Strokes of up to this many points have their pixels worked out once
// per shape: a series' point symbols are a few shapes drawn over and over.
constexpr int kMaxCachedPoints = 64;
constexpr size_t kMaxCachedShapes = 4096;

}  // namespace

// The pixels within reach of a stroke, relative to its first point.
void StrokeCover::Footprint(const wxPoint* points, int n, Pixels& out) {
  out.maybe.clear();
  out.surely.clear();
  const wxPoint origin = points[0];
  int x0 = origin.x, x1 = origin.x, y0 = origin.y, y1 = origin.y;
  for (int i = 1; i < n; ++i) {
    x0 = std::min(x0, points[i].x);
    x1 = std::max(x1, points[i].x);
    y0 = std::min(y0, points[i].y);
    y1 = std::max(y1, points[i].y);
  }
  // The furthest reach over all segments, pixel by pixel of the box.
  const int boxWidth = x1 - x0 + 3;
  const int boxHeight = y1 - y0 + 3;
  std::vector<std::uint8_t>& box = m_box;
  box.assign(static_cast<size_t>(boxWidth) * boxHeight, static_cast<std::uint8_t>(Reach::Never));
  for (int i = 1; i < n; ++i) {
    const wxPoint& a = points[i - 1];
    const wxPoint& b = points[i];
    for (int y = std::min(a.y, b.y) - 1; y <= std::max(a.y, b.y) + 1; ++y) {
      for (int x = std::min(a.x, b.x) - 1; x <= std::max(a.x, b.x) + 1; ++x) {
        std::uint8_t& cell = box[static_cast<size_t>(y - y0 + 1) * boxWidth + (x - x0 + 1)];
        if (cell != static_cast<std::uint8_t>(Reach::Surely)) {
          cell = std::min(cell, static_cast<std::uint8_t>(ReachOf(x, y, a, b)));
        }
      }
    }
  }
  for (int by = 0; by < boxHeight; ++by) {
    for (int bx = 0; bx < boxWidth; ++bx) {
      const auto reach = static_cast<Reach>(box[static_cast<size_t>(by) * boxWidth + bx]);
      if (reach == Reach::Never) continue;
      const wxPoint offset(x0 - 1 + bx - origin.x, y0 - 1 + by - origin.y);
      (reach == Reach::Surely ? out.surely : out.maybe).push_back(offset);
    }
  }
}

const StrokeCover::Pixels& StrokeCover::PixelsOf(const wxPoint* points, int n) {
  bool cacheable = n <= kMaxCachedPoints;
  m_key.clear();
  for (int i = 1; i < n && cacheable; ++i) {
    const int dx = points[i].x - points[0].x;
    const int dy = points[i].y - points[0].y;
    cacheable = dx >= INT16_MIN && dx <= INT16_MAX && dy >= INT16_MIN && dy <= INT16_MAX;
    const std::int16_t delta[2] = {static_cast<std::int16_t>(dx), static_cast<std::int16_t>(dy)};
    m_key.append(reinterpret_cast<const char*>(delta), sizeof delta);
  }
  if (!cacheable) {
    Footprint(points, n, m_uncached);
    return m_uncached;
  }
  const auto found = m_shapes.find(m_key);
  if (found != m_shapes.end()) return found->second;
  if (m_shapes.size() >= kMaxCachedShapes) m_shapes.clear();
  Pixels& pixels = m_shapes[m_key];
  Footprint(points, n, pixels);
  return pixels;
}

void StrokeCover::Reset(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == m_width && height == m_height) {
    Forget();  // the same page size again: keep the table
    return;
  }
  m_width = width;
  m_height = height;
  m_stamps.assign(static_cast<size_t>(m_width) * m_height, 0);
  m_current = 1;
}

void StrokeCover::Forget() {
  m_pending.clear();
  if (++m_current == 0) {  // the stamps wrapped round: start afresh
    std::fill(m_stamps.begin(), m_stamps.end(), 0);
    m_current = 1;
  }
}

bool StrokeCover::OnPage(int x, int y) const {
  return x >= 0 && y >= 0 && x < m_width && y < m_height;
}

bool StrokeCover::IsLit(int x, int y) const {
  return m_stamps[static_cast<size_t>(y) * m_width + x] == m_current;
}

bool StrokeCover::TakeAsPixels(const wxPoint* points, int n) {
  if (n < 2 || m_stamps.empty()) return false;
  const Pixels& pixels = PixelsOf(points, n);
  const wxPoint origin = points[0];
  // A pixel the renderer may or may not light, not lit yet: only the
  // renderer can tell.
  bool known = true;
  for (const wxPoint& p : pixels.maybe) {
    const int x = origin.x + p.x, y = origin.y + p.y;
    if (OnPage(x, y) && !IsLit(x, y)) {
      known = false;
      break;
    }
  }
  for (const wxPoint& p : pixels.surely) {
    const int x = origin.x + p.x, y = origin.y + p.y;
    if (!OnPage(x, y) || IsLit(x, y)) continue;
    m_stamps[static_cast<size_t>(y) * m_width + x] = m_current;
    if (known) m_pending.push_back(wxPoint(x, y));
  }
  return known;
}

std::vector<wxRect> StrokeCover::TakeRuns() {
  std::vector<wxRect> runs;
  if (m_pending.empty()) return runs;
  // The pixels row by row (a counting sort: a page has few rows), each
  // row's in order of x.
  m_rowEnds.assign(static_cast<size_t>(m_height) + 1, 0);
  for (const wxPoint& p : m_pending) ++m_rowEnds[static_cast<size_t>(p.y) + 1];
  for (int y = 0; y < m_height; ++y) m_rowEnds[y + 1] += m_rowEnds[y];
  m_rowXs.resize(m_pending.size());
  for (const wxPoint& p : m_pending) m_rowXs[m_rowEnds[p.y]++] = p.x;
  m_pending.clear();
  // A run just like the one in the row above (a steep line's column)
  // lengthens that one's rectangle: fewer rectangles for the renderer.
  std::vector<size_t>& above = m_above;
  std::vector<size_t>& here = m_here;
  above.clear();
  int begin = 0;
  for (int y = 0; y < m_height; ++y) {
    const int end = m_rowEnds[y];
    std::sort(m_rowXs.begin() + begin, m_rowXs.begin() + end);
    here.clear();
    size_t next = 0;  // in above, by x
    for (int i = begin; i < end;) {
      int j = i + 1;
      while (j < end && m_rowXs[j] == m_rowXs[j - 1] + 1) ++j;
      const int x = m_rowXs[i], width = j - i;
      while (next < above.size() && runs[above[next]].x < x) ++next;
      if (next < above.size() && runs[above[next]].x == x && runs[above[next]].width == width) {
        ++runs[above[next]].height;
        here.push_back(above[next]);
      } else {
        here.push_back(runs.size());
        runs.emplace_back(x, y, width, 1);
      }
      i = j;
    }
    above.swap(here);
    begin = end;
  }
  return runs;
}

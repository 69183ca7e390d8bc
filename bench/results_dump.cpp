/*
 * Turns the whole results store into one text: slice series, user maps, the secretion series and
 * the animation frames, in that order. Each non-empty one gets a header with its kind, its number
 * and its length, then one line per point in fixed number formats, so equal stores give equal
 * texts. digest_hex folds such a text into a short fingerprint.
 */
#include "results_dump.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "core/attributes.h"
#include "core/engine_data.h"
#include "run/results_store.h"

namespace qv {

namespace {

void append_line(std::string& out, const char* format, ...) QV_PRINTF_FORMAT(2, 3);

// Formats into a 128-byte buffer and appends at most 127 characters of the line; a formatting
// error (negative count) or an empty result appends nothing.
void append_line(std::string& out, const char* format, ...) {
  char buffer[128];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n > 0) out.append(buffer, static_cast<size_t>(std::min(n, static_cast<int>(sizeof buffer) - 1)));
}

void dump_cells(std::string& out, const char* label, int number, int length,
                void (*copy)(int*, int*, float*, int), int selector) {
  // Returns before the header, so an empty map or frame leaves no trace in the dump.
  if (length <= 0) return;
  std::vector<int> x(static_cast<size_t>(length)), y(static_cast<size_t>(length));
  std::vector<float> v(static_cast<size_t>(length));
  copy(x.data(), y.data(), v.data(), selector);
  append_line(out, "%s %d %d\n", label, number, length);
  for (int i = 0; i < length; ++i) {
    append_line(out, "%d %d %.9g\n", x[static_cast<size_t>(i)], y[static_cast<size_t>(i)],
                static_cast<double>(v[static_cast<size_t>(i)]));
  }
}

}  // namespace

std::string dump_results() {
  std::string out;
  for (int s = 0; s < kSliceSeriesCount; ++s) {
    const int length = series_length(s);
    if (length <= 0) continue;
    std::vector<float> t(static_cast<size_t>(length)), v(static_cast<size_t>(length));
    copy_slice_series(t.data(), v.data(), s);
    append_line(out, "series %d %d\n", s, length);
    for (int i = 0; i < length; ++i) {
      // %.9g gives enough significant digits for each float to read back as the same value.
      append_line(out, "%.9g %.9g\n", static_cast<double>(t[static_cast<size_t>(i)]),
                  static_cast<double>(v[static_cast<size_t>(i)]));
    }
  }
  for (int s = kFirstMapSeries; s < kSecretionSeries; ++s) {
    dump_cells(out, "map", s, series_length(s), copy_map, s);
  }
  for (int s = kSecretionSeries; s <= kSecretionTotalSeries; ++s) {
    const int length = series_length(s);
    if (length <= 0) continue;
    std::vector<float> t(static_cast<size_t>(length)), c(static_cast<size_t>(length));
    if (s == kSecretionSeries) {
      copy_secretion(t.data(), c.data());
    } else {
      copy_secretion_total(t.data(), c.data());
    }
    append_line(out, "secretion %d %d\n", s, length);
    for (int i = 0; i < length; ++i) {
      // The copy delivers the counts as floats; they are written as whole numbers.
      append_line(out, "%.9g %d\n", static_cast<double>(t[static_cast<size_t>(i)]),
                  static_cast<int>(c[static_cast<size_t>(i)]));
    }
  }
  for (int frame = 1; frame <= kMaxFrames; ++frame) {
    dump_cells(out, "frame", frame, frame_length(frame), copy_frame, frame);
  }
  return out;
}

std::string digest_hex(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) {
    // Each byte is XORed in before the multiply, the FNV-1a order; the 17-byte buffer holds the 16
    // hex digits and the terminator.
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
  return buffer;
}

}  // namespace qv

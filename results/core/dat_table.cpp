/*
 * Formats one copied result as the text table of a .dat file: a header chosen by the result's kind
 * and code, then one line per value. Series lines pair a time with a value. Map lines pair a
 * cell's x and y with its value. Event lines pair a time with a whole count.
 */
#include "dat_table.h"

#include "number_text.h"
#include "parameter_layer.h"
#include "run_map_times.h"

namespace qv {

namespace {

void add_line(std::string& out, const std::string& line) {
  out += line;
  out += '\n';
}

void add_series_header(std::string& out, int code) {
  struct Header {
    const char* title;
    const char* columns;
    int asterisks;
  };
  // The bound buffer 2 header names its column [C] and is two asterisks
  // shorter than the others.
  static const Header kHeaders[] = {
      {"Calcium concentration from", "t (ms)       [Ca] (microM)", 25},
      {"Free buffer1 concentration from", "t (ms)       [B] (microM)", 25},
      {"Bound buffer1 concentration from", "t (ms)       [B] (microM)", 25},
      {"Free buffer2 concentration from", "t (ms)       [B] (microM)", 25},
      {"Bound buffer2 concentration from", "t (ms)       [C] (microM)", 23},
  };
  // The table is indexed by slice_quantity as an int, so its rows must stay in the order of that
  // enumeration.
  const Header& h = kHeaders[static_cast<int>(slice_quantity(code))];
  const int k = slice_of(code);
  add_line(out, h.title);
  add_line(out, number_text("%.1fnm to %.1fnm", static_cast<double>(get_slice_top(k)),
                            static_cast<double>(get_slice_bottom(k))));
  add_line(out, h.columns);
  add_line(out, std::string(static_cast<size_t>(h.asterisks), '*'));
}

void add_map_header(std::string& out, int code) {
  add_line(out, "2-D calcium map");
  // The map's time is the run's time for the map number that the code carries.
  add_line(out, number_text("at time  %.3fms",
                            static_cast<double>(run_map_time(map_number_of(code)))));
  add_line(out, "x     y      [Ca] (microM)");
  add_line(out, std::string(25, '*'));
}

void add_events_header(std::string& out, int code) {
  add_line(out, "Secretory events");
  // Only kSecretionCode takes the S.E column; every other events code gets A.S.E.
  add_line(out, code == kSecretionCode ? "t(ms)            S.E" : "t(ms)          A.S.E");
  add_line(out, std::string(25, '*'));
}

// A blank before a non-negative coordinate lines its digits up with those of
// a negative one.
std::string coordinate(int v) { return (v >= 0 ? " " : "") + number_text("%d", v); }

}  // namespace

std::string dat_table(const ResultCopy& r) {
  std::string out;
  // A code that is not a result code gives an empty table.
  if (!is_result_code(r.code)) return out;
  // The value count drives every loop, so times and cell arrays are read at the same indices as
  // values.
  const size_t n = r.values.size();
  switch (r.kind) {
    case ResultKind::Series:
      add_series_header(out, r.code);
      for (size_t i = 0; i < n; ++i) {
        add_line(out, number_text("%.3f      %.3f", static_cast<double>(r.times[i]),
                                  static_cast<double>(r.values[i])));
      }
      break;
    case ResultKind::Map:
      add_map_header(out, r.code);
      for (size_t i = 0; i < n; ++i) {
        // x = 5, y = -3 and value 1.25 give " 5    -3         1.250".
        add_line(out, coordinate(r.cellX[i]) + "    " + coordinate(r.cellY[i]) +
                          number_text("         %.3f", static_cast<double>(r.values[i])));
      }
      break;
    case ResultKind::Events:
      add_events_header(out, r.code);
      for (size_t i = 0; i < n; ++i) {
        // Counts are whole numbers held as floats; cut to an integer.
        add_line(out, number_text("%.3f                %d", static_cast<double>(r.times[i]),
                                  static_cast<int>(r.values[i])));
      }
      break;
  }
  return out;
}

}  // namespace qv

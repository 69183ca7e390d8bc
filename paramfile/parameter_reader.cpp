#include "parameter_reader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "c_numeric_locale.h"

namespace qv {
namespace {

bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

const char* past_blanks(const char* p) {
  while (is_blank(*p)) ++p;
  return p;
}

// A whole number is digits with an optional sign, blanks around them, in
// the range of an int. Anything else (no digits, a fraction, an exponent,
// a decimal comma, letters, a number beyond the range) is no value: taking
// the leading digits would run what the file does not say.
std::optional<int> to_int(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(begin, &end, 10);
  if (end == begin || *past_blanks(end) != '\0') return std::nullopt;
  if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

// A real number may be followed by a unit of letters alone ("2.5ms",
// "100 Hz"), blanks around them; any other text after it (a decimal comma,
// a second number) means the file does not hold the number the leading
// digits would give.
std::optional<float> to_float(const std::string& text) {
  const CNumericLocale c_numbers;
  const char* begin = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  if (end == begin) return std::nullopt;
  const char* rest = past_blanks(end);
  while (is_ascii_letter(*rest)) ++rest;
  if (*past_blanks(rest) != '\0') return std::nullopt;
  // Beyond float range the narrowing is undefined: give the infinity it means.
  if (std::fabs(value) > std::numeric_limits<float>::max() && std::isfinite(value))
    return value > 0 ? std::numeric_limits<float>::infinity()
                     : -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

// The text of a node's `value` child; nothing when the node or the value is
// missing or the text is empty.
std::optional<std::string> value_text(const xmlNode* element) {
  const xmlNode* value = child_element(element, "value");
  if (value == nullptr) return std::nullopt;
  std::string text = text_of(value);
  if (text.empty()) return std::nullopt;
  return text;
}

int accepted_flag(int value, ValueKind kind) {
  switch (kind) {
    case ValueKind::kFlag01:
      return value == 0 || value == 1 ? value : -1;
    case ValueKind::kFlag12:
      return value == 1 || value == 2 ? value : -1;
    default:
      return value;
  }
}

bool on_membrane_grid(int coordinate) {
  return coordinate >= -kGridHalf && coordinate <= kGridHalf;
}

// One coordinate of a position pair: its whole text as an integer.
std::optional<int> coordinate(const xmlNode* node) {
  const std::optional<int> value = to_int(text_of(node));
  if (!value || !on_membrane_grid(*value)) return std::nullopt;  // no cell there
  return value;
}

int read_positions(const ParsedFile& file, const char* name, PositionTable& xs,
                   PositionTable& ys, int count) {
  const xmlNode* element = file.top_element(name);
  if (element == nullptr) return -1;
  const int pairs = std::clamp(count, 0, kMaxObjects);
  // Fewer pairs than the count would leave positions nobody gave. A count
  // beyond the tables is bad on its own: its pairs are read as far as they go.
  const auto short_of_count = [&](int read) { return (count <= kMaxObjects || read == 0) ? -1 : 1; };
  xmlNodePtr node = element->children;
  for (int i = 0; i < pairs; ++i) {
    const xmlNodePtr x_node = forward_to(node, "x");
    if (x_node == nullptr) return short_of_count(i);
    const std::optional<int> x = coordinate(x_node);
    if (!x) return -1;
    xs[static_cast<std::size_t>(i)] = *x;

    const xmlNodePtr y_node = forward_to(x_node->next, "y");
    if (y_node == nullptr) return -1;  // a pair cut short
    const std::optional<int> y = coordinate(y_node);
    if (!y) return -1;
    ys[static_cast<std::size_t>(i)] = *y;

    if (y_node->next == nullptr) return i + 1 == pairs ? 1 : short_of_count(i + 1);
    node = y_node;
  }
  return 1;
}

}  // namespace

int read_integer_value(const ParsedFile& file, const char* name, ValueKind kind) {
  const std::optional<std::string> text = value_text(file.top_element(name));
  const std::optional<int> value = text ? to_int(*text) : std::nullopt;
  if (!value) return -1;
  return accepted_flag(*value, kind);
}

float read_float_value(const ParsedFile& file, const char* name) {
  const std::optional<std::string> text = value_text(file.top_element(name));
  return (text ? to_float(*text) : std::nullopt).value_or(-1.0f);
}

std::optional<float> map_time(int i, const ParsedFile& file) {
  const xmlNode* nmaps = file.top_element("nmaps");
  if (nmaps == nullptr) return std::nullopt;
  // Map k is the k-th `tmap`, wherever the description, the value or any
  // other child stands between them; slot 0 repeats map 1.
  const int map = std::max(i, 1);
  int seen = 0;
  for (xmlNodePtr child = forward_to(nmaps->children, "tmap"); child != nullptr;
       child = forward_to(child->next, "tmap")) {
    if (++seen < map) continue;
    const std::optional<std::string> text = value_text(child);
    return text ? to_float(*text) : std::nullopt;
  }
  return std::nullopt;
}

float read_tmap(int i, const ParsedFile& file) { return map_time(i, file).value_or(-1.0f); }

float read_tmap(int i, const char* path) { return read_tmap(i, ParsedFile(path)); }

int read_calpos(const ParsedFile& file, PositionTable& x, PositionTable& y, int count) {
  return read_positions(file, "calpos", x, y, count);
}
int read_calpos(const char* path, PositionTable& x, PositionTable& y, int count) {
  return read_calpos(ParsedFile(path), x, y, count);
}
int read_vespos(const ParsedFile& file, PositionTable& x, PositionTable& y, int count) {
  return read_positions(file, "vespos", x, y, count);
}
int read_vespos(const char* path, PositionTable& x, PositionTable& y, int count) {
  return read_vespos(ParsedFile(path), x, y, count);
}

}  // namespace qv

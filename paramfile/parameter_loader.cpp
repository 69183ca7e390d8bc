// check_parameter_file and load_parameter_file: one parse per call (or none,
// given a parsed file), then every element read into the parameter block in
// file order.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "parameter_elements.h"
#include "parameter_file.h"
#include "parameter_reader.h"

namespace qv {
namespace {

constexpr const char* kDoctypeLine =
    "The file declares a DOCTYPE or entities, which a parameter file never has: nothing was "
    "read \n";

std::string& error_list() {
  static std::string list;
  return list;
}

// Floats are bad when below 0 or not finite numbers.
bool acceptable_float(float value) { return std::isfinite(value) && value >= 0.0f; }

// Reads one scalar into its field; false when the value is bad.
bool load_scalar(const ParsedFile& file, const ScalarElement& element,
                 ParameterBlock& params) {
  if (element.float_field != nullptr) {
    const float value = read_float_value(file, element.name);
    params.*element.float_field = value;
    return acceptable_float(value);
  }
  const int value = read_integer_value(file, element.name, element.kind);
  params.*element.int_field = value;
  if (element.kind != ValueKind::kInteger) return value != -1;
  return value >= 0 && value <= element.upper_limit;
}

class Loader {
 public:
  explicit Loader(const ParsedFile& file) : file_(file) {}

  template <typename Elements>
  void scalars(const Elements& elements) {
    for (const ScalarElement& element : elements) {
      if (!load_scalar(file_, element, params_)) report(element.error_line);
    }
  }

  // Slots 0..nmaps in the loaded layout (slot 0 repeats map 1), never past
  // the table. A missing time leaves -1 unreported (opening the file leaves
  // that map out and says so); a time that is not a finite number of 0 or
  // more is bad, once per map.
  void map_times() {
    const int last = std::min(params_.nmaps, kTmapSlots - 1);
    int reported = 0;
    for (int i = 0; i <= last; ++i) {
      const std::optional<float> time = map_time(i, file_);
      params_.tmap[static_cast<std::size_t>(i)] = time.value_or(-1.0f);
      const int map = std::max(i, 1);
      if (time && !acceptable_float(*time) && map > reported) {
        report("Time of calcium map " + std::to_string(map) + ": tmap parse error \n");
        reported = map;
      }
    }
  }

  void channel_positions() {
    if (params_.idncha != 2 || params_.ncha <= 0) return;
    if (read_calpos(file_, user_.calpos_x, user_.calpos_y, params_.ncha) == -1)
      report("calpos parse error \n");
  }

  void vesicle_positions() {
    if (params_.ivesi != 2 || params_.nvestot <= 0) return;
    if (read_vespos(file_, user_.vespos_x, user_.vespos_y, params_.nvestot) == -1)
      report("vespos parse error \n");
  }

  int result() const { return ok_ ? 1 : -1; }

  // A DOCTYPE (and with it any entity declaration) refuses the whole file.
  bool refused() {
    if (!file_.declares_doctype()) return false;
    report(kDoctypeLine);
    return true;
  }

 private:
  void report(const std::string& line) {
    error_list() += line;
    ok_ = false;
  }

  const ParsedFile& file_;
  ParameterBlock& params_ = engine().params;
  UserPositions& user_ = engine().user;
  bool ok_ = true;
};

}  // namespace

int check_parameter_file(const char* path) {
  return ParsedFile(path).parsed() ? 1 : -1;
}

int load_parameter_file(const char* path) { return load_parameter_file(ParsedFile(path)); }

int load_parameter_file(const ParsedFile& file) {
  error_list() = "Error list: \n";
  Loader load(file);
  LocationMarks& marks = engine().marks;

  if (load.refused()) return load.result();
  load.scalars(kLeadingScalars);
  marks.g_channelSiteCount = engine().params.ncha;
  load.map_times();
  load.channel_positions();
  load.scalars(kTrailingScalars);
  marks.g_vesicleSiteCount = engine().params.nvestot;
  load.vesicle_positions();
  return load.result();
}

const std::string& parse_error_list() { return error_list(); }

}  // namespace qv

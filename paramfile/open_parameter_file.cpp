#include "open_parameter_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/engine_data.h"
#include "parameter_file.h"
#include "parameter_layer.h"
#include "parameter_snapshot.h"
#include "parsed_file.h"
#include "run/engine_reset.h"

namespace qv {

namespace {

std::vector<std::string>& notices() {
  static std::vector<std::string> lines;
  return lines;
}

// "3", "2 and 3", "2, 4 to 6 and 9": the maps, three or more consecutive
// ones as a range.
std::string map_list(const std::vector<int>& maps) {
  std::vector<std::string> runs;
  for (std::size_t i = 0; i < maps.size();) {
    std::size_t j = i;
    while (j + 1 < maps.size() && maps[j + 1] == maps[j] + 1) ++j;
    if (j >= i + 2) {
      runs.push_back(std::to_string(maps[i]) + " to " + std::to_string(maps[j]));
      i = j + 1;
    } else {
      runs.push_back(std::to_string(maps[i++]));
    }
  }
  std::string text;
  for (std::size_t i = 0; i < runs.size(); ++i)
    text += (i == 0 ? "" : i + 1 == runs.size() ? " and " : ", ") + runs[i];
  return text;
}

// What a run takes and a save writes of the loaded map times: the maps the
// file gives a time for, no more than a run takes. A map without a time
// would give no map and be saved as a time the file never held; a file that
// opens must save one that opens again. Each such change is said in a
// notice. The loaded layout (slot 0 repeating map 1) is kept.
void settle_map_times(ParameterBlock& params) {
  std::vector<float> times;
  std::vector<int> without_time;
  const int nmaps = std::clamp(params.nmaps, 0, kTmapSlots - 1);
  for (int map = 1; map <= nmaps; ++map) {
    // A time read from the file is a number of 0 or more (anything else is
    // a bad element and the file was not opened): below 0 is none read.
    const float time = params.tmap[static_cast<std::size_t>(map)];
    if (time >= 0.0f) {
      times.push_back(time);
    } else {
      without_time.push_back(map);
    }
  }
  if (!without_time.empty()) {
    const bool one = without_time.size() == 1;
    notices().push_back("The file gives no time for map" + std::string(one ? " " : "s ") +
                        map_list(without_time) + " of " + std::to_string(nmaps) + "; " +
                        (one ? "it is" : "they are") + " left out.");
  }
  if (static_cast<int>(times.size()) > kMaxMaps) {
    notices().push_back("The file has " + std::to_string(times.size()) +
                        " map times; only the first " + std::to_string(kMaxMaps) + " are kept.");
    times.resize(kMaxMaps);
  }
  if (without_time.empty() && params.nmaps == static_cast<int>(times.size())) return;
  params.nmaps = static_cast<int>(times.size());
  for (std::size_t i = 0; i < times.size(); ++i) params.tmap[i + 1] = times[i];
  if (!times.empty()) params.tmap[0] = times[0];
}

}  // namespace

OpenOutcome load_parameter_document(const std::string& path, std::string& refusal) {
  notices().clear();
  const ParsedFile file(path.c_str());
  if (!file.refusal().empty()) {
    refusal = file.refusal();
    return OpenOutcome::Refused;
  }
  if (!file.parsed()) return OpenOutcome::NotWellFormed;
  // A file with bad elements must leave the document as it was, so the values
  // the reset and the load overwrite are kept aside.
  const std::unique_ptr<ParameterSnapshot> before = take_parameter_snapshot();
  reset_engine();
  clear_positions();
  if (load_parameter_file(file) < 0) {
    restore_parameter_snapshot(*before);
    return OpenOutcome::BadElements;
  }
  settle_map_times(engine().params);
  return OpenOutcome::Opened;
}

const std::vector<std::string>& map_time_notices() { return notices(); }

bool open_parameter_file(const std::string& path, std::string& errors) {
  std::string refusal;
  switch (load_parameter_document(path, refusal)) {
    case OpenOutcome::Refused:
      errors = refusal + "\n";
      return false;
    case OpenOutcome::NotWellFormed:
      errors = "Cannot parse " + path + "\n";
      return false;
    case OpenOutcome::BadElements:
      errors = parse_error_list();
      return false;
    case OpenOutcome::Opened:
      break;
  }
  // After a load, slot i holds map i; the engine reads map i from slot i - 1.
  const int nmaps = std::clamp(get_nmaps(), 0, kMaxMaps);
  std::vector<float> times(static_cast<size_t>(nmaps) + 1, 0.0f);
  for (int i = 1; i <= nmaps; ++i) times[static_cast<size_t>(i - 1)] = get_tmap(i);
  set_outputs(get_ibuf(), get_nslice(), get_nmaps(), times.data());
  return true;
}

}  // namespace qv

#include "open_parameter_file.h"

#include <algorithm>
#include <vector>

#include "core/engine_data.h"
#include "parameter_file.h"
#include "parameter_layer.h"
#include "parameter_snapshot.h"
#include "parsed_file.h"
#include "run/engine_reset.h"

namespace qv {

OpenOutcome load_parameter_document(const std::string& path, std::string& refusal) {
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
  return OpenOutcome::Opened;
}

std::string map_times_notice() {
  const int nmaps = get_nmaps();
  if (nmaps <= kMaxMaps) return {};
  return "The file has " + std::to_string(nmaps) + " map times; only the first " +
         std::to_string(kMaxMaps) + " are kept.";
}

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
  const int nmaps = std::clamp(get_nmaps(), 0, kTmapSlots - 1);
  std::vector<float> times(static_cast<size_t>(nmaps) + 1, 0.0f);
  for (int i = 1; i <= nmaps; ++i) times[static_cast<size_t>(i - 1)] = get_tmap(i);
  set_outputs(get_ibuf(), get_nslice(), get_nmaps(), times.data());
  return true;
}

}  // namespace qv

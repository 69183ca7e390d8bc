// Opening a parameter file: the sequence the main window's Open and the
// headless runner share (read and parse the file once, keep the document
// aside, reset, clear positions, load, and put the document back when the
// load fails).
#pragma once

#include <string>
#include <vector>

namespace qv {

enum class OpenOutcome {
  Opened,
  Refused,        // not a regular file, too large, missing or unreadable; the engine is untouched
  NotWellFormed,  // the file could not be parsed; the engine is untouched
  BadElements,    // elements missing or bad; the engine is as it was before
};

// Checks and loads `path` into the engine, then settles its map times as
// map_time_notices() says. On Refused, `refusal` says why in one line that
// names the file; on BadElements, parse_error_list() names the bad elements.
OpenOutcome load_parameter_document(const std::string& path, std::string& refusal);

// What the last load changed in the file's map times, one sentence each:
// the maps the file gives no time for, which are left out, and a note that
// only the first map times are kept, as many as a run takes and the outputs
// dialog holds. None after a load that did not open the file, or for a file
// whose maps all have a time and are no more than a run takes.
const std::vector<std::string>& map_time_notices();

// The headless form: load_parameter_document, then the map times pushed in
// the layout the engine reads (the window does this through its dialogs).
// Returns true on success; otherwise `errors` holds what went wrong.
bool open_parameter_file(const std::string& path, std::string& errors);

}  // namespace qv

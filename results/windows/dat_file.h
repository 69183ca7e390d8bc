// Writing a .dat table to disk without ever leaving a half-written file.
#pragma once

#include <wx/string.h>

namespace qv {

// Writes `text` (UTF-8) to `path` as every save of the program does
// (replace_file_contents: through links, never over anything but a regular
// file, the old file kept until the new one is complete, its permissions
// kept). On failure returns false with a message for the user in `error`
// that gives the system's reason.
bool SaveDatFile(const wxString& path, const wxString& text, wxString& error);

}  // namespace qv

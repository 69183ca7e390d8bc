// Writing a .dat table to disk through the program's one save routine.
#pragma once

#include <wx/string.h>

namespace qv {

// Writes `text` (UTF-8) to `path` as every save of the program does
// (replace_file_contents, whose header says what a save keeps and when a
// failure may damage the old file). On failure returns false with a message
// for the user in `error` that gives the system's reason and what became of
// an existing file of that name.
bool SaveDatFile(const wxString& path, const wxString& text, wxString& error);

}  // namespace qv

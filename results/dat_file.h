// Writing a .dat table to disk without ever leaving a half-written file.
#pragma once

#include <wx/string.h>

namespace qv {

// Writes `text` to a new temporary file beside `path` and renames it over
// `path` only once the whole text is written; the rename replaces the old
// file in one step (the toolkit's wxTempFile removes the old file before
// renaming, which could lose it). The file gets the old file's permissions,
// or 0666 less the process's file-creation mask. On failure returns false
// with a message for the user in `error`; an existing file at `path` is
// untouched and no temporary file is left behind.
bool SaveDatFile(const wxString& path, const wxString& text, wxString& error);

}  // namespace qv

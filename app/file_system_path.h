// Paths handed from the windows to the parameter-file functions, which take
// a plain zero-terminated string of bytes.
#pragma once

#include <string>

#include <wx/string.h>

namespace qv {

// The path in the file system's own form (its bytes as the file system names
// the file, UTF-8 where the toolkit cannot tell), so that names with accents
// open and save. Prints one diagnostic line per byte handed over.
std::string FileSystemPath(const wxString& path);

}  // namespace qv

/*
 * Converts the text to UTF-8 and the path to the file-name encoding, then hands both to
 * replace_file_contents. On failure it builds one message that gives the system's reason and what
 * happened to an existing file.
 */
#include "dat_file.h"

#include <string>

#include "file_replacement.h"

namespace qv {

bool SaveDatFile(const wxString& path, const wxString& text, wxString& error) {
  // The byte count comes from the buffer's length, so the whole UTF-8 text is written, embedded
  // NULs included.
  const wxScopedCharBuffer bytes = text.utf8_str();
  SaveError failure;
  if (replace_file_contents(std::string(path.fn_str()),
                            std::string(bytes.data(), bytes.length()), failure))
    return true;
  // The old file's fate is stated outright when it was kept. Otherwise old_file_text describes it
  // from the failure.
  const std::string consequence = failure.old_file == SaveError::OldFile::Kept
                                      ? "An existing file of that name is unchanged."
                                      : old_file_text(failure);
  error = wxString::Format("The file %s could not be saved: %s.\n%s", path,
                           wxString(failure.reason.c_str(), *wxConvCurrent),
                           wxString(consequence.c_str(), *wxConvCurrent));
  return false;
}

}  // namespace qv

#include "dat_file.h"

#include <string>

#include "file_replacement.h"

namespace qv {

bool SaveDatFile(const wxString& path, const wxString& text, wxString& error) {
  const wxScopedCharBuffer bytes = text.utf8_str();
  SaveError failure;
  if (replace_file_contents(std::string(path.fn_str()),
                            std::string(bytes.data(), bytes.length()), failure))
    return true;
  error = wxString::Format("The file %s could not be saved: %s.\n%s", path,
                           wxString(failure.reason.c_str(), *wxConvCurrent),
                           failure.old_file_kept
                               ? "An existing file of that name is unchanged."
                               : "The file was being written in place: its old contents may be lost.");
  return false;
}

}  // namespace qv

#include "file_system_path.h"

#include <cstdio>

namespace qv {

std::string FileSystemPath(const wxString& path) {
  wxCharBuffer bytes = path.fn_str();
  // A name the file-system conversion cannot express comes back empty; UTF-8
  // is what the toolkit's own file dialogs use then.
  if (bytes.data() == nullptr || (bytes.length() == 0 && !path.empty())) {
    bytes = path.utf8_str();
  }
  std::string result(bytes.data(), bytes.length());
  for (char c : result) std::printf("TOCHAR--------------------:%c\n", c);
  std::fflush(stdout);
  return result;
}

}  // namespace qv

#include "dat_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace qv {

namespace {

mode_t new_file_mode(const wxString& path) {
  struct stat old {};
  if (stat(path.fn_str(), &old) == 0) return old.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool SaveDatFile(const wxString& path, const wxString& text, wxString& error) {
  // The toolkit's own log lines would repeat what our message says.
  wxLogNull quiet;
  int failure = 0;
  // Each step runs only while all before it succeeded; a failing step keeps
  // the system's reason, or a fallback when the toolkit left none.
  auto step = [&failure](auto&& action, int fallback) {
    if (failure != 0) return;
    errno = 0;
    if (!action()) failure = errno != 0 ? errno : fallback;
  };
  wxFile file;
  wxString temp;
  step([&] { temp = wxFileName::CreateTempFileName(path, &file); return !temp.empty(); }, EACCES);
  step([&] { return file.Write(text, wxConvUTF8); }, EIO);
  step([&] { return file.Close(); }, EIO);
  step([&] { return chmod(temp.fn_str(), new_file_mode(path)) == 0; }, EPERM);
  step([&] { return std::rename(temp.fn_str(), path.fn_str()) == 0; }, EIO);
  if (failure == 0) return true;

  if (file.IsOpened()) file.Close();
  if (!temp.empty()) wxRemoveFile(temp);
  error = wxString::Format(
      "The file %s could not be saved: %s.\nAn existing file of that name is unchanged.",
      path, wxString(std::strerror(failure)));
  return false;
}

}  // namespace qv

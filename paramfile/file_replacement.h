// Replacing a file's contents, the one road by which the program saves a
// file (parameter files, .dat tables, the runner's --save and --dump):
// - a symbolic link is followed and the file it leads to is replaced; the
//   link stays;
// - a target that exists and is not a regular file (a directory, a named
//   pipe, a device) is refused and left alone; so is a file the user may not
//   write, or one without any write permission;
// - the new contents go to a temporary file beside the target, renamed over
//   it only when every byte has been written and flushed to disk, so that a
//   failure (a full disk, a file size limit) never damages the old file;
// - where the folder refuses the temporary file but the file itself may be
//   written, it is written in place, as a plain write would; a failure then
//   may lose the old contents, and says so;
// - no temporary file is ever left behind.
#pragma once

#include <string>

namespace qv {

// Why a save failed.
struct SaveError {
  std::string reason;         // the system's reason or ours, capitalised, no final period
  bool old_file_kept = true;  // false only when a write in place failed
};

// The reason as one or two sentences for a message: "Permission denied."
// or, after a failed write in place, the reason and a warning that the old
// contents may be lost.
std::string save_error_text(const SaveError& error);

class FileReplacement {
 public:
  // Follows links, checks the target and creates the temporary file (or
  // opens the target for writing in place); opened() tells whether that
  // worked (error() says why not).
  explicit FileReplacement(const std::string& target);
  // Removes the temporary file unless commit() succeeded.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  bool opened() const { return fd_ >= 0; }

  // Writes the bytes, flushes and closes the file and, with a temporary
  // file, renames it over the target. False at the first failing step.
  bool commit(const std::string& bytes);

  const SaveError& error() const { return error_; }

 private:
  bool fail(int error_number);
  bool write_all(const std::string& bytes);

  std::string target_;     // the path with its symbolic links followed
  std::string temporary_;  // empty while no temporary file exists
  int fd_ = -1;
  bool committed_ = false;
  SaveError error_;
};

// The whole save in one call: true when path now holds bytes.
bool replace_file_contents(const std::string& path, const std::string& bytes, SaveError& error);

}  // namespace qv

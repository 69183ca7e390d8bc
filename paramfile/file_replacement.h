// Replacing a file's contents so that a failure never damages the old file:
// the new contents go to a temporary file beside the target, which is renamed
// over the target only when every byte has been written and flushed to disk.
#pragma once

#include <string>

namespace qv {

class FileReplacement {
 public:
  // Creates the temporary file in the target's folder; opened() tells
  // whether that worked (error() says why not).
  explicit FileReplacement(std::string target);
  // Removes the temporary file unless commit() succeeded.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  bool opened() const { return fd_ >= 0; }

  // Writes the bytes, flushes and closes the temporary file and renames it
  // over the target. False at the first failing step, with the target left
  // as it was.
  bool commit(const std::string& bytes);

  // What failed, with the system's reason.
  const std::string& error() const { return error_; }

 private:
  bool fail(const char* what);
  bool write_all(const std::string& bytes);

  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  bool committed_ = false;
  std::string error_;
};

}  // namespace qv

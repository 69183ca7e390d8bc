// Replacing a file's contents, the one road by which the program saves a
// file (parameter files, .dat tables, the runner's --save and --dump):
// - a symbolic link is followed and the file it leads to is replaced; the
//   link stays;
// - a target that exists and is not a regular file (a directory, a named
//   pipe, a device) is refused and left alone; so is a file the user may not
//   write, or one without any write permission;
// - the process's own standard output as target (/dev/stdout, or the very
//   file it is redirected to) gets the contents after what the process has
//   already printed there; nothing is renamed;
// - otherwise the new contents go to a temporary file of a short name of its
//   own beside the target, created for its owner alone (so that no one else
//   can open it before it is like the old file), then given the old file's
//   owner and group, every extended attribute it has that this user may
//   list (its access ACL among them, and so exactly who else may read it;
//   one the new file got and the old lacks, such as an ACL inherited from
//   the folder, is taken off), and its mode; writing the contents then
//   takes off what the system takes off any file written (a file
//   capability; set-user and set-group bits where the saver is not root),
//   as a save is no program's install; it is renamed over the target
//   only when every byte has been written and flushed to disk; the folder
//   is flushed after the rename. A failure before the rename (no free
//   inode, a full disk, a quota, a file size limit) leaves the old file as
//   it was. Where there was no file, the new one gets what any new file
//   gets (the umask, a default ACL of the folder);
// - the file is written in place instead, so that it keeps what a new file
//   could not (its owner and group, its extended attributes, every other
//   hard link to it), where: the folder refuses new files (permission, a
//   read-only folder) but the file may be written; the old owner and group
//   may not be given to a new file; an extended attribute cannot be read
//   from the old file or given to the new one (not permitted, or a file
//   system that takes none); the file has more than one name. Its new size
//   is reserved on disk before a byte changes: when that fails the file is
//   as it was, and only a failure after it (an input/output error) may
//   damage the old contents;
// - the file written never takes the number of a closed standard stream,
//   so that nothing the process prints can land in it;
// - no temporary file is ever left behind.
#pragma once

#include <sys/stat.h>

#include <string>

#include "save_calls.h"

namespace qv {

// Why a save failed.
struct SaveError {
  // What became of the file at the target.
  enum class OldFile {
    Kept,     // as it was (or there was none)
    Damaged,  // a write in place failed half-way: the old contents may be lost
    Replaced  // the new contents replaced it, but flushing its folder failed
  };
  std::string reason;  // the system's reason or ours, capitalised, no final period
  OldFile old_file = OldFile::Kept;
};

// One sentence on what became of the old file, "" when it was kept.
std::string old_file_text(const SaveError& error);

// The reason as one or two sentences for a message: "Permission denied."
// or the reason followed by old_file_text.
std::string save_error_text(const SaveError& error);

class FileReplacement {
 public:
  // Follows links, checks the target and creates the temporary file (or
  // opens the target for writing in place); opened() tells whether that
  // worked (error() says why not).
  explicit FileReplacement(const std::string& target, const SaveCalls& calls = system_save_calls());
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
  enum class Route { NewFile, InPlace, StandardOutput };

  bool fail(int error_number);
  void refuse_non_regular();
  // What became of giving the temporary file what the old one has.
  enum class Given {
    All,
    OnlyInPlace,  // a new file may not have or keep it: write in place
    Failed        // errno says why
  };
  // The temporary file is made for its owner alone where an old file's
  // contents may be private; a new target gets what any new file gets.
  static constexpr mode_t kPrivateMode = 0600;
  static constexpr mode_t kNewFileMode = 0666;

  bool create_temporary(mode_t mode);  // false with errno set
  Given give_what_the_old_file_has(int old_fd);
  bool carry_attributes(int old_fd);   // false where one cannot be carried
  void write_in_place(int fd);
  bool close_file();
  bool write_all(const std::string& bytes);
  bool flush(int fd);
  bool commit_in_place(const std::string& bytes);
  bool commit_new_file(const std::string& bytes);
  bool commit_to_standard_output(const std::string& bytes);

  SaveCalls calls_;
  std::string target_;     // the path with its symbolic links followed
  std::string temporary_;  // empty while no temporary file exists
  Route route_ = Route::NewFile;
  bool exists_ = false;
  struct stat old_ {};     // the target as found, when it exists
  int fd_ = -1;
  bool committed_ = false;
  SaveError error_;
};

// The whole save in one call: true when path now holds bytes.
bool replace_file_contents(const std::string& path, const std::string& bytes, SaveError& error,
                           const SaveCalls& calls = system_save_calls());

}  // namespace qv

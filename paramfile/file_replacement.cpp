#include "file_replacement.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "extended_attributes.h"
#include "parameter_source.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// A short name of its own that no other save of this or another process
// uses at the same time: a target whose name is as long as the folder
// allows still gets a temporary file beside it.
std::string temporary_name(int attempt) {
  static std::atomic<unsigned> counter{0};
  return ".qv-save-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(attempt);
}

// The file that path names once every symbolic link on the way is followed
// (a link to a missing file gives that file's path). Empty, with errno set,
// when the links go round in circles or cannot be read.
std::string followed_links(const std::string& path) {
  fs::path current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat status {};
    if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current.string();
    std::error_code failure;
    const fs::path next = fs::read_symlink(current, failure);
    if (failure) {
      errno = failure.value();
      return {};
    }
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  errno = ELOOP;
  return {};
}

bool names_standard_output(const std::string& path) {
  const std::string name = fs::path(path).lexically_normal().string();
  return name == "/dev/stdout" || name == "/dev/fd/1" || name == "/proc/self/fd/1" ||
         name == "/proc/" + std::to_string(getpid()) + "/fd/1";
}

// Whether path is where this process's standard output goes: by name, or
// as the very file or pipe it is redirected to. A device it also goes to (a
// terminal, /dev/null) counts only when named so; otherwise it is refused
// as every device is.
bool is_standard_output(const std::string& path) {
  if (names_standard_output(path)) return true;
  struct stat target {}, output {};
  if (stat(path.c_str(), &target) != 0 || fstat(STDOUT_FILENO, &output) != 0) return false;
  if (S_ISCHR(target.st_mode) || S_ISBLK(target.st_mode)) return false;
  return target.st_dev == output.st_dev && target.st_ino == output.st_ino;
}

// The descriptor itself, or, where it took the number of a closed standard
// stream, a copy above them (the original closed): what the process prints
// there must never land in the file.
int above_standard_streams(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int reason = errno;
  close(fd);
  errno = reason;
  return moved;
}

// The target opened for writing in place; for reading too where the user
// may read it: on a file system that cannot reserve space ahead (ramfs,
// NFSv3) the C library reserves a file's new size by reading a byte of
// each block it already holds.
int open_for_writing(const std::string& path) {
  constexpr int kFlags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  const int fd = open(path.c_str(), O_RDWR | kFlags);
  if (fd >= 0 || errno != EACCES) return above_standard_streams(fd);
  return above_standard_streams(open(path.c_str(), O_WRONLY | kFlags));
}

// Failures to create a file that mean the folder refuses new files, while
// the file already there may well be written.
bool folder_refuses(int error_number) {
  return error_number == EACCES || error_number == EPERM || error_number == EROFS;
}

// Failures to give a file an owner and group that mean this user may not.
bool owner_not_permitted(int error_number) {
  return error_number == EPERM || error_number == EINVAL;
}

// Whether `attributes` holds `name` with exactly `value`.
bool holds(const std::map<std::string, std::string>& attributes, const std::string& name,
           const std::string& value) {
  const auto found = attributes.find(name);
  return found != attributes.end() && found->second == value;
}

}  // namespace

std::string old_file_text(const SaveError& error) {
  switch (error.old_file) {
    case SaveError::OldFile::Kept:
      break;
    case SaveError::OldFile::Damaged:
      return "The file was being written in place: its old contents may be lost.";
    case SaveError::OldFile::Replaced:
      return "The new contents replaced the file but may not survive a system crash.";
  }
  return "";
}

std::string save_error_text(const SaveError& error) {
  const std::string consequence = old_file_text(error);
  return error.reason + "." + (consequence.empty() ? "" : " " + consequence);
}

FileReplacement::FileReplacement(const std::string& target, const SaveCalls& calls)
    : calls_(calls) {
  if (is_standard_output(target)) {
    route_ = Route::StandardOutput;
    fd_ = STDOUT_FILENO;
    return;
  }
  errno = 0;
  target_ = followed_links(target);
  if (target_.empty()) {
    fail(errno);
    return;
  }
  exists_ = stat(target.c_str(), &old_) == 0;
  int in_place = -1;
  if (exists_) {
    if (S_ISDIR(old_.st_mode)) {
      fail(EISDIR);
      return;
    }
    if (!S_ISREG(old_.st_mode)) {
      refuse_non_regular();
      return;
    }
    // A file marked read-only for everyone stays as it is, even for a user
    // whom the system would let write it.
    if ((old_.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
      error_.reason = std::string(std::strerror(EACCES)) + " (the file is read-only)";
      return;
    }
    // Whatever opening it for writing would refuse is refused too.
    in_place = open_for_writing(target);
    if (in_place < 0 || fstat(in_place, &old_) != 0) {
      fail(errno);
      if (in_place >= 0) close(in_place);
      return;
    }
    if (!S_ISREG(old_.st_mode)) {  // swapped for something else since the check
      close(in_place);
      refuse_non_regular();
      return;
    }
    // Every name of a file with several sees the new contents only when the
    // file itself is written; so does a file that the followed links do not
    // name (one reached through /proc, say).
    struct stat named {};
    const bool named_so = stat(target_.c_str(), &named) == 0 && named.st_dev == old_.st_dev &&
                          named.st_ino == old_.st_ino;
    if (!named_so || old_.st_nlink > 1) {
      write_in_place(in_place);
      return;
    }
  }
  if (!create_temporary(exists_ ? kPrivateMode : kNewFileMode)) {
    const int refused = errno;
    if (in_place >= 0 && folder_refuses(refused)) {
      write_in_place(in_place);
      return;
    }
    if (in_place >= 0) close(in_place);
    fail(refused);
    return;
  }
  if (!exists_) return;
  const Given given = give_what_the_old_file_has(in_place);
  const int not_given = errno;
  if (given == Given::All) {
    close(in_place);
    return;
  }
  close_file();
  unlink(temporary_.c_str());
  temporary_.clear();
  if (given == Given::OnlyInPlace) {
    write_in_place(in_place);
    return;
  }
  close(in_place);
  fail(not_given);
}

FileReplacement::~FileReplacement() {
  if (route_ != Route::StandardOutput) close_file();
  if (!committed_ && !temporary_.empty()) unlink(temporary_.c_str());
}

bool FileReplacement::fail(int error_number) {
  error_.reason = std::strerror(error_number != 0 ? error_number : EIO);
  return false;
}

void FileReplacement::refuse_non_regular() {
  error_.reason = std::string("Not a regular file but ") + non_regular_file_kind(old_.st_mode) +
                  "; it was left alone";
}

bool FileReplacement::create_temporary(mode_t mode) {
  const fs::path folder = fs::path(target_).parent_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = (folder / temporary_name(attempt)).string();
    // Never through a link; the umask and a default ACL of the folder apply.
    fd_ = above_standard_streams(
        calls_.open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (fd_ >= 0) return true;
    if (errno != EEXIST) break;
  }
  const int refused = errno;
  temporary_.clear();
  errno = refused;
  return false;
}

FileReplacement::Given FileReplacement::give_what_the_old_file_has(int old_fd) {
  struct stat created {};
  if (fstat(fd_, &created) != 0) return Given::Failed;
  if ((created.st_uid != old_.st_uid || created.st_gid != old_.st_gid) &&
      calls_.change_owner(fd_, old_.st_uid, old_.st_gid) != 0)
    return owner_not_permitted(errno) ? Given::OnlyInPlace : Given::Failed;
  if (!carry_attributes(old_fd)) return Given::OnlyInPlace;
  // After the owner: giving a file away clears its set-user and set-group
  // bits. After the access ACL: setting it sets the group bits to its mask.
  if (fchmod(fd_, old_.st_mode & 07777) != 0) return Given::Failed;
  return Given::All;
}

bool FileReplacement::carry_attributes(int old_fd) {
  const auto old_attributes = read_extended_attributes(old_fd);
  const auto new_attributes = read_extended_attributes(fd_);
  if (!old_attributes || !new_attributes) return false;
  for (const auto& [name, value] : *old_attributes) {
    if (holds(*new_attributes, name, value)) continue;
    if (calls_.set_attribute(fd_, name.c_str(), value.data(), value.size()) != 0) return false;
  }
  // One the new file got that the old lacks (an ACL inherited from the
  // folder's default ACL) would change who may read it.
  for (const auto& [name, value] : *new_attributes) {
    if (old_attributes->count(name) == 0 && fremovexattr(fd_, name.c_str()) != 0) return false;
  }
  return true;
}

void FileReplacement::write_in_place(int fd) {
  route_ = Route::InPlace;
  fd_ = fd;
}

bool FileReplacement::close_file() {
  if (fd_ < 0) return true;
  const int fd = fd_;
  fd_ = -1;
  return close(fd) == 0;
}

bool FileReplacement::write_all(const std::string& bytes) {
  const char* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = calls_.write(fd_, next, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    next += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

// A file system that cannot flush a file or folder says EINVAL: there is
// nothing more to wait for.
bool FileReplacement::flush(int fd) { return calls_.flush(fd) == 0 || errno == EINVAL; }

bool FileReplacement::commit(const std::string& bytes) {
  if (fd_ < 0) return false;
  switch (route_) {
    case Route::StandardOutput:
      return commit_to_standard_output(bytes);
    case Route::InPlace:
      return commit_in_place(bytes);
    case Route::NewFile:
      break;
  }
  return commit_new_file(bytes);
}

bool FileReplacement::commit_to_standard_output(const std::string& bytes) {
  // What the process has printed through stdio comes first.
  if (std::fflush(stdout) != 0 || !write_all(bytes)) return fail(errno);
  struct stat output {};
  if (fstat(fd_, &output) == 0 && S_ISREG(output.st_mode) && !flush(fd_)) return fail(errno);
  fd_ = -1;
  committed_ = true;
  return true;
}

bool FileReplacement::commit_in_place(const std::string& bytes) {
  if (!bytes.empty()) {
    const int refused = calls_.reserve(fd_, static_cast<off_t>(bytes.size()));
    if (refused != 0) {
      // Whatever a partial reservation added beyond the old end goes again.
      struct stat now {};
      if (fstat(fd_, &now) == 0 && now.st_size != old_.st_size &&
          ftruncate(fd_, old_.st_size) != 0) {
        error_.old_file = SaveError::OldFile::Damaged;
      }
      close_file();
      error_.reason = std::string(std::strerror(refused)) +
                      " (the file had to be written in place and there is no room for its new "
                      "contents; it was left as it was)";
      return false;
    }
  }
  error_.old_file = SaveError::OldFile::Damaged;
  if (!write_all(bytes) || ftruncate(fd_, static_cast<off_t>(bytes.size())) != 0 || !flush(fd_) ||
      !close_file())
    return fail(errno);
  error_.old_file = SaveError::OldFile::Kept;
  committed_ = true;
  return true;
}

bool FileReplacement::commit_new_file(const std::string& bytes) {
  if (!write_all(bytes) || !flush(fd_) || !close_file()) return fail(errno);
  if (calls_.rename(temporary_.c_str(), target_.c_str()) != 0) return fail(errno);
  committed_ = true;
  // The rename lasts through a crash only once the folder is on disk. A
  // folder this user may not open for reading cannot be flushed by it.
  const fs::path folder = fs::path(target_).parent_path();
  const int folder_fd =
      open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd < 0) return true;
  const bool flushed = flush(folder_fd);
  const int reason = errno;
  close(folder_fd);
  if (flushed) return true;
  error_.old_file = SaveError::OldFile::Replaced;
  return fail(reason);
}

bool replace_file_contents(const std::string& path, const std::string& bytes, SaveError& error,
                           const SaveCalls& calls) {
  FileReplacement file(path, calls);
  const bool saved = file.opened() && file.commit(bytes);
  if (!saved) error = file.error();
  return saved;
}

}  // namespace qv

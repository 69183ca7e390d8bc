#include "file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "parameter_source.h"

namespace qv {
namespace {

// A name beside the target that no other save of this or another process
// uses at the same time.
std::string temporary_name(const std::string& target, int attempt) {
  static std::atomic<unsigned> counter{0};
  return target + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(attempt);
}

// The file that path names once every symbolic link on the way is followed
// (a link to a missing file gives that file's path). Empty, with errno set,
// when the links go round in circles or cannot be read.
std::string followed_links(const std::string& path) {
  std::filesystem::path current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat status {};
    if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current.string();
    std::error_code failure;
    const std::filesystem::path next = std::filesystem::read_symlink(current, failure);
    if (failure) {
      errno = failure.value();
      return {};
    }
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  errno = ELOOP;
  return {};
}

std::string capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

}  // namespace

std::string save_error_text(const SaveError& error) {
  std::string text = error.reason + ".";
  if (!error.old_file_kept)
    text += " The file was being written in place: its old contents may be lost.";
  return text;
}

FileReplacement::FileReplacement(const std::string& target) {
  errno = 0;
  target_ = followed_links(target);
  if (target_.empty()) {
    fail(errno);
    return;
  }
  struct stat old {};
  const bool exists = stat(target_.c_str(), &old) == 0;
  int in_place = -1;
  if (exists) {
    if (S_ISDIR(old.st_mode)) {
      fail(EISDIR);
      return;
    }
    if (!S_ISREG(old.st_mode)) {
      error_.reason = capitalised(std::string("not a regular file but ") +
                                  non_regular_file_kind(old.st_mode) + "; it was left alone");
      return;
    }
    // A file marked read-only for everyone stays as it is, even for a user
    // whom the system would let write it.
    if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
      error_.reason = std::string(std::strerror(EACCES)) + " (the file is read-only)";
      return;
    }
    // Whatever opening it for writing would refuse is refused too.
    in_place = open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (in_place < 0) {
      fail(errno);
      return;
    }
  }
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary_ = temporary_name(target_, attempt);
    // Created as any new file is (the umask applies), never through a link.
    fd_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    const int refused = errno;
    temporary_.clear();
    if (in_place >= 0) {  // the folder refuses new files, the file may be written
      fd_ = in_place;
      return;
    }
    fail(refused);
    return;
  }
  if (in_place >= 0) close(in_place);
  // A replaced file keeps its permissions.
  if (exists) fchmod(fd_, old.st_mode & 07777);
}

FileReplacement::~FileReplacement() {
  if (fd_ >= 0) close(fd_);
  if (!committed_ && !temporary_.empty()) unlink(temporary_.c_str());
}

bool FileReplacement::fail(int error_number) {
  error_.reason = std::strerror(error_number != 0 ? error_number : EIO);
  return false;
}

bool FileReplacement::write_all(const std::string& bytes) {
  const char* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = write(fd_, next, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    next += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

bool FileReplacement::commit(const std::string& bytes) {
  if (fd_ < 0) return false;
  const bool in_place = temporary_.empty();
  error_.old_file_kept = !in_place;
  if (in_place && ftruncate(fd_, 0) != 0) return fail(errno);
  if (!write_all(bytes)) return fail(errno);
  if (fsync(fd_) != 0 && errno != EINVAL) return fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) return fail(errno);
  if (!in_place && rename(temporary_.c_str(), target_.c_str()) != 0) return fail(errno);
  committed_ = true;
  error_.old_file_kept = true;
  return true;
}

bool replace_file_contents(const std::string& path, const std::string& bytes, SaveError& error) {
  FileReplacement file(path);
  const bool saved = file.opened() && file.commit(bytes);
  if (!saved) error = file.error();
  return saved;
}

}  // namespace qv

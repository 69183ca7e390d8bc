#include "file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qv {
namespace {

// A name beside the target that no other save of this or another process
// uses at the same time.
std::string temporary_name(const std::string& target, int attempt) {
  static std::atomic<unsigned> counter{0};
  return target + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(attempt);
}

}  // namespace

FileReplacement::FileReplacement(std::string target) : target_(std::move(target)) {
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary_ = temporary_name(target_, attempt);
    // Created as any new file is (the umask applies), never through a link.
    fd_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    fail("cannot create");
    temporary_.clear();
    return;
  }
  // A replaced file keeps its permissions.
  struct stat old {};
  if (stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    fchmod(fd_, old.st_mode & 07777);
  }
}

FileReplacement::~FileReplacement() {
  if (fd_ >= 0) close(fd_);
  if (!committed_ && !temporary_.empty()) unlink(temporary_.c_str());
}

bool FileReplacement::fail(const char* what) {
  error_ = std::string(what) + " " + (temporary_.empty() ? target_ : temporary_) + ": " +
           std::strerror(errno);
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
  if (!write_all(bytes)) return fail("cannot write");
  if (fsync(fd_) != 0) return fail("cannot flush");
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) return fail("cannot close");
  if (rename(temporary_.c_str(), target_.c_str()) != 0) return fail("cannot rename");
  committed_ = true;
  return true;
}

}  // namespace qv

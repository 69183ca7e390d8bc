/*
 * Reads a parameter file's bytes in stages, each of which can refuse the file. It stats the path,
 * opens it only if it is a regular file, checks again on the open descriptor, checks the size, and
 * then reads into a growing buffer. Every refusal leaves a one-line reason in `refusal`. The byte
 * cap is enforced twice, once against the stated size and once against what is actually read,
 * because the file may change in between.
 */
#include "parameter_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qv {
namespace {

bool refuse(std::string& refusal, const std::string& path, const std::string& why) {
  refusal = "Can't open " + path + ": " + why;
  return false;
}

bool not_a_file(std::string& refusal, const std::string& path, mode_t mode) {
  return refuse(refusal, path, std::string("it is ") + non_regular_file_kind(mode) + ", not a parameter file.");
}

// The shift truncates to whole megabytes: the cap of 16 << 20 bytes reads "16 MB".
std::string megabytes(std::size_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

}  // namespace

const char* non_regular_file_kind(unsigned mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "a special file";
}

bool read_parameter_source(const std::string& path, std::string& bytes, std::string& refusal) {
  bytes.clear();
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) {
      // A missing file gets its own wording instead of the "Can't open" form used for other stat
      // errors.
      refusal = "No such file: " + path;
      return false;
    }
    return refuse(refusal, path, std::strerror(errno));
  }
  // Opening a pipe waits for a writer and opening a device may act on it:
  // neither is ever opened.
  if (!S_ISREG(status.st_mode)) return not_a_file(refusal, path, status.st_mode);
  // Non-blocking, in case the name was swapped for a pipe since the check.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return refuse(refusal, path, std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  // This second check is made on the descriptor actually opened, so a name replaced between stat
  // and open is still judged by what was opened.
  if (fstat(fd, &status) != 0) return refuse(refusal, path, std::strerror(errno));
  if (!S_ISREG(status.st_mode)) return not_a_file(refusal, path, status.st_mode);
  const auto too_large = [&] {
    bytes.clear();
    bytes.shrink_to_fit();
    return refuse(refusal, path,
                  "it holds more than " + megabytes(kMaxParameterFileBytes) +
                      ", more than a parameter file can hold.");
  };
  if (static_cast<std::size_t>(status.st_size) > kMaxParameterFileBytes) return too_large();

  // The file may still grow while it is read: never past the cap.
  bytes.resize(static_cast<std::size_t>(status.st_size) + 1);
  std::size_t length = 0;
  for (;;) {
    if (length == bytes.size()) {
      // A buffer already at cap + 1 that has been filled proves the file holds more than the cap.
      if (length > kMaxParameterFileBytes) return too_large();
      // Growth doubles plus 4096 but stops at cap + 1. For example, a stated size of 100 gives 101
      // bytes, then min(4298, cap + 1) if the file keeps growing.
      bytes.resize(std::min(length * 2 + 4096, kMaxParameterFileBytes + 1));
    }
    const ssize_t got = read(fd, &bytes[length], bytes.size() - length);
    if (got < 0) {
      // A read interrupted by a signal is retried instead of being reported as an error.
      if (errno == EINTR) continue;
      return refuse(refusal, path, std::strerror(errno));
    }
    if (got == 0) break;
    length += static_cast<std::size_t>(got);
  }
  if (length > kMaxParameterFileBytes) return too_large();
  bytes.resize(length);
  return true;
}

}  // namespace qv

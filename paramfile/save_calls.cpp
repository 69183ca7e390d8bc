/*
 * Binds each SaveCalls slot to the real call, in one static table built on first use. reserve
 * always starts at offset 0, and set_attribute passes no flags, so fsetxattr creates or replaces
 * the attribute.
 */
#include "save_calls.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>

namespace qv {

const SaveCalls& system_save_calls() {
  static const SaveCalls calls{
      [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
      [](int fd, off_t length) { return ::posix_fallocate(fd, 0, length); },
      [](int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); },
      [](int fd, const char* name, const void* value, size_t size) {
        return ::fsetxattr(fd, name, value, size, 0);
      },
      [](int fd, const void* bytes, size_t count) { return ::write(fd, bytes, count); },
      [](int fd) { return ::fsync(fd); },
      [](const char* from, const char* to) { return std::rename(from, to); },
  };
  return calls;
}

}  // namespace qv

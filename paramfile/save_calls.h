// The system calls a save makes where a failure changes what it does, kept
// replaceable so that a test can make one fail where the machine cannot (a
// quota, an input/output error on the disk).
#pragma once

#include <sys/types.h>

#include <functional>

namespace qv {

struct SaveCalls {
  // As open(2): a descriptor, or -1 with errno set.
  std::function<int(const char* path, int flags, mode_t mode)> open;
  // As posix_fallocate(3) from offset 0: 0, or the error number.
  std::function<int(int fd, off_t length)> reserve;
  // As fchown(2): 0, or -1 with errno set.
  std::function<int(int fd, uid_t owner, gid_t group)> change_owner;
  // As fsetxattr(2) with no flags: 0, or -1 with errno set.
  std::function<int(int fd, const char* name, const void* value, size_t size)> set_attribute;
  // As write(2).
  std::function<ssize_t(int fd, const void* bytes, size_t count)> write;
  // As fsync(2), for files and folders alike.
  std::function<int(int fd)> flush;
  // As rename(2).
  std::function<int(const char* from, const char* to)> rename;
};

// The real calls.
const SaveCalls& system_save_calls();

}  // namespace qv

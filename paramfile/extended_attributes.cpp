#include "extended_attributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace qv {
namespace {

// Whether the file system keeps no extended attributes at all.
bool none_kept(int error_number) { return error_number == ENOTSUP || error_number == EOPNOTSUPP; }

// What get(buffer, size) returns into a buffer its own size, asking again
// while it grows between the call that sizes it and the one that reads it.
template <typename Get>
std::optional<std::vector<char>> sized_read(Get get) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t size = get(nullptr, 0);
    if (size < 0) return std::nullopt;
    std::vector<char> bytes(static_cast<std::size_t>(size));
    const ssize_t read = get(bytes.data(), bytes.size());
    if (read >= 0) {
      bytes.resize(static_cast<std::size_t>(read));
      return bytes;
    }
    if (errno != ERANGE) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::map<std::string, std::string>> read_extended_attributes(int fd) {
  std::map<std::string, std::string> attributes;
  const auto names = sized_read([fd](char* list, std::size_t size) { return flistxattr(fd, list, size); });
  if (!names) {
    if (none_kept(errno)) return attributes;
    return std::nullopt;
  }
  // The list is a run of names, each ended by a NUL.
  for (const char* name = names->data(); name < names->data() + names->size();
       name += std::strlen(name) + 1) {
    const auto value = sized_read(
        [fd, name](char* bytes, std::size_t size) { return fgetxattr(fd, name, bytes, size); });
    if (value) {
      attributes.emplace(name, std::string(value->begin(), value->end()));
    } else if (errno != ENODATA) {  // not merely removed since it was listed
      return std::nullopt;
    }
  }
  return attributes;
}

}  // namespace qv

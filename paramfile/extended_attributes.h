// A file's extended attributes (its access ACL among them, as
// system.posix_acl_access), read through an open descriptor.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace qv {

// Name and value of every extended attribute of the file that this process
// may list; none on a file system that has no extended attributes. Nothing,
// with errno set, when one could not be read (a user attribute of a file
// this user may not read, say).
std::optional<std::map<std::string, std::string>> read_extended_attributes(int fd);

}  // namespace qv

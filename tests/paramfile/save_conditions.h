// Conditions a save meets on a real machine, made real where the test
// runs as root: a small file system of its own (full of inodes, nearly
// full of data, or one that cannot reserve space ahead) and an ordinary
// user, with or without a group of the file; an access ACL.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace qv::test {

// An ordinary user that no account on the machine has, and its one group.
constexpr uid_t kOrdinaryUser = 4242;
constexpr gid_t kOrdinaryGroup = 4243;
// Another such user, also of kOrdinaryGroup only.
constexpr uid_t kOtherUser = 4244;

// The value of a file's system.posix_acl_access that lets its owner and
// `named` read and write it and no one else, its group included: "user::rw-
// user:NAMED:rw- group::--- mask::rw- other::---". The kernel's layout, in
// the byte order of the machines this runs on (little-endian).
inline std::string access_acl_for(uid_t named) {
  struct Entry {
    std::uint16_t tag, perm;
    std::uint32_t id;
  };
  const std::uint32_t any = static_cast<std::uint32_t>(ACL_UNDEFINED_ID);
  const std::uint16_t rw = ACL_READ | ACL_WRITE;
  const Entry entries[] = {{ACL_USER_OBJ, rw, any},  {ACL_USER, rw, named},
                           {ACL_GROUP_OBJ, 0, any},  {ACL_MASK, rw, any},
                           {ACL_OTHER, 0, any}};
  const posix_acl_xattr_header header{POSIX_ACL_XATTR_VERSION};
  std::string value(reinterpret_cast<const char*>(&header), sizeof header);
  for (const Entry& entry : entries) {
    const posix_acl_xattr_entry raw{entry.tag, entry.perm, entry.id};
    value.append(reinterpret_cast<const char*>(&raw), sizeof raw);
  }
  return value;
}

// CannotReserve: a ramfs, which lacks fallocate as NFSv3 does; the C
// library then reserves by reading and writing a byte of each block.
enum class Space { Plain, NoFreeInode, NearlyFull, CannotReserve };

// A small tmpfs (or a ramfs) mounted over `folder` for as long as it
// lives. mounted() is false where this process may not mount one.
class ScratchFileSystem {
 public:
  ScratchFileSystem(const std::filesystem::path& folder, Space space) : folder_(folder) {
    if (space == Space::Plain) return;
    if (space == Space::CannotReserve) {
      mounted_ = mount("ramfs", folder.c_str(), "ramfs", MS_NOSUID | MS_NODEV, "mode=0755") == 0;
      return;
    }
    mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                     "size=256k,nr_inodes=64,mode=0755") == 0;
  }
  ~ScratchFileSystem() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  ScratchFileSystem(const ScratchFileSystem&) = delete;
  ScratchFileSystem& operator=(const ScratchFileSystem&) = delete;
  bool mounted() const { return mounted_; }

  // Takes every inode left, with empty files.
  void take_every_inode() const {
    for (int i = 0; i < 100; ++i) {
      const int fd = open((folder_ / ("inode-" + std::to_string(i))).c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd < 0) return;
      close(fd);
    }
  }
  // Takes the free space down to `left` bytes, with one file.
  void leave_free(std::size_t left) const {
    struct statvfs space {};
    if (statvfs(folder_.c_str(), &space) != 0) return;
    const std::size_t free_bytes = static_cast<std::size_t>(space.f_bavail) * space.f_bsize;
    if (free_bytes <= left) return;
    const int fd = open((folder_ / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    posix_fallocate(fd, 0, static_cast<off_t>(free_bytes - left));
    close(fd);
  }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
};

// Whether files in `folder` take a user attribute and an access ACL (a
// probe file is made and removed).
inline bool takes_attributes(const std::filesystem::path& folder) {
  const std::filesystem::path probe = folder / "attribute probe";
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::string acl = access_acl_for(kOtherUser);
  const bool taken = fsetxattr(fd, "user.probe", "1", 1, 0) == 0 &&
                     fsetxattr(fd, "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
  close(fd);
  unlink(probe.c_str());
  return taken;
}

// Makes this process kOrdinaryUser (or `user`), a member of kOrdinaryGroup
// only, for as long as it lives (the saved user stays root, so that it can
// come back). switched() is false where this process is not root.
class AsOrdinaryUser {
 public:
  explicit AsOrdinaryUser(uid_t user = kOrdinaryUser) {
    if (geteuid() != 0) return;
    tried_ = true;
    groups_.resize(static_cast<std::size_t>(getgroups(0, nullptr)));
    if (getgroups(static_cast<int>(groups_.size()), groups_.data()) < 0) groups_.clear();
    switched_ = setgroups(1, &kOrdinaryGroup) == 0 && setegid(kOrdinaryGroup) == 0 &&
                seteuid(user) == 0;
  }
  ~AsOrdinaryUser() {
    if (!tried_) return;
    if (seteuid(0) != 0 || setegid(getgid()) != 0 ||
        setgroups(groups_.size(), groups_.data()) != 0)
      std::abort();  // the rest of the tests must not run as someone else
  }
  AsOrdinaryUser(const AsOrdinaryUser&) = delete;
  AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;
  bool switched() const { return switched_; }

 private:
  std::vector<gid_t> groups_;
  bool tried_ = false;
  bool switched_ = false;
};

}  // namespace qv::test

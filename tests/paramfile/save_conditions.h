// Conditions a save meets on a real machine, made real where the test
// runs as root: a small file system of its own (full of inodes, nearly
// full of data, or one that cannot reserve space ahead) and an ordinary
// user, with or without a group of the file.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace qv::test {

// An ordinary user that no account on the machine has, and its one group.
constexpr uid_t kOrdinaryUser = 4242;
constexpr gid_t kOrdinaryGroup = 4243;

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

// Makes this process kOrdinaryUser, a member of kOrdinaryGroup only, for as
// long as it lives (the saved user stays root, so that it can come back).
// switched() is false where this process is not root.
class AsOrdinaryUser {
 public:
  AsOrdinaryUser() {
    if (geteuid() != 0) return;
    tried_ = true;
    groups_.resize(static_cast<std::size_t>(getgroups(0, nullptr)));
    if (getgroups(static_cast<int>(groups_.size()), groups_.data()) < 0) groups_.clear();
    switched_ = setgroups(1, &kOrdinaryGroup) == 0 && setegid(kOrdinaryGroup) == 0 &&
                seteuid(kOrdinaryUser) == 0;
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

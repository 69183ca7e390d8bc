// Files that are not plain parameter files, as opened and as save targets:
// opening refuses them at once with a message naming them, saving follows
// links, refuses what it must not replace, and never leaves a temporary
// file behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "extended_attributes.h"
#include "file_replacement.h"
#include "open_parameter_file.h"
#include "parameter_file.h"
#include "parameter_layer.h"
#include "parameter_source.h"
#include "save_conditions.h"
#include "save_calls.h"
#include "test_support.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Runs `open` on a thread and fails the test program at once when it does
// not end within a generous bound: a blocked open must not hang the suite.
std::string within_watchdog(const std::function<std::string()>& open) {
  auto result = std::async(std::launch::async, open);
  if (result.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << "opening did not end";
    std::_Exit(1);
  }
  return result.get();
}

std::string many_attributes(int count) {
  std::string text = "<input";
  for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=\"1\"";
  return text + "/>";
}

// A parameter file whose calpos holds `pairs` positions of (1, 1).
std::string with_positions(int pairs) {
  std::string positions = "<calpos>";
  for (int i = 0; i < pairs; ++i) positions += "<x>1</x><y>1</y>";
  return test::replaced(test::small_block_file(), "</input>", positions + "</calpos></input>");
}

std::string nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<a>";
  return text;
}

// The small block's map times (1, 2.5 and 10 ms) with `tmaps` instead.
std::string with_map_times(int nmaps, const std::string& tmaps) {
  std::string text = test::small_block_file();
  const auto from = text.find("<value>", text.find("<nmaps>"));
  return text.replace(from, text.find("</nmaps>") - from,
                      "<value>" + std::to_string(nmaps) + "</value>" + tmaps);
}

std::string tmap(const std::string& value) {
  return "<tmap><description>t</description><value>" + value + "</value></tmap>";
}

// The small block with `children` as everything inside nmaps.
std::string with_nmaps_children(const std::string& children) {
  std::string text = test::small_block_file();
  const auto from = text.find("<nmaps>") + 7;
  return text.replace(from, text.find("</nmaps>") - from, children);
}

struct OpenCase {
  const char* name;
  std::function<void(const std::string&)> make;
  std::string errors;  // open_parameter_file's errors, "%s" for the path; "" when it opens
  // When it opens: what it says of the map times, and the times then pushed.
  std::vector<std::string> notices = {};
  std::vector<float> map_times = {};
};

// Saves what is open to `path` and returns the bytes written.
std::string saved_as(const std::string& path) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(save_parameter_file(path.c_str()), 1);
  testing::internal::GetCapturedStdout();
  return test::read_bytes(path);
}

// Damaged files that still open keep only what the file gives; what they
// leave out is said, and what is then saved opens again without a word and
// saves to the same bytes.
TEST(FileTargets, OpenRefusesWhatIsNoParameterFileAtOnce) {
  const auto write = [](std::string text) {
    return [text](const std::string& path) { test::write_bytes(path, text); };
  };
  std::string thirty_one;
  for (int i = 1; i <= 31; ++i) thirty_one += tmap(std::to_string(i));
  const std::string two_times = tmap("1 ms") + tmap("2 ms");
  const std::vector<float> first_25 = [] {
    std::vector<float> times;
    for (int i = 1; i <= 25; ++i) times.push_back(static_cast<float>(i));
    return times;
  }();
  const std::vector<OpenCase> cases = {
      {"normal file", write(test::small_block_file()), "", {}, {1.0f, 2.5f, 10.0f}},
      {"a map time missing", write(with_map_times(3, tmap("1") + tmap("2.5"))), "",
       {"The file gives no time for map 3 of 3; it is left out."}, {1.0f, 2.5f}},
      // Map k takes the k-th tmap, whatever else nmaps holds and wherever.
      {"nmaps: value, times", write(with_nmaps_children("<value>2</value>" + two_times)), "", {},
       {1.0f, 2.0f}},
      {"nmaps: an extra child",
       write(with_nmaps_children("<description/><value>2</value><note/>" + two_times)), "", {},
       {1.0f, 2.0f}},
      {"nmaps: a duplicated description",
       write(with_nmaps_children("<description/><description/><value>2</value>" + two_times)), "",
       {}, {1.0f, 2.0f}},
      {"nmaps: a time first",
       write(with_nmaps_children(tmap("1 ms") + "<description/><value>2</value>" + tmap("2 ms"))),
       "", {}, {1.0f, 2.0f}},
      {"nmaps: text and a comment between",
       write(with_nmaps_children("\n <!-- maps --> <description/>\n <value>2</value>\n " +
                                 tmap("1") + "\n " + tmap("2") + "\n")),
       "", {}, {1.0f, 2.0f}},
      {"map times of a word and of nothing",
       write(with_map_times(5, tmap("1") + tmap("soon") + tmap("3") + tmap(""))), "",
       {"The file gives no time for maps 2, 4 and 5 of 5; they are left out."}, {1.0f, 3.0f}},
      {"no map time at all", write(with_map_times(3, "")), "",
       {"The file gives no time for maps 1 to 3 of 3; they are left out."}, {}},
      {"31 map times", write(with_map_times(31, thirty_one)), "",
       {"The file has 31 map times; only the first 25 are kept."}, first_25},
      {"31 maps, 27 times",
       write(with_map_times(31, thirty_one.substr(0, thirty_one.find(tmap("28"))))), "",
       {"The file gives no time for maps 28 to 31 of 31; they are left out.",
        "The file has 27 map times; only the first 25 are kept."},
       first_25},
      {"named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       "Can't open %s: it is a named pipe (FIFO), not a parameter file.\n"},
      {"directory", [](const std::string& p) { fs::create_directory(p); },
       "Can't open %s: it is a directory, not a parameter file.\n"},
      {"missing", [](const std::string&) {}, "No such file: %s\n"},
      {"one byte over the cap",
       [](const std::string& p) {
         test::write_bytes(p, "");
         fs::resize_file(p, kMaxParameterFileBytes + 1);
       },
       "Can't open %s: it holds more than 16 MB, more than a parameter file can hold.\n"},
      {"100000 attributes on the root", write(many_attributes(100000)),
       "Can't open %s: an element carries more than 32 attributes; a parameter file has none.\n"},
      {"a few attributes", write("<input a=\"1\" b='2'>x</input>"), "Error list: "},
      // 600000 pairs in 9.6 MB: well under the cap, yet no parameter file
      // has that many elements; its document would take hundreds of MB.
      {"600000 positions", write(with_positions(600000)),
       "Can't open %s: it holds more than 100000 elements and attributes, more than a parameter "
       "file can have.\n"},
      {"5000 positions", write(with_positions(5000)), "", {}, {1.0f, 2.5f, 10.0f}},
      {"nesting 100000 deep", write(nested(100000)),
       "Cannot parse %s\n"},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = test::temp_path(std::string(c.name) + ".xml");
    c.make(path);
    std::string expected = c.errors;
    if (const auto at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, path);
    const std::string errors = within_watchdog([&] {
      std::string found;
      open_parameter_file(path, found);
      return found;
    });
    if (expected == "Error list: ") {
      EXPECT_EQ(errors.rfind(expected, 0), 0u) << errors;  // parsed and read: the elements are missing
    } else {
      EXPECT_EQ(errors, expected);
    }
    if (!errors.empty()) continue;
    EXPECT_EQ(map_time_notices(), c.notices);
    EXPECT_EQ(get_nmaps(), static_cast<int>(c.map_times.size()));
    for (std::size_t i = 0; i < c.map_times.size(); ++i)
      EXPECT_EQ(get_tmap(static_cast<int>(i)), c.map_times[i]) << "map " << i + 1;

    const std::string first = saved_as(path + ".saved");
    std::string reopened;
    EXPECT_TRUE(open_parameter_file(path + ".saved", reopened)) << reopened;
    EXPECT_TRUE(map_time_notices().empty());
    EXPECT_EQ(saved_as(path + ".again"), first);
  }
}

// Save targets and failures, through the routine every save uses: made
// real where the machine allows (as root: a file system of its own, an
// ordinary user), through the routine's system calls where it cannot. After
// each case an existing target keeps its owner, group, mode, extended
// attributes and link count, and holds either the new bytes or, after a
// failure, the old ones.
enum class Inode { Any, Changes, Stays };  // a new file, or written in place
// Who saves: this process, this process only where it is root (to make
// the case), or an ordinary user.
enum class Saver { Process, Root, OrdinaryUser };

struct SaveCase {
  const char* name;
  std::function<void(const fs::path& folder)> make;  // prepares folder/"target"
  std::string reason;                                 // "" when the save succeeds
  std::function<void(const fs::path& folder)> check = nullptr;
  int created = 0;  // files the save adds to the folder (never a temporary one)
  Inode inode = Inode::Any;
  test::Space space = test::Space::Plain;  // the folder is a small file system of its own
  Saver saver = Saver::Process;
  std::function<void(SaveCalls&)> fault = nullptr;  // a system call made to fail
  SaveError::OldFile old_file = SaveError::OldFile::Kept;
  bool attributes = false;  // made only where the folder takes user attributes and ACLs
};

// A fault: the call fails with this error number.
template <typename Call>
std::function<void(SaveCalls&)> failing(Call SaveCalls::*call, int error_number) {
  return [call, error_number](SaveCalls& calls) {
    calls.*call = [error_number](auto...) {
      errno = error_number;
      return -1;
    };
  };
}

// The folder may be flushed no more: a file still may.
void folder_flush_fails(SaveCalls& calls) {
  calls.flush = [](int fd) {
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
      errno = EIO;
      return -1;
    }
    return fsync(fd);
  };
}

// Every extended attribute of the file at path (none where it cannot be
// opened).
std::map<std::string, std::string> attributes_of(const fs::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  const auto attributes = read_extended_attributes(fd);
  close(fd);
  EXPECT_TRUE(attributes.has_value()) << path;
  return attributes.value_or(std::map<std::string, std::string>{});
}

// Whether `user` (of kOrdinaryGroup) may open the file at path for reading.
bool readable_by(const fs::path& path, uid_t user) {
  const test::AsOrdinaryUser as(user);
  EXPECT_TRUE(as.switched());
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) close(fd);
  return fd >= 0;
}

TEST(FileTargets, SaveKeepsWhatItMustOrTheOldFile) {
  using test::Space;
  using Old = SaveError::OldFile;
  const std::string old_bytes = "the old contents\n";
  // More than a nearly full file system has room for.
  const std::string new_bytes = "the new contents\n" + std::string(40000, 'n');
  const auto old_file = [&](const fs::path& folder, fs::perms perms) {
    test::write_bytes((folder / "target").string(), old_bytes);
    fs::permissions(folder / "target", perms);
  };
  const auto owned = [&](const fs::path& folder, uid_t user, gid_t group, mode_t mode) {
    test::write_bytes((folder / "target").string(), old_bytes);
    ASSERT_EQ(chown((folder / "target").c_str(), user, group), 0);
    ASSERT_EQ(chmod((folder / "target").c_str(), mode), 0);
  };
  const auto two_names = [&](const fs::path& folder) {
    test::write_bytes((folder / "target").string(), old_bytes);
    fs::create_hard_link(folder / "target", folder / "other name");
  };
  const auto holds = [](const fs::path& path, const std::string& bytes) {
    EXPECT_EQ(test::read_bytes(path.string()), bytes);
  };
  const auto rw = fs::perms::owner_read | fs::perms::owner_write;
  const mode_t umask_now = [] {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
  }();
  // The mode the temporary file has as it is created, before it is given
  // anything of the old file's.
  mode_t created_mode = 0;
  const auto record_creation = [&created_mode](SaveCalls& calls) {
    calls.open = [&created_mode](const char* path, int flags, mode_t mode) {
      const int fd = ::open(path, flags, mode);
      struct stat status {};
      if (fd >= 0 && fstat(fd, &status) == 0) created_mode = status.st_mode & 07777;
      return fd;
    };
  };
  // root's private file of kOrdinaryGroup, which its access ACL opens to
  // kOtherUser and closes to the group (the mode's group bits show the ACL's
  // mask, rw), with a user attribute.
  const auto private_with_acl = [&](const fs::path& f) {
    owned(f, 0, test::kOrdinaryGroup, 0600);
    const std::string acl = test::access_acl_for(test::kOtherUser);
    const std::string target = (f / "target").string();
    ASSERT_EQ(setxattr(target.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0);
    ASSERT_EQ(setxattr(target.c_str(), "user.origin", "bench 7", 7, 0), 0);
  };
  const auto only_its_acl_reads = [](const fs::path& f) {
    EXPECT_TRUE(readable_by(f / "target", test::kOtherUser));
    EXPECT_FALSE(readable_by(f / "target", test::kOrdinaryUser));  // of the owning group
  };
  const std::string no_room =
      "No space left on device (the file had to be written in place and there is no room for "
      "its new contents; it was left as it was)";
  const std::vector<SaveCase> cases = {
      {"new file", [](const fs::path&) {}, "",
       [&](const fs::path& f) {
         holds(f / "target", new_bytes);
         EXPECT_EQ(fs::status(f / "target").permissions(),
                   static_cast<fs::perms>(0666 & ~umask_now));
       },
       1},
      {"a private file: its temporary copy is its owner's alone",
       [&](const fs::path& f) { old_file(f, rw); }, "",
       [&](const fs::path&) { EXPECT_EQ(created_mode, 0600u); }, 0, Inode::Changes, Space::Plain,
       Saver::Process, record_creation},
      {"writable file keeps its permissions", [&](const fs::path& f) { old_file(f, rw); }, "",
       [&](const fs::path& f) { EXPECT_EQ(fs::status(f / "target").permissions(), rw); }, 0,
       Inode::Changes},
      {"symbolic link",
       [&](const fs::path& f) {
         test::write_bytes((f / "real").string(), old_bytes);
         fs::create_symlink("real", f / "target");
       },
       "",
       [&](const fs::path& f) {
         EXPECT_TRUE(fs::is_symlink(f / "target"));
         holds(f / "real", new_bytes);
       }},
      {"link to a link to a missing file",
       [](const fs::path& f) {
         fs::create_symlink("middle", f / "target");
         fs::create_symlink("end", f / "middle");
       },
       "", [&](const fs::path& f) { holds(f / "end", new_bytes); }, 1},
      {"named pipe", [](const fs::path& f) { ASSERT_EQ(mkfifo((f / "target").c_str(), 0600), 0); },
       "Not a regular file but a named pipe (FIFO); it was left alone",
       [](const fs::path& f) { EXPECT_TRUE(fs::is_fifo(f / "target")); }},
      {"link to a device", [](const fs::path& f) { fs::create_symlink("/dev/null", f / "target"); },
       "Not a regular file but a device; it was left alone",
       [](const fs::path&) { EXPECT_TRUE(fs::is_character_file("/dev/null")); }},
      {"directory", [](const fs::path& f) { fs::create_directory(f / "target"); },
       "Is a directory", [](const fs::path& f) { EXPECT_TRUE(fs::is_directory(f / "target")); }},
      {"read-only file",
       [&](const fs::path& f) { old_file(f, fs::perms::owner_read | fs::perms::others_read); },
       "Permission denied (the file is read-only)"},
      {"missing folder", [](const fs::path& f) { fs::remove(f); }, "No such file or directory"},
      {"a name as long as the folder allows",
       [&](const fs::path& f) {
         test::write_bytes((f / std::string(250, 'n')).string(), old_bytes);
         fs::create_symlink(std::string(250, 'n'), f / "target");
       },
       "", [&](const fs::path& f) { holds(f / std::string(250, 'n'), new_bytes); }, 0,
       Inode::Changes},
      {"a second name: written in place", two_names, "",
       [&](const fs::path& f) { holds(f / "other name", new_bytes); }, 0, Inode::Stays},
      {"root saves another user's 0640 file", [&](const fs::path& f) { owned(f, 4000, 4001, 0640); },
       "", nullptr, 0, Inode::Changes, Space::Plain, Saver::Root},
      {"no free inode", [&](const fs::path& f) { old_file(f, rw); }, "No space left on device",
       nullptr, 0, Inode::Stays, Space::NoFreeInode},
      {"nearly full", [&](const fs::path& f) { old_file(f, rw); }, "No space left on device",
       nullptr, 0, Inode::Stays, Space::NearlyFull},
      // The old contents span several blocks, which the reservation reads.
      {"a second name where no space can be reserved ahead",
       [&](const fs::path& f) {
         test::write_bytes((f / "target").string(), std::string(12000, 'o'));
         fs::create_hard_link(f / "target", f / "other name");
       },
       "", [&](const fs::path& f) { holds(f / "other name", new_bytes); }, 0, Inode::Stays,
       Space::CannotReserve},
      {"nearly full, a second name", two_names, no_room,
       [&](const fs::path& f) { holds(f / "other name", old_bytes); }, 0, Inode::Stays,
       Space::NearlyFull},
      {"a group member saves root's 0664 file",
       [&](const fs::path& f) {
         owned(f, 0, test::kOrdinaryGroup, 0664);
         fs::permissions(f, fs::perms::all);
       },
       "", nullptr, 0, Inode::Stays, Space::Plain, Saver::OrdinaryUser},
      {"a folder the saver may not write", [&](const fs::path& f) {
         owned(f, test::kOrdinaryUser, test::kOrdinaryGroup, 0644);
       },
       "", nullptr, 0, Inode::Stays, Space::Plain, Saver::OrdinaryUser},
      {"nearly full, a folder the saver may not write",
       [&](const fs::path& f) { owned(f, test::kOrdinaryUser, test::kOrdinaryGroup, 0644); },
       no_room, nullptr, 0, Inode::Stays, Space::NearlyFull, Saver::OrdinaryUser},
      {"a quota", [&](const fs::path& f) { old_file(f, rw); }, "Disk quota exceeded", nullptr, 0,
       Inode::Stays, Space::Plain, Saver::Process, failing(&SaveCalls::open, EDQUOT)},
      {"a read-only folder: written in place", [&](const fs::path& f) { old_file(f, rw); }, "",
       nullptr, 0, Inode::Stays, Space::Plain, Saver::Process, failing(&SaveCalls::open, EROFS)},
      {"a failing disk under a new file", [&](const fs::path& f) { old_file(f, rw); },
       "Input/output error", nullptr, 0, Inode::Stays, Space::Plain, Saver::Process,
       failing(&SaveCalls::write, EIO)},
      {"a failing disk in place", two_names, "Input/output error", nullptr, 0, Inode::Stays,
       Space::Plain, Saver::Process, failing(&SaveCalls::write, EIO), Old::Damaged},
      {"a failing flush", [&](const fs::path& f) { old_file(f, rw); }, "Input/output error",
       nullptr, 0, Inode::Stays, Space::Plain, Saver::Process, failing(&SaveCalls::flush, EIO)},
      {"a failing rename", [&](const fs::path& f) { old_file(f, rw); }, "Input/output error",
       nullptr, 0, Inode::Stays, Space::Plain, Saver::Process, failing(&SaveCalls::rename, EIO)},
      {"a folder that cannot be flushed", [&](const fs::path& f) { old_file(f, rw); },
       "Input/output error", [&](const fs::path& f) { holds(f / "target", new_bytes); }, 0,
       Inode::Changes, Space::Plain, Saver::Process, folder_flush_fails, Old::Replaced},
      {"a private file with an access ACL and a user attribute", private_with_acl, "",
       only_its_acl_reads, 0, Inode::Changes, Space::Plain, Saver::Root, nullptr, Old::Kept, true},
      {"an attribute a new file does not take: written in place", private_with_acl, "",
       only_its_acl_reads, 0, Inode::Stays, Space::Plain, Saver::Root,
       failing(&SaveCalls::set_attribute, ENOTSUP), Old::Kept, true},
  };
  // An ordinary user reaches the folders.
  if (geteuid() == 0) fs::permissions(test::temp_dir(), fs::perms::owner_all | fs::perms::others_exec);
  std::vector<std::string> not_made;
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = test::temp_path(std::string("save ") + c.name);
    fs::create_directory(folder);
    const test::ScratchFileSystem scratch(folder, c.space);
    if ((c.space != Space::Plain && !scratch.mounted()) ||
        (c.saver != Saver::Process && geteuid() != 0)) {
      not_made.push_back("\"" + std::string(c.name) + "\" (needs root)");
      continue;
    }
    if (c.attributes && !test::takes_attributes(folder)) {
      not_made.push_back("\"" + std::string(c.name) + "\" (the file system takes no attributes or ACLs)");
      continue;
    }
    c.make(folder);
    if (c.space == Space::NoFreeInode) scratch.take_every_inode();
    if (c.space == Space::NearlyFull) scratch.leave_free(4096);
    const fs::path target = folder / "target";
    struct stat before {};
    const bool existed = stat(target.c_str(), &before) == 0;
    const auto attributes_before = S_ISREG(before.st_mode) ? attributes_of(target)
                                                           : std::map<std::string, std::string>{};
    const auto entries = [&] {
      std::error_code none;
      return std::distance(fs::directory_iterator(folder, none), fs::directory_iterator());
    };
    const auto entries_before = entries();
    SaveCalls calls = system_save_calls();
    if (c.fault) c.fault(calls);
    SaveError error;
    bool saved = false;
    if (c.saver == Saver::OrdinaryUser) {
      const test::AsOrdinaryUser user;
      ASSERT_TRUE(user.switched());
      saved = replace_file_contents(target.string(), new_bytes, error, calls);
    } else {
      saved = replace_file_contents(target.string(), new_bytes, error, calls);
    }
    EXPECT_EQ(saved, c.reason.empty());
    if (!saved) {
      EXPECT_EQ(error.reason, c.reason);
      EXPECT_EQ(error.old_file, c.old_file);
    }
    EXPECT_EQ(entries(), entries_before + c.created);
    struct stat after {};
    if (existed && stat(target.c_str(), &after) == 0 && S_ISREG(before.st_mode)) {
      if (saved || c.old_file == Old::Replaced) {
        holds(target, new_bytes);
      } else if (c.old_file == Old::Kept) {
        holds(target, old_bytes);
      }
      EXPECT_EQ(after.st_uid, before.st_uid);
      EXPECT_EQ(after.st_gid, before.st_gid);
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(after.st_nlink, before.st_nlink);
      EXPECT_EQ(attributes_of(target), attributes_before);
      if (c.inode != Inode::Any) {
        EXPECT_EQ(after.st_ino != before.st_ino, c.inode == Inode::Changes);
      }
    }
    if (c.check) c.check(folder);
  }
  if (!not_made.empty()) {
    std::string names;
    for (const std::string& name : not_made) names += " " + name;
    GTEST_SKIP() << "not made here:" << names;
  }
}

// Beyond a file size limit the write fails (the signal ignored, as the
// runner and the window do): the old file stays whole, no temporary file is
// left, and the system's reason is given.
TEST(FileTargets, SaveBeyondAFileSizeLimitKeepsTheOldFile) {
  const fs::path folder = test::temp_path("limit");
  fs::create_directory(folder);
  const std::string target = (folder / "dump.txt").string();
  test::write_bytes(target, "old\n");

  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit saved_limit = limit;
  limit.rlim_cur = 4096;
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  SaveError error;
  const bool saved = replace_file_contents(target, std::string(10000, 'x'), error);
  setrlimit(RLIMIT_FSIZE, &saved_limit);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(saved);
  EXPECT_EQ(error.reason, "File too large");
  EXPECT_EQ(save_error_text(error), "File too large.");
  EXPECT_EQ(test::read_bytes(target), "old\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// A save made while standard output is closed never takes its number: what
// is written there meanwhile cannot land in the file, whether it is a new
// file or one written in place.
TEST(FileTargets, SaveNeverTakesAClosedStandardOutput) {
  const std::string new_bytes = "the new contents\n";
  const std::string line = "a line the program prints while it saves\n";
  for (const bool second_name : {false, true}) {
    SCOPED_TRACE(second_name ? "a second name: written in place" : "a new file");
    const fs::path folder = test::temp_path(second_name ? "in place" : "new file");
    fs::create_directory(folder);
    const fs::path target = folder / "target";
    if (second_name) {
      test::write_bytes(target.string(), "the old contents\n");
      fs::create_hard_link(target, folder / "other name");
    }
    std::fflush(stdout);
    const int kept_output = dup(STDOUT_FILENO);
    ASSERT_GE(kept_output, 0);
    close(STDOUT_FILENO);
    bool saved = false;
    {
      FileReplacement file(target.string());
      for (int i = 0; i < 200; ++i) {
        if (write(STDOUT_FILENO, line.data(), line.size()) < 0) break;  // closed, as it must be
      }
      saved = file.opened() && file.commit(new_bytes);
    }
    dup2(kept_output, STDOUT_FILENO);
    close(kept_output);
    EXPECT_TRUE(saved);
    EXPECT_EQ(test::read_bytes(target.string()), new_bytes);
    if (second_name) {
      EXPECT_EQ(test::read_bytes((folder / "other name").string()), new_bytes);
    }
  }
}

}  // namespace
}  // namespace qv

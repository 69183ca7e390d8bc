/*
 * Helpers for the document tests: scratch folders, file reading and writing, damaged variants of
 * the tiny.xml example, and file-time checks. AgeFiles sets every file back a day so that
 * WrittenSince lists only files written within the last hour. LockedFolder makes a folder refuse
 * new files, first by removing write permission and then by the Linux immutable flag if a probe
 * file can still be created; Unlock undoes both. DocumentTest also gets helpers that destroy its
 * frame and wait for it to go, and that open a file through the menu with its answers queued.
 */
#include "document_test_support.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <wx/toplevel.h>

#include "command_ids.h"

namespace qv::test {

// remove_all runs first so each case starts from an empty folder, whatever an earlier run left
// behind.
fs::path FreshFolder(const std::string& name) {
  const fs::path folder = fs::path(TestTempDir()) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

void CopyTiny(const fs::path& path) {
  fs::copy_file(fs::path(QV_EXAMPLES_DIR) / "tiny.xml", path,
                fs::copy_options::overwrite_existing);
}

// Changes only the idncha value from 1 to 7 and keeps the XML well formed; if the snippet is
// missing, the test fails and the file is a plain copy.
void WriteBadElementFile(const fs::path& path) {
  std::string text = ReadFile(fs::path(QV_EXAMPLES_DIR) / "tiny.xml");
  const std::string from = "Specified by the user.</description><value>1</value></idncha>";
  const size_t at = text.find(from);
  if (at == std::string::npos) ADD_FAILURE() << "tiny.xml has no idncha element";
  else text.replace(at, from.size(), "Specified by the user.</description><value>7</value></idncha>");
  WriteFile(path, text);
}

// The first 300 bytes end in the middle of the document, so the XML is not well formed.
void WriteDamagedFile(const fs::path& path) {
  WriteFile(path, ReadFile(fs::path(QV_EXAMPLES_DIR) / "tiny.xml").substr(0, 300));
}

void AgeFiles(const fs::path& folder) {
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  for (const auto& entry : fs::directory_iterator(folder)) {
    fs::last_write_time(entry.path(), old);
  }
}

// Files set back 24 hours fall far outside the one-hour window, so coarse file-time resolution
// cannot make an aged file look new.
std::vector<std::string> WrittenSince(const fs::path& folder) {
  const auto recent = fs::file_time_type::clock::now() - std::chrono::hours(1);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.last_write_time() > recent) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

namespace {
// Reads the inode flags and sets or clears only the immutable bit, keeping the others. It returns
// false if the folder can't be opened or if either ioctl fails.
bool SetImmutable(const fs::path& folder, bool on) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(fd);
  return done;
}
}  // namespace

// Read and execute without write is enough for most users. The immutable flag is tried only if the
// probe still succeeds. m_locked records the final probe, so tests can skip when neither method
// works.
LockedFolder::LockedFolder(const fs::path& folder) : m_folder(folder) {
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  if (CanCreateFile()) m_immutable = SetImmutable(folder, true);
  m_locked = !CanCreateFile();
}

// The immutable flag is cleared before the mode is changed, because an immutable folder's
// permissions can't be changed.
void LockedFolder::Unlock() {
  if (m_immutable) SetImmutable(m_folder, false);
  m_immutable = false;
  fs::permissions(m_folder, fs::perms::owner_all);
}

bool LockedFolder::CanCreateFile() const {
  const fs::path probe = m_folder / ".probe";
  const int fd = open(probe.c_str(), O_CREAT | O_WRONLY, 0600);
  if (fd < 0) return false;
  close(fd);
  unlink(probe.c_str());
  return true;
}

}  // namespace qv::test

// frame is cleared before Destroy so a second call does nothing. Destroy deletes the window later,
// so events are pumped until it leaves the top-level list.
void DocumentTest::CloseFrame() {
  if (frame == nullptr) return;
  wxWindow* window = frame;
  frame = nullptr;
  window->Destroy();
  EXPECT_TRUE(qv::test::PumpUntil([window] { return !wxTopLevelWindows.Find(window); }));
}

// Both answers are queued before the command is sent, because the seam answers each dialog from
// the queue as it is shown.
void DocumentTest::OpenThroughMenu(const std::filesystem::path& path) {
  ExpectFile(path);
  qv::test::Dialogs().ExpectMessage("The <XML> inputs file was successfully openened",
                                    "Open File");
  qv::test::SendCommand(frame, qv::ID_MENU_OPEN);
}

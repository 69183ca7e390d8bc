// Files and frames for the document and run command tests: a fresh folder
// per case holding copies of the sample parameter file, and a way to tell
// which files a command wrote.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "main_frame_fixture.h"

namespace qv::test {

namespace fs = std::filesystem;

// An empty folder of its own under the test program's temporary folder.
fs::path FreshFolder(const std::string& name);
// Copies examples/tiny.xml to path.
void CopyTiny(const fs::path& path);
// tiny.xml with a channel distribution no reader accepts (7).
void WriteBadElementFile(const fs::path& path);
// The first 300 bytes of tiny.xml: not well-formed XML.
void WriteDamagedFile(const fs::path& path);
std::string ReadFile(const fs::path& path);
void WriteFile(const fs::path& path, const std::string& text);

// Sets every file of the folder to an old modification time, so that
// WrittenSince lists exactly the files written afterwards.
void AgeFiles(const fs::path& folder);
std::vector<std::string> WrittenSince(const fs::path& folder);

// Makes a folder unwritable for as long as it lives: no write permission,
// and for a process that ignores permissions (root) the immutable flag.
class LockedFolder {
 public:
  explicit LockedFolder(const fs::path& folder);
  ~LockedFolder() { Unlock(); }
  // False when neither way stops this process from creating a file there.
  bool Locked() const { return m_locked; }
  void Unlock();

 private:
  bool CanCreateFile() const;
  fs::path m_folder;
  bool m_immutable = false;
  bool m_locked = false;
};

}  // namespace qv::test

// A main window per case, closed again (with everything it owns) by
// CloseFrame or at the end of the test.
class DocumentTest : public MainFrameTest {
 protected:
  void CloseFrame();
  // Answers the next file dialog with this path.
  static void ExpectFile(const std::filesystem::path& path) {
    qv::test::Dialogs().ExpectFileDialog(path.string());
  }
  // Opens a parameter file through File > Open (no unsaved changes).
  void OpenThroughMenu(const std::filesystem::path& path);
};

/*
 * Drives the text window that shows the accumulated secretion table, result 72. It checks the
 * window's content and read-only state, the Save button with its file dialog, failed and cancelled
 * saves, and Close. Each test gets its own temporary directory named after the test, and a store
 * holding three secretion points. Before a test clicks Save, it primes Dialogs() with the file
 * path or message it expects. ReadFile then reads the written bytes back for comparison.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <wx/filedlg.h>
#include <wx/textctrl.h>

#include "analytical.h"
#include "dat_table.h"
#include "result_windows_fixture.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Binary mode compares the bytes as written, without translating line endings.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class TextWindowTest : public ResultWindowsTest {
 protected:
  void SetUp() override {
    ResultWindowsTest::SetUp();
    // One directory per test name keeps the files of one test out of another test's
    // directory-count checks.
    dir = fs::path(TestTempDir()) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(dir);
    // The counts 0, 3 and 1 give accumulated totals 0, 3 and 4 in result 72.
    add_secretion({{0.5f, 0}, {1.0f, 3}, {1.5f, 1}});
  }

  // The text window of the accumulated events, opened from the dialog.
  analytical* OpenAccumulatedEvents() {
    MyDialog4* dialog = OpenOutputData();
    Press(dialog, MyDialog4::kSecretionPage, 1, 1);
    // Accumulated events are result code 72. The cast yields null if no window owns that code.
    return dynamic_cast<analytical*>(g_textWindowOpen.Owner(72));
  }

  void ClickSave(analytical* window) {
    wxCommandEvent click(wxEVT_BUTTON, ID_TEXT_WINDOW_SAVE);
    click.SetEventObject(window);
    window->ProcessWindowEvent(click);
  }

  fs::path dir;
};

TEST_F(TextWindowTest, ShowsTheTableReadOnlyFromTheTop) {
  analytical* window = OpenAccumulatedEvents();
  ASSERT_NE(nullptr, window);
  EXPECT_TRUE(window->IsShown());
  EXPECT_EQ("Accum. Secretory Events", window->GetTitle());
  wxTextCtrl* text = window->GetTextCtrl();
  // The shown text must equal dat_table of a fresh copy of result 72, byte for byte.
  EXPECT_EQ(dat_table(copy_result(72)), text->GetValue().utf8_string());
  EXPECT_FALSE(text->IsEditable());
  // An insertion point of 0 means the view starts at the top of the table.
  EXPECT_EQ(0, text->GetInsertionPoint());
}

TEST_F(TextWindowTest, SaveOffersTheLabelAsDatFileAndWritesTheText) {
  analytical* window = OpenAccumulatedEvents();
  const fs::path target = dir / "events.dat";
  Dialogs().ExpectFileDialog(target.string());
  ClickSave(window);

  ASSERT_EQ(1u, Dialogs().AnsweredFileDialogs().size());
  const auto& seen = Dialogs().AnsweredFileDialogs()[0];
  EXPECT_EQ("Save File", seen.message);
  EXPECT_EQ("dat files (*.dat)|*.dat", seen.wildcard);
  // The offered file name is the window title with .dat appended.
  EXPECT_EQ("Accum. Secretory Events.dat", seen.defaultFile);
  EXPECT_TRUE(seen.style & wxFD_SAVE);
  EXPECT_TRUE(seen.style & wxFD_OVERWRITE_PROMPT);
  EXPECT_EQ(window->GetTextCtrl()->GetValue().utf8_string(), ReadFile(target));
}

TEST_F(TextWindowTest, SaveReplacesAnExistingFileWholly) {
  analytical* window = OpenAccumulatedEvents();
  const fs::path target = dir / "old.dat";
  // A 5000-character file is far longer than the table. The save must therefore truncate it, not
  // just overwrite its start, and the chosen permissions must survive.
  std::ofstream(target) << std::string(5000, 'x');
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  Dialogs().ExpectFileDialog(target.string());
  ClickSave(window);
  EXPECT_EQ(window->GetTextCtrl()->GetValue().utf8_string(), ReadFile(target));
  EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
            fs::status(target).permissions());
  // Exactly one entry in the directory means no temporary or backup file is left beside the
  // target.
  EXPECT_EQ(1, std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST_F(TextWindowTest, AFailedSaveSaysSoAndLeavesNothingBehind) {
  analytical* window = OpenAccumulatedEvents();
  // A directory of that name cannot be replaced by the file.
  const fs::path target = dir / "taken.dat";
  fs::create_directories(target / "inside");
  Dialogs().ExpectFileDialog(target.string());
  Dialogs().ExpectMessage("The file " + target.string() +
                              " could not be saved: Is a directory.\n"
                              "An existing file of that name is unchanged.",
                          "Save File");
  ClickSave(window);
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  // Only the directory that blocked the save remains, with no partial file next to it.
  EXPECT_EQ(1, std::distance(fs::directory_iterator(dir), fs::directory_iterator()));

  // And a folder that does not exist.
  const fs::path nowhere = dir / "missing" / "x.dat";
  Dialogs().ExpectFileDialog(nowhere.string());
  Dialogs().ExpectMessage("The file " + nowhere.string() +
                              " could not be saved: No such file or directory.\n"
                              "An existing file of that name is unchanged.",
                          "Save File");
  // For the missing folder, only the expected message box is checked.
  ClickSave(window);
}

TEST_F(TextWindowTest, CancelledSaveWritesNothing) {
  analytical* window = OpenAccumulatedEvents();
  Dialogs().ExpectFileDialogCancelled();
  ClickSave(window);
  // Nothing appears in the test directory, not even an empty file.
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(TextWindowTest, CloseHidesAndTheNextRequestCopiesAfresh) {
  analytical* window = OpenAccumulatedEvents();
  wxCommandEvent click(wxEVT_BUTTON, ID_TEXT_WINDOW_CLOSE);
  click.SetEventObject(window);
  window->ProcessWindowEvent(click);
  EXPECT_FALSE(window->IsShown());
  EXPECT_FALSE(g_textWindowOpen[72]);

  add_secretion({{2.0f, 2}});  // the store changed meanwhile
  analytical* again = OpenAccumulatedEvents();
  // Close hid the window and cleared its flag. The next open therefore gives another window, whose
  // text includes the added point.
  ASSERT_NE(window, again);
  EXPECT_NE(window->GetTextCtrl()->GetValue(), again->GetTextCtrl()->GetValue());
}

}  // namespace
}  // namespace qv::test

// The scripted answers that every GUI test relies on: the program's own
// message boxes and file questions are answered, anything else fails the
// test without blocking it.
#include <gtest/gtest-spi.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include "dialog_seam.h"
#include "gui_test.h"

using qv::test::Dialogs;

namespace {

using DialogSeamTest = qv::test::GuiTest;

// Each Expect call queues one answer, and each message box or file question takes the next one in
// queue order, so the four calls below must come in the order they were queued; Pending() then
// counts what is left unused.
TEST_F(DialogSeamTest, ScriptAnswersMessagesAndFileQuestionsInOrder) {
  Dialogs().ExpectMessage("Save changes?", "Exit Dialog", wxID_NO);
  Dialogs().ExpectFileDialog("/data/cell.xml");
  Dialogs().ExpectFileDialogCancelled();
  Dialogs().ExpectMessage("Done", "Message");

  EXPECT_EQ(wxNO, qv::ShowMessage("Save changes?", "Exit Dialog", wxYES_NO | wxCANCEL));
  EXPECT_EQ("/data/cell.xml",
            qv::AskFilePath(nullptr, "Open", "*.xml", wxFD_OPEN).utf8_string());
  // A cancelled file question comes back as an empty path, which is how callers tell it apart from
  // a chosen file.
  EXPECT_TRUE(qv::AskFilePath(nullptr, "Save", "*.xml", wxFD_SAVE).empty());
  EXPECT_EQ(wxOK, qv::ShowMessage("Done", "Message", wxOK));
  EXPECT_EQ(0u, Dialogs().Pending());
}

void ShowUnscriptedTextDialog() {
  wxTextEntryDialog dialog(nullptr, "Name?", "Unexpected");
  EXPECT_EQ(wxID_CANCEL, dialog.ShowModal());  // cancelled, never shown
}

TEST_F(DialogSeamTest, UnexpectedModalFailsTheTestInsteadOfBlocking) {
  // EXPECT_NONFATAL_FAILURE passes only if the call records a non-fatal failure containing this
  // text, so a dialog with no queued answer must return at once rather than wait for input.
  EXPECT_NONFATAL_FAILURE(ShowUnscriptedTextDialog(), "Unexpected modal dialog");
  EXPECT_NONFATAL_FAILURE(qv::ShowMessage("Surprise", "Message", wxOK),
                          "Unexpected modal dialog");
}

TEST_F(DialogSeamTest, WrongKindOrTextIsReported) {
  Dialogs().ExpectFileDialog("/data/cell.xml");
  // The queued answer is for a file dialog, so a message box is a mismatch of kind; the next check
  // shows that a message with different text names that text in the failure.
  EXPECT_NONFATAL_FAILURE(qv::ShowMessage("Hello", "Message", wxOK),
                          "Expected a file dialog");
  Dialogs().ExpectMessage("Hello", "Message");
  EXPECT_NONFATAL_FAILURE(qv::ShowMessage("Goodbye", "Message", wxOK), "Goodbye");
}

}  // namespace

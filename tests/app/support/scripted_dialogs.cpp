/*
 * The Expect methods append steps to a queue; Enter, which the toolkit calls before showing a
 * modal dialog, takes the front step, checks the dialog's type against it and returns the step's
 * answer as the dialog's result instead of showing it. Message steps also compare text and caption
 * and record "caption: text"; file steps record what the PathDialog offered and give it the
 * scripted path when answered OK. An empty queue or a wrong dialog type fails the test and returns
 * wxID_CANCEL.
 */
#include "scripted_dialogs.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>

#include "dialog_seam.h"

namespace qv::test {

namespace {

// Class name, quoted title and, for a message box, its message; used only in failure texts.
std::string Describe(wxDialog* dialog) {
  std::string what = wxString(dialog->GetClassInfo()->GetClassName()).utf8_string();
  what += " \"" + dialog->GetTitle().utf8_string() + "\"";
  if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
    what += ": " + box->GetMessage().utf8_string();
  }
  return what;
}

}  // namespace

void ScriptedDialogs::ExpectMessage(const std::string& text,
                                    const std::string& caption, int answerId) {
  m_script.push_back({Kind::Message, text, caption, answerId});
}

void ScriptedDialogs::ExpectFileDialog(const std::string& answeredPath) {
  m_script.push_back({Kind::File, answeredPath, "", wxID_OK});
}

void ScriptedDialogs::ExpectFileDialogCancelled() {
  m_script.push_back({Kind::File, "", "", wxID_CANCEL});
}

void ScriptedDialogs::ExpectPrintDialog(int answerId) {
  m_script.push_back({Kind::Print, "", "", answerId});
}

void ScriptedDialogs::Reset() {
  m_script.clear();
  m_answered.clear();
  m_fileDialogs.clear();
}

int ScriptedDialogs::Enter(wxDialog* dialog) {
  if (m_script.empty()) {
    ADD_FAILURE() << "Unexpected modal dialog " << Describe(dialog);
    return wxID_CANCEL;
  }
  // The step is taken before the type is checked, so a mismatch consumes it and the next dialog is
  // checked against the following step.
  const Step step = m_script.front();
  m_script.pop_front();

  if (step.kind == Kind::Message) {
    auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
    if (box == nullptr) {
      ADD_FAILURE() << "Expected a message box, got " << Describe(dialog);
      return wxID_CANCEL;
    }
    const std::string text = box->GetMessage().utf8_string();
    const std::string caption = dialog->GetTitle().utf8_string();
    EXPECT_EQ(step.text, text);
    EXPECT_EQ(step.caption, caption);
    // Recorded once the type matches, even when text or caption differed, since EXPECT_EQ does not
    // stop the test.
    m_answered.push_back(caption + ": " + text);
    return step.answerId;
  }

  if (step.kind == Kind::Print) {
    if (dynamic_cast<wxPrintDialogBase*>(dialog) == nullptr &&
        dynamic_cast<wxPageSetupDialogBase*>(dialog) == nullptr) {
      ADD_FAILURE() << "Expected a print dialog, got " << Describe(dialog);
      return wxID_CANCEL;
    }
    // A wxID_NONE answer lets the toolkit show and run the dialog as usual.
    return step.answerId;
  }

  auto* fileDialog = dynamic_cast<PathDialog*>(dialog);
  if (fileDialog == nullptr) {
    ADD_FAILURE() << "Expected a file dialog asked through AskFilePath, got "
                  << Describe(dialog);
    return wxID_CANCEL;
  }
  // Recorded before the answer, so cancelled file dialogs appear here too.
  m_fileDialogs.push_back({fileDialog->GetMessage().utf8_string(),
                           fileDialog->GetWildcard().utf8_string(),
                           fileDialog->GetFilename().utf8_string(),
                           fileDialog->GetWindowStyle()});
  // Only an OK answer gets a path; a cancel leaves the dialog's own path untouched.
  if (step.answerId == wxID_OK) fileDialog->SetAnsweredPath(wxString::FromUTF8(step.text));
  return step.answerId;
}

// Enter keeps no state for the dialog, so there is nothing to undo here.
void ScriptedDialogs::Exit(wxDialog* /*dialog*/) {}

}  // namespace qv::test

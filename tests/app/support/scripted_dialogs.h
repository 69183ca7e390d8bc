// Answers the program's modal dialogs in tests. A test states beforehand
// which message boxes and file dialogs it expects and how each is answered;
// the hook answers them in that order without ever showing them. Any other
// modal dialog fails the test at once and is cancelled, so no test can hang
// on a dialog.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include <wx/modalhook.h>

namespace qv::test {

class ScriptedDialogs : public wxModalDialogHook {
 public:
  // A message box with exactly this text and caption, answered with a
  // button id (wxID_OK, wxID_YES, wxID_NO, wxID_CANCEL).
  void ExpectMessage(const std::string& text, const std::string& caption,
                     int answerId = wxID_OK);
  // A file dialog that gets this path, or is cancelled.
  void ExpectFileDialog(const std::string& answeredPath);
  void ExpectFileDialogCancelled();
  // A print, printer-setup or page-setup dialog, answered with wxID_OK or
  // wxID_CANCEL without showing it, or wxID_NONE to let it run (a print job
  // started without asking runs its dialog unseen).
  void ExpectPrintDialog(int answerId);

  // Expectations not yet met; a test ends with none.
  std::size_t Pending() const { return m_script.size(); }
  // Every message box answered so far, as "caption: text".
  const std::vector<std::string>& AnsweredMessages() const { return m_answered; }
  // What each file dialog answered so far offered the user.
  struct FileDialogSeen {
    std::string message;
    std::string wildcard;
    std::string defaultFile;
    long style;
  };
  const std::vector<FileDialogSeen>& AnsweredFileDialogs() const { return m_fileDialogs; }
  void Reset();

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog* dialog) override;

 private:
  enum class Kind { Message, File, Print };
  struct Step {
    Kind kind;
    std::string text;
    std::string caption;
    int answerId;
  };
  std::deque<Step> m_script;
  std::vector<std::string> m_answered;
  std::vector<FileDialogSeen> m_fileDialogs;
};

// The hook installed for the whole test program.
ScriptedDialogs& Dialogs();

}  // namespace qv::test

// The one road by which the program asks the user something in a modal
// dialog: message boxes and file-name questions. Production shows the
// toolkit's dialogs; the GUI tests answer them through a modal-dialog hook,
// so keep every message box and file dialog of the program on this road.
#pragma once

#include <string>
#include <vector>

#include <wx/filedlg.h>
#include <wx/string.h>

class wxWindow;

namespace qv {

// Shows a modal message box; returns what wxMessageBox returns
// (wxOK, wxYES, wxNO or wxCANCEL).
int ShowMessage(const wxString& message, const wxString& caption, long style,
                wxWindow* parent = nullptr);

// Shows notices (plain ASCII sentences), a line each, in one information
// box; shows nothing when there are none.
void ShowNotices(const std::vector<std::string>& notices, const wxString& caption,
                 wxWindow* parent);

// Asks for a file path with a modal file dialog (style: wxFD_OPEN or
// wxFD_SAVE flags). Returns the chosen full path, or an empty string when
// the user cancelled.
wxString AskFilePath(wxWindow* parent, const wxString& message,
                     const wxString& wildcard, long style,
                     const wxString& defaultDir = wxString(),
                     const wxString& defaultFile = wxString());

// The file dialog AskFilePath shows. A modal-dialog hook that answers it
// without showing it (the tests do) hands over the path with
// SetAnsweredPath, because an unshown native dialog cannot report one.
class PathDialog : public wxFileDialog {
 public:
  using wxFileDialog::wxFileDialog;
  void SetAnsweredPath(const wxString& path) { m_answeredPath = path; }
  wxString ChosenPath() const;

 private:
  wxString m_answeredPath;
};

}  // namespace qv

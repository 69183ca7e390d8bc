/*
 * Implements the message-box and file-path helpers through which the program's modal questions
 * pass, so that a test hook can answer them.
 */
#include "dialog_seam.h"

#include <wx/msgdlg.h>

namespace qv {

int ShowMessage(const wxString& message, const wxString& caption, long style,
                wxWindow* parent) {
  return wxMessageBox(message, caption, style, parent);
}

void ShowNotices(const std::vector<std::string>& notices, const wxString& caption,
                 wxWindow* parent) {
  if (notices.empty()) return;
  wxString text;
  // Joins the notices with newlines, with none before the first.
  for (const std::string& notice : notices) text << (text.empty() ? "" : "\n") << notice;
  ShowMessage(text, caption, wxOK | wxICON_INFORMATION, parent);
}

wxString PathDialog::ChosenPath() const {
  // A path handed over by a hook takes precedence; otherwise the real dialog's path is used.
  return m_answeredPath.empty() ? GetPath() : m_answeredPath;
}

wxString AskFilePath(wxWindow* parent, const wxString& message,
                     const wxString& wildcard, long style,
                     const wxString& defaultDir, const wxString& defaultFile) {
  PathDialog dialog(parent, message, defaultDir, defaultFile, wildcard, style);
  // Any answer but OK, including cancel, gives an empty string.
  if (dialog.ShowModal() != wxID_OK) return wxString();
  return dialog.ChosenPath();
}

}  // namespace qv

/*
 * Shows one result's .dat table in a dialog and saves that table to a file. The dialog is built on
 * ResultDialog with the text-window flag set g_textWindowOpen. CreateControls lays out a read-only
 * fixed-width text control over Save and Close buttons. Fill hands over to FillText, which copies
 * the result of m_code and shows its table. OnSave writes whatever the control holds through
 * SaveDatFile.
 */
#include "analytical.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "dat_file.h"
#include "dat_table.h"
#include "dialog_seam.h"

using namespace qv;

wxIMPLEMENT_DYNAMIC_CLASS(analytical, wxDialog);

wxBEGIN_EVENT_TABLE(analytical, ResultDialog)
  EVT_BUTTON(ID_TEXT_WINDOW_CLOSE, analytical::OnClose)
  EVT_BUTTON(ID_TEXT_WINDOW_SAVE, analytical::OnSave)
wxEND_EVENT_TABLE()

analytical::analytical() : ResultDialog(g_textWindowOpen) {}

analytical::analytical(wxWindow* parent, wxWindowID id, const wxString& caption,
                       const wxPoint& pos, const wxSize& size, long style)
    : ResultDialog(g_textWindowOpen) {
  CreateResultDialog(parent, id, caption, pos, size, style);
}

void analytical::CreateControls() {
  auto* outer = new wxBoxSizer(wxHORIZONTAL);
  auto* column = new wxBoxSizer(wxVERTICAL);
  outer->Add(column, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  // The table lines its columns up with blanks: a fixed-width font keeps
  // them lined up, and lines are never wrapped. The text is at least 150 by
  // 250 pixels and wide enough for the longest header line.
  m_text = new wxTextCtrl(this, ID_TEXT_WINDOW_TEXT, wxEmptyString, wxDefaultPosition,
                          wxSize(150, 250),
                          wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2 | wxTE_DONTWRAP);
  m_text->SetFont(wxFont(wxFontInfo().Family(wxFONTFAMILY_TELETYPE)));
  // The minimum width is the width of 34 zeros in the control's font plus a vertical scroll bar,
  // with 150 pixels as the floor. For example, 8-pixel digits and a 17-pixel bar give 34 × 8 + 17
  // = 289.
  constexpr int kColumns = 34;
  const int width = m_text->GetTextExtent(wxString('0', kColumns)).x +
                    wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_text);
  m_text->SetMinSize(wxSize(std::max(150, width), 250));
  column->Add(m_text, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  column->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  buttons->Add(new wxButton(this, ID_TEXT_WINDOW_SAVE, "Save"), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, 5);
  buttons->Add(new wxButton(this, ID_TEXT_WINDOW_CLOSE, "Close"), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, 5);
  SetSizer(outer);
}

void analytical::FillText() {
  // The table is built from the copy kept in m_result, not from the store. ChangeValue sets the
  // text without sending a text-changed event.
  m_result = copy_result(m_code);
  m_text->ChangeValue(wxString::FromUTF8(dat_table(m_result)));
  // Moving the caret and the view to position 0 leaves the table scrolled to its first line.
  m_text->SetInsertionPoint(0);
  m_text->ShowPosition(0);
}

void analytical::OnSave(wxCommandEvent& /*event*/) {
  // The suggested file name is the dialog's title plus ".dat". The user is asked before an
  // existing file is overwritten.
  const wxString path =
      AskFilePath(this, "Save File", "dat files (*.dat)|*.dat",
                  wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxEmptyString, GetTitle() + ".dat");
  // An empty path means the user cancelled the file dialog, so nothing is written.
  if (path.empty()) return;
  wxString error;
  // The text saved is exactly what the control shows. On failure, `error` carries the message
  // built by SaveDatFile.
  if (!SaveDatFile(path, m_text->GetValue(), error)) {
    ShowMessage(error, "Save File", wxOK | wxICON_ERROR, this);
  }
}

void analytical::OnClose(wxCommandEvent& /*event*/) { Dismiss(); }

/*
 * A result dialog that shows the result chosen by m_code as the plain-text table dat_table writes,
 * and saves that text as a .dat file. CreateControls lays out a read-only text box above Save and
 * Close buttons. FillText copies the result out and fills the box. The event table routes the two
 * buttons to OnSave and OnClose.
 */
#include "analytical.h"

#include <wx/button.h>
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

  m_text = new wxTextCtrl(this, ID_TEXT_WINDOW_TEXT, wxEmptyString, wxDefaultPosition,
                          wxSize(150, 250), wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2);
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
  m_result = copy_result(m_code);
  // ChangeValue sets the text without sending a text-changed event. The view is then scrolled back
  // to the first line.
  m_text->ChangeValue(wxString::FromUTF8(dat_table(m_result)));
  m_text->SetInsertionPoint(0);
  m_text->ShowPosition(0);
}

void analytical::OnSave(wxCommandEvent& /*event*/) {
  const wxString path =
      AskFilePath(this, "Save File", "dat files (*.dat)|*.dat",
                  wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxEmptyString, GetTitle() + ".dat");
  // An empty path means the file dialog was cancelled.
  if (path.empty()) return;
  wxString error;
  // Saves the text exactly as the box shows it, so the file matches it line for line. A failure is
  // reported in a message box.
  if (!SaveDatFile(path, m_text->GetValue(), error)) {
    ShowMessage(error, "Save File", wxOK | wxICON_ERROR, this);
  }
}

void analytical::OnClose(wxCommandEvent& /*event*/) { Dismiss(); }

/*
 * Shared lifecycle of the result dialogs. Open takes the code's open flag, then fills and shows
 * the window. Dismiss and the close box release the flag and only hide the window, and the
 * destructor releases the flag once more. Each Release passes this so that only the holding window
 * can clear it.
 */
#include "result_dialog.h"

#include <wx/sizer.h>

namespace qv {

wxBEGIN_EVENT_TABLE(ResultDialog, wxDialog)
  EVT_CLOSE(ResultDialog::OnCloseWindow)
wxEND_EVENT_TABLE()

ResultDialog::~ResultDialog() { m_flags.Release(m_code, this); }

bool ResultDialog::CreateResultDialog(wxWindow* parent, wxWindowID id,
                                      const wxString& caption, const wxPoint& pos,
                                      const wxSize& size, long style) {
  // Extra styles are set before Create so the dialog is created with event blocking already in
  // place.
  SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
  if (!wxDialog::Create(parent, id, caption, pos, size, style)) return false;
  CreateControls();
  if (GetSizer() != nullptr) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void ResultDialog::Open(int code, const wxString& label) {
  m_code = code;
  m_flags.Set(code, this);
  SetTitle(label);
  Fill();
  Show();
  SetFocus();
}

void ResultDialog::Dismiss() {
  m_flags.Release(m_code, this);
  Hide();
}

void ResultDialog::OnCloseWindow(wxCloseEvent& event) {
  Dismiss();
  // A close that can be vetoed only hides the window; one that cannot be vetoed also destroys it.
  if (!event.CanVeto()) Destroy();  // a forced close must end the window
}

}  // namespace qv

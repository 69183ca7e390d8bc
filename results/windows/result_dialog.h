// What the text window and the statistics window share: a modeless dialog,
// child of the output data dialog, that shows one result and holds that
// result's open flag of its kind while it is open.
#pragma once

#include <wx/dialog.h>

#include "open_windows.h"

namespace qv {

// Caption, system menu and close box.
constexpr long kResultDialogStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;

class ResultDialog : public wxDialog {
 public:
  int GetCode() const { return m_code; }

  // Takes the open flag of `code`, titles the window `label`, fills it from
  // the results store, shows it and gives it the keyboard focus.
  void Open(int code, const wxString& label);

 protected:
  explicit ResultDialog(OpenWindowFlags& flags) : m_flags(flags) {}
  // Clears the flag unless a newer window of the code holds it.
  ~ResultDialog() override;

  // Keeps command events from travelling on to the parent, creates the
  // dialog, lets the derived class build its controls, fits it to its sizer
  // and centres it.
  bool CreateResultDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                          const wxPoint& pos, const wxSize& size, long style);
  virtual void CreateControls() = 0;
  // Copies the result of GetCode() out of the store and shows it.
  virtual void Fill() = 0;

  // "Close" and the close box: give up the flag and hide. The hidden window
  // stays until its parent goes; a new request for the code opens a new one.
  void Dismiss();
  void OnCloseWindow(wxCloseEvent& event);

  int m_code = 0;

 private:
  OpenWindowFlags& m_flags;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace qv

// The About box: a modeless dialog with a read-only description of the
// program and its credits. Close only hides it; the main window shows the
// same dialog again next time.
#pragma once

#include <wx/dialog.h>

class wxTextCtrl;

class About : public wxDialog {
 public:
  About() = default;  // for creation by class name
  About(wxWindow* parent, wxWindowID id, const wxString& caption,
        const wxPoint& pos, const wxSize& size, long style);

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption,
              const wxPoint& pos, const wxSize& size, long style);

 private:
  void CreateControls();
  void FillTexts();
  void OnClose(wxCommandEvent& event);

  wxTextCtrl* m_descriptionText = nullptr;
  wxTextCtrl* m_creditsText = nullptr;

  wxDECLARE_DYNAMIC_CLASS(About);
  wxDECLARE_EVENT_TABLE();
};

// The text window of one result: the result's .dat table in a read-only text
// control, saved as a .dat file on request.
#pragma once

#include "result_copy.h"
#include "result_dialog.h"

class wxTextCtrl;

class analytical : public qv::ResultDialog {
 public:
  analytical();
  analytical(wxWindow* parent, wxWindowID id, const wxString& caption,
             const wxPoint& pos, const wxSize& size, long style);

  // Copies the result of m_code out of the store and shows its table,
  // scrolled to the top.
  void FillText();

  wxTextCtrl* GetTextCtrl() const { return m_text; }

 private:
  void CreateControls() override;
  void Fill() override { FillText(); }

  void OnSave(wxCommandEvent& event);
  void OnClose(wxCommandEvent& event);

  wxTextCtrl* m_text = nullptr;
  qv::ResultCopy m_result;

  wxDECLARE_DYNAMIC_CLASS(analytical);
  wxDECLARE_EVENT_TABLE();
};

namespace qv {

enum TextWindowId : int {
  ID_TEXT_WINDOW = 10024,
  ID_TEXT_WINDOW_TEXT = 10025,
  ID_TEXT_WINDOW_SAVE = 10026,
  ID_TEXT_WINDOW_CLOSE = 10027,
};

}  // namespace qv

/*
 * Shared machinery of the parameter dialogs. Every Ok and Apply press runs Apply, which reads the
 * controls, checks them, copies edit to applied values and only then pushes; a failed check stops
 * before that copy and shows the advice. Text edits and spin presses set the changed flag through
 * MarkEdited, and a successful Apply marks the main window's document modified once and clears the
 * flag.
 */
#include "parameter_dialog.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "advice_text.h"
#include "control_ids.h"
#include "dialog_seam.h"
#include "document_title.h"

using qv::ToolkitId;

namespace {
// The spin buttons' range; they are put back to the middle after each press.
constexpr int kSpinHalfRange = 10000;
}  // namespace

ParameterDialog::ParameterDialog(const wxString& adviceCaption)
    : m_adviceCaption(adviceCaption) {}

void ParameterDialog::CreateDialog(wxWindow* parent, wxWindowID id,
                                   const wxString& caption, const wxPoint& pos,
                                   const wxSize& size, long style) {
  // Null when the parent is not a top-level window; then Apply never marks the document.
  m_mainFrame = wxDynamicCast(parent, wxTopLevelWindow);
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  wxDialog::Create(parent, id, caption, pos, size, style);
  // CreateControls runs after the window exists, so the controls can be parented to it.
  CreateControls();
  // Init wrote the texts, which ran their handlers: that is no edit.
  m_changed = false;
  if (GetSizer() != nullptr) {
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
  }
  Centre(wxBOTH);
}

int ParameterDialog::ReadCheckCommit() {
  ReadControls();
  if (CheckValues() < 0) {
    ShowAdvice();
    return -1;
  }
  CommitEditValues();
  // A dialog whose CommitDisablesApply returns false, such as the geometry dialog, leaves the
  // button as it was.
  if (CommitDisablesApply()) DisableApply();
  return 1;
}

int ParameterDialog::Apply() {
  if (ReadCheckCommit() < 0) return -1;
  PushToEngine();
  // The changed flag decides the title marker: an Apply with no edit since the last one still
  // pushes but leaves the document unmarked.
  if (m_changed && m_mainFrame != nullptr) qv::MarkDocumentModified(*m_mainFrame);
  m_changed = false;
  return 1;
}

// Unlike Apply, there is no push and the changed flag survives, so a later Apply still marks the
// document.
int ParameterDialog::CommitValues() { return ReadCheckCommit(); }

void ParameterDialog::DisableApply() {
  if (m_applyButton != nullptr) m_applyButton->Disable();
}

void ParameterDialog::MarkEdited() {
  if (m_applyButton != nullptr) m_applyButton->Enable();
  m_changed = true;
}

void ParameterDialog::WriteText(wxTextCtrl* text, const wxString& value) {
  if (text != nullptr && text->GetValue() != value) text->SetValue(value);
}

// m_advice holds UTF-8, converted here for the box.
void ParameterDialog::ShowAdvice() { ShowInformation(wxString::FromUTF8(m_advice)); }

void ParameterDialog::ShowInformation(const wxString& message) {
  qv::ShowMessage(message, m_adviceCaption, wxOK | wxICON_INFORMATION, this);
}

int ParameterDialog::TakeAdvice(const qv::AdviceText& advice) {
  m_advice = advice.Text();
  return advice.Result();
}

wxTextCtrl* ParameterDialog::MakeText(wxWindow* parent, long idNumber,
                                      bool numericFilter) {
  auto* text = new wxTextCtrl(parent, ToolkitId(idNumber), wxEmptyString,
                              wxDefaultPosition, wxDefaultSize, wxTE_RIGHT);
  if (numericFilter) text->SetValidator(wxTextValidator(wxFILTER_NUMERIC));
  text->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { MarkEdited(); });
  return text;
}

wxSpinButton* ParameterDialog::MakeSpin(wxWindow* parent, long idNumber,
                                        std::function<void(bool up)> step) {
  auto* spin = new wxSpinButton(parent, ToolkitId(idNumber), wxDefaultPosition,
                                wxDefaultSize, wxSP_VERTICAL);
  // With a range of plus or minus 10000 and a reset to 0 after each press, the button never
  // reaches an end where a press would go unreported.
  spin->SetRange(-kSpinHalfRange, kSpinHalfRange);
  spin->SetValue(0);
  auto press = [spin, step](bool up) {
    step(up);
    // The toolkit records the new position after the handlers ran, so the
    // button is put back to the middle afterwards.
    spin->CallAfter([spin] { spin->SetValue(0); });
  };
  spin->Bind(wxEVT_SPIN_UP, [press](wxSpinEvent&) { press(true); });
  spin->Bind(wxEVT_SPIN_DOWN, [press](wxSpinEvent&) { press(false); });
  return spin;
}

wxSizer* ParameterDialog::MakeRow(wxWindow* parent, wxTextCtrl* text,
                                  wxSpinButton* spin, const wxString& label,
                                  int align) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(text, 0, align | wxALL, 5);
  if (spin != nullptr) row->Add(spin, 0, align | wxALL, 5);
  row->Add(new wxStaticText(parent, wxID_STATIC, label), 0, align | wxALL, 5);
  return row;
}

void ParameterDialog::GrowNotebook(wxWindow* notebook, const wxSize& atLeast) {
  wxSize size = notebook->GetBestSize();
  // IncTo raises each dimension separately; e.g. a best size of 300x500 with atLeast 400x400 gives
  // 400x500.
  size.IncTo(atLeast);
  notebook->SetMinSize(size);
}

wxSizer* ParameterDialog::MakeButtonRow(wxWindow* parent, long okNumber,
                                        long cancelNumber, long applyNumber) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  auto* ok = new wxButton(parent, ToolkitId(okNumber), "Ok");
  auto* cancel = new wxButton(parent, ToolkitId(cancelNumber), "Cancel");
  // Only the Apply button is kept; DisableApply and MarkEdited leave the buttons alone until this
  // row is built.
  m_applyButton = new wxButton(parent, ToolkitId(applyNumber), "Apply");
  ok->Bind(wxEVT_BUTTON, &ParameterDialog::OnOk, this);
  cancel->Bind(wxEVT_BUTTON, &ParameterDialog::OnCancel, this);
  m_applyButton->Bind(wxEVT_BUTTON, &ParameterDialog::OnApply, this);
  for (wxButton* button : {ok, cancel, m_applyButton}) {
    row->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  }
  return row;
}

void ParameterDialog::OnOk(wxCommandEvent& /*event*/) {
  // A failed check keeps the dialog open with the advice shown.
  if (Apply() == 1) Hide();
}

void ParameterDialog::OnApply(wxCommandEvent& /*event*/) {
  // Apply is disabled after each successful press, even in dialogs whose commit leaves it enabled.
  if (Apply() == 1) DisableApply();
}

void ParameterDialog::OnCancel(wxCommandEvent& /*event*/) {
  // Cancel discards the edits without any check; the controls go back to the applied copy.
  Hide();
  RestoreControls();
}

/*
 * Builds and runs the Calcium Current dialog: five rows, each a text with a spin button, for the
 * number of pulses, the three pulse values and the simulation duration, above OK, Cancel and
 * Apply. Two copies of the values are kept. m_edit follows the texts through ReadControls or a
 * spin step, while m_applied holds what CommitEditValues last took from m_edit; RestoreControls
 * copies m_applied back over m_edit and the texts. PushToEngine sends only the applied values, and
 * LoadFromEngine only rewrites the texts. Rows 1 to 4 reach their fields through kCurrentFloats,
 * so its order must match kRows.
 */
#include "current_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "control_ids.h"
#include "dialog_numbers.h"
#include "parameter_layer.h"

using namespace qv;

wxIMPLEMENT_CLASS(MyDialog1, wxDialog);

namespace {

// Layout of one row: the family numbers of its text and spin, its label, and the flag handed to
// MakeText. ToolkitId turns the simulation row's 1100012 and 1100013 into 27112 and 27113.
struct RowLook {
  long textId;
  long spinId;
  const char* label;
  bool numericFilter;
};

// Row 0 is the number of pulses; rows 1 to 4 are kCurrentFloats in order.
constexpr RowLook kRows[5] = {
    {110001, 110002, "Number of calcium pulses", true},
    {110003, 110004, "Duration of each pulse (in ms).", true},
    {110005, 110006, "Frequency at which the pulse are delivered (in hz)", true},
    {110007, 110008, "Unitary current per channel (in pA)", true},
    {1100012, 1100013, "Duration of the simulation (in ms)", false},
};
constexpr long ID_OK = 110009;
constexpr long ID_CANCEL = 110010;
constexpr long ID_APPLY = 110011;

// A spin step shows its result in the display format; values the program
// writes keep every digit the format would lose.
wxString FormatDecimal(float value) { return FormatFixed(value, 3); }
wxString ShowDecimal(float value) { return FormatKeepingValue(value, 3); }

}  // namespace

MyDialog1::MyDialog1(wxWindow* parent, wxWindowID id, const wxString& caption,
                     const wxPoint& pos, const wxSize& size, long style)
    : ParameterDialog("Calcium Current") {
  CreateDialog(parent, id, caption, pos, size, style);
}

void MyDialog1::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* outer = new wxBoxSizer(wxHORIZONTAL);
  top->Add(outer, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Calcium Current");
  outer->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  wxWindow* boxWindow = box->GetStaticBox();

  for (int row = 0; row < 5; ++row) {
    m_texts[row] = MakeText(boxWindow, kRows[row].textId, kRows[row].numericFilter);
    // The lambda holds row by value, so each spin steps its own row.
    m_spins[row] = MakeSpin(boxWindow, kRows[row].spinId,
                            [this, row](bool up) { StepRow(row, up); });
    const int align = row == 2 ? wxALIGN_CENTER_HORIZONTAL : 0;
    box->Add(MakeRow(boxWindow, m_texts[row], m_spins[row], kRows[row].label), 0,
             align | wxALL, 5);
  }
  top->Add(MakeButtonRow(this, ID_OK, ID_CANCEL, ID_APPLY), 0,
           wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  Init();
}

void MyDialog1::Init() {
  if (wxWindow* ok = FindWindow(ToolkitId(ID_OK))) ok->SetFocus();
  // Both copies start from CurrentValues' zero defaults, so edit and applied agree until a text
  // changes.
  m_edit = m_applied = CurrentValues{};
  WriteControls(m_edit);
}

void MyDialog1::WriteControls(const CurrentValues& values) {
  WriteText(m_texts[0], FormatInt(values.npulses));
  for (std::size_t i = 0; i < kCurrentFloats.size(); ++i) {
    WriteText(m_texts[i + 1], ShowDecimal(values.*kCurrentFloats[i].member));
  }
}

void MyDialog1::ReadControls() {
  // A text with no leading number reads as 0, so "abc" becomes 0; only the blank flags in
  // CheckValues report an empty box.
  m_edit.npulses = LeadingInt(m_texts[0]->GetValue());
  for (std::size_t i = 0; i < kCurrentFloats.size(); ++i) {
    m_edit.*kCurrentFloats[i].member = LeadingFloat(m_texts[i + 1]->GetValue());
  }
}

int MyDialog1::CheckValues() {
  CurrentBlanks blanks;
  blanks.pulses = m_texts[0]->IsEmpty();
  for (std::size_t i = 0; i < blanks.floats.size(); ++i) {
    blanks.floats[i] = m_texts[i + 1]->IsEmpty();
  }
  // Checks m_edit, not the texts, so ReadControls must have run first.
  return TakeAdvice(CheckCurrent(m_edit, blanks));
}

void MyDialog1::RestoreControls() {
  m_edit = m_applied;
  WriteControls(m_edit);
}

void MyDialog1::PushToEngine() {
  set_current(m_applied.npulses, m_applied.tpulse, m_applied.fhz, m_applied.di0,
              m_applied.tsimul);
}

void MyDialog1::LoadFromEngine() {
  CurrentValues loaded;
  loaded.npulses = get_npulses();
  loaded.tpulse = get_tpulse();
  loaded.fhz = get_fhz();
  loaded.di0 = get_di0();
  loaded.tsimul = get_tsimul();
  // Only the texts change; m_edit and m_applied keep their values until the texts are read again.
  WriteControls(loaded);
}

void MyDialog1::StepRow(int row, bool up) {
  wxTextCtrl* text = m_texts[row];
  if (row == 0) {
    // The text is read and rewritten before the step, so the step starts from what the box shows:
    // "abc" reads as 0 and shows "0", and an up step then shows "1".
    m_edit.npulses = LeadingInt(text->GetValue());
    WriteText(text, FormatInt(m_edit.npulses));
    m_edit.npulses = StepPulses(m_edit.npulses, up);
    WriteText(text, FormatInt(m_edit.npulses));
  } else {
    float& value = m_edit.*kCurrentFloats[row - 1].member;
    value = LeadingFloat(text->GetValue());
    // Same pattern in the 3-decimal format: "2.5" shows "2.500" before StepFloat applies
    // kCurrentSpin.
    WriteText(text, FormatDecimal(value));
    value = StepFloat(value, up, kCurrentSpin);
    WriteText(text, FormatDecimal(value));
  }
  MarkEdited();
}

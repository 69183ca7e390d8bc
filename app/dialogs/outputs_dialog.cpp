/*
 * Outputs dialog built on ParameterDialog: the slice and time texts with their spins, the buffers
 * radio box, and a list of map times filled by Add and Remove. The list is the source of the map
 * times: ReadControls copies its entries into the edit copy, Cancel refills it from the applied
 * copy, and LoadFromEngine refills it from the parameter layer. Add runs the same check as a
 * commit on the time being entered before it appends.
 */
#include "outputs_dialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "control_ids.h"
#include "dialog_numbers.h"
#include "parameter_layer.h"

using namespace qv;

wxIMPLEMENT_CLASS(MyDialog3, wxDialog);

namespace {

// Id numbers passed through ToolkitId when the controls are made.
enum OutputsControl : long {
  ID_BUFFERS_RADIO = 310001,
  ID_ADD = 310002,
  ID_REMOVE = 310003,
  ID_TIME_TEXT = 310004,
  ID_TIME_SPIN = 310005,
  ID_TIME_LIST = 310006,
  ID_SLICES_TEXT = 310007,
  ID_SLICES_SPIN = 310008,
  ID_OK = 310009,
  ID_CANCEL = 310010,
  ID_APPLY = 310011,
};

// Typed and stepped times are shown in the display format; times the
// program writes (a file's, the applied ones) keep every digit the format
// would lose.
wxString FormatTime(float value) { return FormatFixed(value, 3); }
wxString ShowTime(float value) { return FormatKeepingValue(value, 3); }

}  // namespace

MyDialog3::MyDialog3(wxWindow* parent, wxWindowID id, const wxString& caption,
                     const wxPoint& pos, const wxSize& size, long style)
    : ParameterDialog("Outputs Selection") {
  CreateDialog(parent, id, caption, pos, size, style);
}

void MyDialog3::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);

  // Selection 0 means yes: the reads and writes below map it to ibuf 1, and selection 1 to ibuf 0.
  const wxString choices[] = {"&Yes", "&No"};
  m_buffersRadio = new wxRadioBox(this, ToolkitId(ID_BUFFERS_RADIO),
                                  "Are the buffer concentrations also required?",
                                  wxDefaultPosition, wxDefaultSize, 2, choices, 2,
                                  wxRA_SPECIFY_COLS);
  m_buffersRadio->Bind(wxEVT_RADIOBOX, &MyDialog3::OnBuffersRadio, this);
  top->Add(m_buffersRadio, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  // No numeric filter: the texts are read through LeadingInt and LeadingFloat instead.
  m_slicesText = MakeText(this, ID_SLICES_TEXT, false);
  m_slicesSpin = MakeSpin(this, ID_SLICES_SPIN, [this](bool up) { StepSlices(up); });
  top->Add(MakeRow(this, m_slicesText, m_slicesSpin,
                   "Number of slices for which outputs will be shown"),
           0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this,
                                   "Time at which calcium maps will be displayed (in ms)");
  top->Add(box, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  // The controls inside the box are children of its static box window, not of the dialog.
  wxWindow* boxWindow = box->GetStaticBox();
  m_timeText = MakeText(boxWindow, ID_TIME_TEXT, false);
  m_timeSpin = MakeSpin(boxWindow, ID_TIME_SPIN, [this](bool up) { StepTime(up); });
  box->Add(m_timeText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  box->Add(m_timeSpin, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* buttons = new wxBoxSizer(wxVERTICAL);
  m_addButton = new wxButton(boxWindow, ToolkitId(ID_ADD), "Add >>");
  m_removeButton = new wxButton(boxWindow, ToolkitId(ID_REMOVE), "<< Remove");
  m_addButton->Bind(wxEVT_BUTTON, &MyDialog3::OnAddTime, this);
  m_removeButton->Bind(wxEVT_BUTTON, &MyDialog3::OnRemoveTime, this);
  buttons->Add(m_addButton, 0, wxALL, 5);
  buttons->Add(m_removeButton, 0, wxALL, 5);
  box->Add(buttons, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  // Wide enough for "999.999" and tall enough for several entries.
  m_timeList = new wxListBox(boxWindow, ToolkitId(ID_TIME_LIST), wxDefaultPosition,
                             wxSize(100, 120), 0, nullptr, wxLB_SINGLE);
  box->Add(m_timeList, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  top->Add(MakeButtonRow(this, ID_OK, ID_CANCEL, ID_APPLY), 0,
           wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  // Init also fills the controls for the first time; CreateDialog then clears the changed flag
  // these writes set.
  Init();
}

void MyDialog3::Init() {
  // The radio box keeps its selection; the next read takes it.
  m_edit = m_applied = OutputsValues{};
  WriteText(m_timeText, FormatTime(m_edit.timeBox));
  WriteText(m_slicesText, FormatInt(m_edit.nslice));
  // An empty list matches the default map count of 0.
  m_timeList->Clear();
}

void MyDialog3::FillTimeList(const float* times, int count) {
  m_timeList->Clear();
  for (int i = 0; i < count; ++i) m_timeList->Append(ShowTime(times[i]));
}

void MyDialog3::ReadControls() {
  m_edit.ibuf = m_buffersRadio->GetSelection() == 0 ? 1 : 0;
  m_edit.nslice = LeadingInt(m_slicesText->GetValue());
  // Entries past the dialog's limit are not read, so nmaps never exceeds the times array.
  m_edit.nmaps = std::min<int>(m_timeList->GetCount(), kMaxMapTimes);
  for (int i = 0; i < m_edit.nmaps; ++i) {
    // Each entry is parsed back from its shown text, so a time keeps only the digits the list
    // shows.
    m_edit.times[i] = LeadingFloat(m_timeList->GetString(i));
  }
}

// Only the time being entered and the slice count are checked; the list entries are not checked
// here.
int MyDialog3::CheckValues() {
  return TakeAdvice(CheckOutputs(m_edit.timeBox, m_edit.nslice, m_slicesText->IsEmpty()));
}

void MyDialog3::RestoreControls() {
  m_edit = m_applied;
  m_buffersRadio->SetSelection(m_applied.ibuf == 1 ? 0 : 1);
  // The list is rebuilt from the applied times, dropping entries added or removed since the last
  // commit.
  FillTimeList(m_edit.times.data(), m_edit.nmaps);
  WriteText(m_timeText, ShowTime(m_edit.timeBox));
  WriteText(m_slicesText, FormatInt(m_edit.nslice));
}

void MyDialog3::PushToEngine() {
  set_outputs(m_applied.ibuf, m_applied.nslice, m_applied.nmaps, m_applied.times.data());
}

void MyDialog3::LoadFromEngine() {
  m_timeList->Clear();
  // The refill leaves the dialog hidden. It never shows a hidden dialog to
  // hide it again: the window system's late notice of that showing would
  // mark the hidden dialog as shown, and the next Show would do nothing.
  if (IsShown()) Hide();
  // A file may carry more map times than the dialog holds: it keeps the first.
  const int count = std::clamp(get_nmaps(), 0, kMaxMapTimes);
  // get_tmap counts from 1, so list entry i-1 holds map i.
  for (int i = 1; i <= count; ++i) m_timeList->Append(ShowTime(get_tmap(i)));
  // Only the count is set in both copies; the times, buffer flag and slices reach the copies when
  // Apply reads the controls afterwards.
  m_edit.nmaps = m_applied.nmaps = count;
  m_buffersRadio->SetSelection(get_ibuf() == 1 ? 0 : 1);
  WriteText(m_slicesText, FormatInt(get_nslice()));
}

void MyDialog3::OnBuffersRadio(wxCommandEvent& /*event*/) {
  m_edit.ibuf = m_buffersRadio->GetSelection() == 0 ? 1 : 0;
  MarkEdited();
}

void MyDialog3::OnAddTime(wxCommandEvent& /*event*/) {
  // Full list: the time is neither read nor checked and nothing is appended.
  if (static_cast<int>(m_timeList->GetCount()) >= kMaxMapTimes) {
    ShowInformation("The limit of 25 time intervals can't be surpassed ");
    MarkEdited();
    return;
  }
  m_edit.timeBox = LeadingFloat(m_timeText->GetValue());
  // The entry is formatted before the check, so the list shows the time in the display format
  // rather than as typed.
  const wxString entry = FormatTime(m_edit.timeBox);
  // CheckValues also judges the slice count last read and whether the slice text is empty, so a
  // bad slice entry blocks Add too.
  if (CheckValues() < 0) {
    ShowAdvice();
    return;
  }
  m_timeList->Append(entry);
  m_edit.nmaps += 1;
  MarkEdited();
}

void MyDialog3::OnRemoveTime(wxCommandEvent& /*event*/) {
  const int selection = m_timeList->GetSelection();
  // Nothing selected: the press does nothing and the dialog is not marked edited.
  if (selection == wxNOT_FOUND) return;
  m_timeList->Delete(selection);
  // Kept at 0 or more even if the count and the list disagree.
  m_edit.nmaps = std::max(m_edit.nmaps - 1, 0);
  MarkEdited();
}

void MyDialog3::StepTime(bool up) {
  m_edit.timeBox = LeadingFloat(m_timeText->GetValue());
  // The typed text is first rewritten in the display format, then stepped from that value and
  // written again.
  WriteText(m_timeText, FormatTime(m_edit.timeBox));
  m_edit.timeBox = StepFloat(m_edit.timeBox, up, kTimeSpin);
  WriteText(m_timeText, FormatTime(m_edit.timeBox));
  MarkEdited();
}

void MyDialog3::StepSlices(bool up) {
  m_edit.nslice = LeadingInt(m_slicesText->GetValue());
  WriteText(m_slicesText, FormatInt(m_edit.nslice));
  // The qualified name calls the free step rule; the unqualified name would find this member and
  // recurse.
  m_edit.nslice = qv::StepSlices(m_edit.nslice, up);
  WriteText(m_slicesText, FormatInt(m_edit.nslice));
  MarkEdited();
}

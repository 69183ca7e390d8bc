// "Outputs Selection": whether buffer concentrations are recorded, for how
// many slices, and the list of times (at most 25) at which calcium maps are
// taken. Pushes through set_outputs.
#pragma once

#include "outputs_rules.h"
#include "parameter_dialog.h"

class wxButton;
class wxListBox;
class wxRadioBox;
class wxSpinButton;
class wxTextCtrl;

class MyDialog3 : public ParameterDialog {
 public:
  MyDialog3(wxWindow* parent, wxWindowID id, const wxString& caption,
            const wxPoint& pos, const wxSize& size, long style);

  void Init() override;
  void PushToEngine() override;
  void LoadFromEngine() override;

  wxRadioBox* BuffersRadio() const { return m_buffersRadio; }
  wxTextCtrl* SlicesText() const { return m_slicesText; }
  wxTextCtrl* TimeText() const { return m_timeText; }
  wxSpinButton* SlicesSpin() const { return m_slicesSpin; }
  wxSpinButton* TimeSpin() const { return m_timeSpin; }
  wxListBox* TimeList() const { return m_timeList; }
  wxButton* AddButton() const { return m_addButton; }
  wxButton* RemoveButton() const { return m_removeButton; }
  // The edit number of map times (always the number of list entries).
  int EditMapCount() const { return m_edit.nmaps; }

 protected:
  void CreateControls() override;
  void ReadControls() override;
  int CheckValues() override;
  void CommitEditValues() override { m_applied = m_edit; }
  void RestoreControls() override;

 private:
  void FillTimeList(const float* times, int count);
  void OnBuffersRadio(wxCommandEvent& event);
  void OnAddTime(wxCommandEvent& event);
  void OnRemoveTime(wxCommandEvent& event);
  void StepTime(bool up);
  void StepSlices(bool up);

  wxTextCtrl* m_slicesText = nullptr;
  wxTextCtrl* m_timeText = nullptr;
  wxSpinButton* m_slicesSpin = nullptr;
  wxSpinButton* m_timeSpin = nullptr;
  wxListBox* m_timeList = nullptr;
  wxButton* m_addButton = nullptr;
  wxButton* m_removeButton = nullptr;
  wxRadioBox* m_buffersRadio = nullptr;
  qv::OutputsValues m_edit;
  qv::OutputsValues m_applied;

  wxDECLARE_CLASS(MyDialog3);
};

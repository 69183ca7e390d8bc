// "Calcium Current": the pulsed calcium entry (number of pulses, pulse
// duration, frequency, unitary current) and the duration of the simulation.
// Pushes through set_current.
#pragma once

#include <array>

#include "current_rules.h"
#include "parameter_dialog.h"

class wxSpinButton;
class wxTextCtrl;

class MyDialog1 : public ParameterDialog {
 public:
  MyDialog1(wxWindow* parent, wxWindowID id, const wxString& caption,
            const wxPoint& pos, const wxSize& size, long style);

  void Init() override;
  void PushToEngine() override;
  void LoadFromEngine() override;

  // Rows in order: pulses, pulse duration, frequency, current, simulation.
  wxTextCtrl* Text(int row) const { return m_texts[row]; }
  wxSpinButton* Spin(int row) const { return m_spins[row]; }

 protected:
  void CreateControls() override;
  void ReadControls() override;
  int CheckValues() override;
  void CommitEditValues() override { m_applied = m_edit; }
  void RestoreControls() override;

 private:
  void WriteControls(const qv::CurrentValues& values);
  void StepRow(int row, bool up);

  std::array<wxTextCtrl*, 5> m_texts{};
  std::array<wxSpinButton*, 5> m_spins{};
  qv::CurrentValues m_edit;
  qv::CurrentValues m_applied;

  wxDECLARE_CLASS(MyDialog1);
};

// "Reaction - Diffusion parameters": diffusion coefficients, buffer and
// sensor kinetics, initial concentrations and the fusion rate. Pushes
// through set_reaction_diffusion.
#pragma once

#include <array>

#include "parameter_dialog.h"
#include "reaction_diffusion_rules.h"

class wxNotebook;
class wxTextCtrl;

class MyDialog2 : public ParameterDialog {
 public:
  MyDialog2(wxWindow* parent, wxWindowID id, const wxString& caption,
            const wxPoint& pos, const wxSize& size, long style);

  void Init() override;
  void PushToEngine() override;
  void LoadFromEngine() override;

  // The text of row 0..13 (difca ... fusrat, nbst at kBindingSitesRow).
  wxTextCtrl* Text(int row) const { return m_texts[row]; }
  wxNotebook* Notebook() const { return m_notebook; }

 protected:
  void CreateControls() override;
  void ReadControls() override;
  int CheckValues() override;
  void CommitEditValues() override { m_applied = m_edit; }
  void RestoreControls() override;

 private:
  void WriteControls(const qv::ReactionDiffusionValues& values);

  wxNotebook* m_notebook = nullptr;
  std::array<wxTextCtrl*, qv::kReactionDiffusionRows> m_texts{};
  qv::ReactionDiffusionValues m_edit;
  qv::ReactionDiffusionValues m_applied;

  wxDECLARE_CLASS(MyDialog2);
};

// The main window's side of the parameter dialogs: creating them on first
// use, showing them from the Input Data menu and handing them to the
// document and run commands.
#include <wx/log.h>
#include <wx/menu.h>

#include "command_ids.h"
#include "dialogs/control_ids.h"
#include "dialogs/current_dialog.h"
#include "dialogs/geometry_dialog.h"
#include "dialogs/outputs_dialog.h"
#include "dialogs/reaction_diffusion_dialog.h"
#include "main_frame.h"

using namespace qv;

namespace {

struct DialogLook {
  const char* title;
  int height;  // the width is 400
};

constexpr DialogLook kGeometryLook{"Geometrical Configuration", 345};
constexpr DialogLook kCurrentLook{"Calcium Current", 345};
constexpr DialogLook kReactionDiffusionLook{"Reaction - Diffusion parameters", 345};
constexpr DialogLook kOutputsLook{"Outputs Selection", 300};

// Creates the dialog, hidden and with Apply disabled, unless it exists.
template <typename Dialog>
void CreateIfMissing(Dialog*& slot, wxWindow* parent, wxWindowID id, const DialogLook& look) {
  if (slot != nullptr) return;
  slot = new Dialog(parent, id, look.title, wxDefaultPosition, wxSize(400, look.height),
                    kDialogStyle);
  slot->DisableApply();
}

}  // namespace

void MyFrame::CreateMissingParameterDialogs() {
  CreateIfMissing(m_geometryDialog, this, ID_MAIN_FRAME, kGeometryLook);
  CreateIfMissing(m_currentDialog, this, ID_MAIN_FRAME, kCurrentLook);
  CreateIfMissing(m_reactionDiffusionDialog, this, ID_MAIN_FRAME, kReactionDiffusionLook);
  CreateIfMissing(m_outputsDialog, this, ID_MAIN_FRAME, kOutputsLook);
}

std::array<ParameterDialog*, 4> MyFrame::ParameterDialogs() const {
  return {m_geometryDialog, m_currentDialog, m_reactionDiffusionDialog, m_outputsDialog};
}

void MyFrame::PresentDialog(ParameterDialog* dialog) {
  dialog->DisableApply();
  dialog->Show();
  dialog->SetFocus();
}

void MyFrame::OnGeometricalConfiguration(wxCommandEvent& /*event*/) {
  CreateIfMissing(m_geometryDialog, this, ID_MAIN_FRAME, kGeometryLook);
  // No hand placement while the domain can still change.
  GetMenuBar()->Enable(ID_MENU_LOCATION, false);
  PresentDialog(m_geometryDialog);
}

void MyFrame::OnCalciumCurrent(wxCommandEvent& /*event*/) {
  const wxLogNull noLog;
  CreateIfMissing(m_currentDialog, this, ID_MAIN_FRAME, kCurrentLook);
  PresentDialog(m_currentDialog);
}

void MyFrame::OnReactionDiffusion(wxCommandEvent& /*event*/) {
  CreateIfMissing(m_reactionDiffusionDialog, this, ToolkitId(210000),
                  kReactionDiffusionLook);
  PresentDialog(m_reactionDiffusionDialog);
}

void MyFrame::OnOutputsSelection(wxCommandEvent& /*event*/) {
  CreateIfMissing(m_outputsDialog, this, ToolkitId(310000), kOutputsLook);
  PresentDialog(m_outputsDialog);
}

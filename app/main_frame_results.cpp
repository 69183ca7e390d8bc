// The main window's side of the result windows: the Output Data and Calcium
// Map Animation commands and what New, Open, Close Dialogs and the run
// command ask of the output data dialog and the animation.
#include <wx/toolbar.h>

#include "animation.h"
#include "command_ids.h"
#include "dialog_seam.h"
#include "main_frame.h"
#include "output_data_dialog.h"
#include "run_map_times.h"

using namespace qv;

namespace {

MyDialog4* OutputDataDialog(wxDialog* dialog) { return static_cast<MyDialog4*>(dialog); }
Animation* AnimationDialog(wxDialog* dialog) { return static_cast<Animation*>(dialog); }

}  // namespace

void MyFrame::OnOutputData(wxCommandEvent& /*event*/) {
  if (m_outputDataDialog == nullptr) {
    m_outputDataDialog = new MyDialog4(this, ID_MAIN_FRAME, "Output Data", wxDefaultPosition,
                                       wxSize(400, 345), kDialogStyle, m_toolBar);
  }
  OutputDataDialog(m_outputDataDialog)->FillResultLists();
  m_outputDataDialog->Show();
  m_outputDataDialog->SetFocus();
}

void MyFrame::CloseResultWindows() {
  if (m_outputDataDialog == nullptr) return;
  MyDialog4* dialog = OutputDataDialog(m_outputDataDialog);
  dialog->ClosePlotFrames();
  dialog->CloseTextWindows();
  dialog->CloseStatisticsWindows();
}

void MyFrame::RefreshResultLists() {
  // Called after every run (and after New and Open, when the store is
  // empty): the map times are still those the run was pushed with, so they
  // are kept here for the map headers and titles, whatever the outputs
  // dialog applies later. Taking them again at the start of a run changes
  // nothing.
  remember_run_map_times();
  if (m_outputDataDialog != nullptr) OutputDataDialog(m_outputDataDialog)->FillResultLists();
}

bool MyFrame::ResultWindowsAllowRun() {
  if (m_outputDataDialog == nullptr || OutputDataDialog(m_outputDataDialog)->CanRunSimulation()) {
    return true;
  }
  ShowMessage("You have to close before all the output data and plot screens",
              "Simulation Dialog", wxOK, this);
  return false;
}

void MyFrame::OnCalciumMapAnimation(wxCommandEvent& /*event*/) {
  if (m_animationDialog == nullptr) {
    m_animationDialog = new Animation(this, ID_MAIN_FRAME, "Calcium Map Animation",
                                      wxDefaultPosition, wxSize(400, 300), kDialogStyle);
  }
  m_animationDialog->Show();
}

void MyFrame::ResetAnimation() {
  if (m_animationDialog != nullptr) AnimationDialog(m_animationDialog)->Reset();
}

void MyFrame::DestroyAnimation() {
  if (m_animationDialog == nullptr) return;
  // The worker posts to the dialog: it must have ended before the dialog goes.
  AnimationDialog(m_animationDialog)->StopPlaying();
  m_animationDialog->Destroy();
  m_animationDialog = nullptr;
}

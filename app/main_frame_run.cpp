// The run command: takes the parameter dialogs' values, runs the simulation
// on a worker thread, shows a busy notice until the engine has estimated the
// run time, then a progress dialog that counts seconds and can cancel.
//
// While the worker runs, the engine and the results store are its own: the
// main thread touches neither until it has seen the worker's finished flag,
// and every window is disabled (the busy notice disables them all, the
// progress dialog is application-modal).
#include <algorithm>
#include <memory>
#include <string>

#include <wx/busyinfo.h>
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "core/engine_data.h"
#include "dialog_seam.h"
#include "main_frame.h"
#include "parameter_layer.h"
#include "run/engine_reset.h"
#include "run/run_checks.h"
#include "run/run_driver.h"
#include "run_progress.h"
#include "simulation_thread.h"

using namespace qv;

namespace {

// Whole seconds of the estimate, kept within what the progress bar counts.
int ProgressMaximum(float estimateSeconds) {
  return static_cast<int>(std::clamp(estimateSeconds, 0.0f, 2.0e9f));
}

// Handles the windowing system's drawing and layout events only: no input,
// no timers, so no command can start while the run owns the engine.
void RepaintWindows() {
  if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_UI);
}

bool UserConfirmsCancel() {
  return ShowMessage("Do you really want to cancel?", "Progress dialog question",
                     wxYES_NO | wxICON_QUESTION) == wxYES;
}

}  // namespace

void MyFrame::OnRunSimulation(wxCommandEvent& /*event*/) {
  if (!ResultWindowsAllowRun()) return;
  DoRunSimulation();
  if (m_closeAfterRun) {  // the window was asked to close during the run
    m_closeAfterRun = false;
    Close();
  }
}

void MyFrame::DoRunSimulation() {
  reset_engine();
  DestroyAnimation();
  CreateMissingParameterDialogs();
  if (!CommitParameterDialogs()) return;
  PushParameterDialogs();
  // Values the dialogs accept can still be more than the engine can run.
  const std::string refusal = run_refusal(engine().params);
  if (!refusal.empty()) {
    ShowMessage(refusal, "Simulation Dialog", wxOK | wxICON_ERROR, this);
    return;
  }
  // What the run will not do that the parameters ask for: said once, before
  // the run, which goes on.
  ShowNotices(run_notices(engine().params, engine().user), "Simulation Dialog", this);
  CloseResultWindows();

  m_simulationFinished = false;
  m_workerEndSeen = false;
  m_simulationFailure.clear();
  auto thread = std::make_unique<SimulationThread>(this);
  if (thread->Run() != wxTHREAD_NO_ERROR) {
    wxLogError("Can't start the simulation");
    return;
  }
  m_runInProgress = true;
  WaitForEstimate();
  if (!RunFailed()) ShowSimulationProgress();
  // The worker's end has been seen by now (the progress phase waits for it,
  // also after a cancel); joining it orders the thread's own exit before
  // anything the program does next, its exit included.
  thread->Wait();
  m_runInProgress = false;
  if (RunFailed()) {
    EndFailedRun();
    return;
  }
  RefreshResultLists();
}

int MyFrame::WaitForEstimate() {
  {
    wxWindowDisabler disableAll;
    wxBusyInfo notice("Estimating simulation time, please wait...", this);
    for (int pass = 0;; ++pass) {
      const bool finished = WorkerFinished();
      const bool estimated = get_run_time_estimate() > 0.0f;
      if (finished || estimated) break;
      // The windows cannot take input, but they must be drawn: without the
      // repaints the notice never appears.
      if (pass % 50 == 0) RepaintWindows();
      // The engine's threads need every core; a short sleep keeps this loop
      // from taking one of them.
      wxMilliSleep(1);
    }
  }
  m_progressMax = ProgressMaximum(get_run_time_estimate());
  return 1;
}

int MyFrame::ShowSimulationProgress() {
  std::unique_ptr<RunProgress> progress = OpenRunProgress(this, m_progressMax);
  int result = 1;
  // While the worker runs the bar stops one short of its end: an estimate
  // that was too small must not end the command before the run has ended.
  const int lastBeforeEnd = std::max(m_progressMax - 1, 0);
  for (int i = 0;; i = std::min(i + 1, lastBeforeEnd)) {
    progress->WaitOneSecond();
    const bool goOn = i < m_progressMax ? progress->Update(i) : true;
    const bool finished = WorkerFinished();
    if (m_closeAfterRun || (!goOn && UserConfirmsCancel())) {
      StopRunAndRestore();
      result = -2;
      break;
    }
    if (!goOn) progress->Resume();
    if (finished && RunFailed()) return -1;  // the caller says what stopped it
    if (finished) {
      for (int value = i; value < m_progressMax; ++value) progress->Update(value);
      progress->Update(m_progressMax, "The simulation has finished");
      break;
    }
  }
  if (result == -2) {
    wxLogStatus(this, "Progress dialog aborted!");
  } else {
    wxLogStatus(this, "Countdown from %d finished", m_progressMax);
  }
  return result;
}

bool MyFrame::WorkerFinished() {
  if (!m_workerEndSeen && m_simulationFinished.exchange(false)) m_workerEndSeen = true;
  return m_workerEndSeen;
}

void MyFrame::WaitForWorker() {
  while (!WorkerFinished()) wxMilliSleep(1);
}

void MyFrame::StopRunAndRestore() {
  request_stop();
  WaitForWorker();  // returns at once when the worker's end was already seen
  RestoreAfterRun();
}

void MyFrame::RestoreAfterRun() {
  reset_engine();
  RefreshResultLists();
  // The reset cleared the parameter block; the next command needs it whole.
  CreateMissingParameterDialogs();
  PushParameterDialogs();
}

void MyFrame::EndFailedRun() {
  RestoreAfterRun();
  const wxString text = "The simulation stopped: " + wxString::FromUTF8(m_simulationFailure);
  wxLogStatus(this, "%s", text);
  ShowMessage(text, "Simulation Dialog", wxOK | wxICON_ERROR, this);
}

/*
 * Opens the run's progress display: a test factory makes it when one is set; otherwise a
 * wxProgressDialog counts seconds and reports Cancel.
 */
#include "run_progress.h"

#include <chrono>

#include <wx/evtloop.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

namespace qv {

namespace {

class ProgressDialogRun : public RunProgress {
 public:
  ProgressDialogRun(wxWindow* parent, int maximum)
      : m_dialog("Simulation progress", " ", maximum, parent,
                 wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_ELAPSED_TIME |
                     wxPD_ESTIMATED_TIME | wxPD_REMAINING_TIME) {}

  // Polls the clock every 10 ms, yielding to the event loop between polls so the dialog's Cancel
  // button and repaints are handled; returns after about one second.
  void WaitOneSecond() override {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < end) {
      if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->Yield(true);
      wxMilliSleep(10);
    }
  }

  bool Update(int value, const wxString& message) override {
    return m_dialog.Update(value, message);
  }

  void Resume() override { m_dialog.Resume(); }

 private:
  wxProgressDialog m_dialog;
};

// A function-local static, created on first use, so it exists before any setter or opener runs.
RunProgressFactory& Factory() {
  static RunProgressFactory factory;
  return factory;
}

}  // namespace

std::unique_ptr<RunProgress> OpenRunProgress(wxWindow* parent, int maximum) {
  if (Factory()) return Factory()(parent, maximum);
  return std::make_unique<ProgressDialogRun>(parent, maximum);
}

void SetRunProgressFactory(RunProgressFactory factory) {
  Factory() = std::move(factory);
}

}  // namespace qv

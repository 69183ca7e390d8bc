// The progress dialog of a simulation run, behind a small interface: the run
// command counts seconds through it and learns from it whether the user has
// pressed Cancel. Production shows the toolkit's application-modal progress
// dialog; the GUI tests install a factory whose progress answers at once.
#pragma once

#include <functional>
#include <memory>

#include <wx/string.h>

class wxWindow;

namespace qv {

class RunProgress {
 public:
  virtual ~RunProgress() = default;
  // Lets one second pass while the main thread keeps handling its events,
  // so that the dialog's button answers.
  virtual void WaitOneSecond() = 0;
  // Moves the bar to value; an empty message keeps the text shown. At the
  // maximum the dialog shows its finished state and returns once the user
  // has closed it. False when the user has pressed Cancel since the last
  // update.
  virtual bool Update(int value, const wxString& message = wxString()) = 0;
  // Takes the dialog out of its cancelled state (the user declined to stop).
  virtual void Resume() = 0;
};

using RunProgressFactory =
    std::function<std::unique_ptr<RunProgress>(wxWindow* parent, int maximum)>;

// Opens the progress phase's dialog, counting up to maximum seconds.
std::unique_ptr<RunProgress> OpenRunProgress(wxWindow* parent, int maximum);

// Replaces the real dialog (tests); an empty factory restores it.
void SetRunProgressFactory(RunProgressFactory factory);

}  // namespace qv

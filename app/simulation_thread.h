// The worker that runs one simulation while the main window shows the busy
// notice and the progress dialog. Joinable: the run command owns it and
// joins it once it has seen the worker's finished flag.
#pragma once

#include <wx/thread.h>

class MyFrame;

class SimulationThread : public wxThread {
 public:
  explicit SimulationThread(MyFrame* frame);

  void OnExit() override {}

 protected:
  // Clears the frame's finished flag, runs the simulation, sets the flag.
  ExitCode Entry() override;

 private:
  MyFrame* m_frame;
};

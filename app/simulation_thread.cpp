#include "simulation_thread.h"

#include <string>

#include "main_frame.h"
#include "run/run_driver.h"

SimulationThread::SimulationThread(MyFrame* frame)
    : wxThread(wxTHREAD_JOINABLE), m_frame(frame) {}

wxThread::ExitCode SimulationThread::Entry() {
  m_frame->m_simulationFinished = false;
  // An exception must not end the program and lose the document: the main
  // thread shows it once it sees the run's end.
  std::string failure;
  if (qv::run_simulation_reporting(failure) < 0) m_frame->m_simulationFailure = failure;
  // The last touch of the frame: once the main thread has seen the flag it
  // may reset the engine or close the window.
  m_frame->m_simulationFinished = true;
  return nullptr;
}

#include "simulation_thread.h"

#include "main_frame.h"
#include "run/run_driver.h"

SimulationThread::SimulationThread(MyFrame* frame)
    : wxThread(wxTHREAD_DETACHED), m_frame(frame) {}

wxThread::ExitCode SimulationThread::Entry() {
  m_frame->m_simulationFinished = false;
  qv::run_simulation();
  // The last touch of the frame: once the main thread has seen the flag it
  // may reset the engine or close the window.
  m_frame->m_simulationFinished = true;
  return nullptr;
}

/*
 * Runs one play off the main thread. play_frames calls back for each frame, and each callback
 * posts a tick event. Both tick and end events carry the play number and are queued to the dialog,
 * which handles them on the main thread.
 */
#include "animation_thread.h"

#include "animation_playback.h"

wxDEFINE_EVENT(EVT_ANIMATION_TICK, wxThreadEvent);
wxDEFINE_EVENT(EVT_ANIMATION_END, wxThreadEvent);

AnimationThread::AnimationThread(wxEvtHandler* dialog, qv::PlaybackControl& control,
                                 int first, int last, long playNumber)
    : wxThread(wxTHREAD_JOINABLE),
      m_dialog(dialog),
      m_control(control),
      m_first(first),
      m_last(last),
      m_playNumber(playNumber) {}

wxThread::ExitCode AnimationThread::Entry() {
  qv::play_frames(m_control, m_first, m_last, qv::kFramePeriod,
                  [this](int frame) { Post(EVT_ANIMATION_TICK, frame); });
  // The end notice is posted however play_frames finished, whether it ran to the end or was
  // stopped.
  Post(EVT_ANIMATION_END, 0);
  return nullptr;
}

void AnimationThread::Post(wxEventType type, int frame) {
  // wxQueueEvent takes ownership of the heap event and may be called from a worker thread.
  auto* event = new wxThreadEvent(type);
  event->SetInt(frame);
  event->SetExtraLong(m_playNumber);
  wxQueueEvent(m_dialog, event);
}

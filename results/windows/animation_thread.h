// The worker that plays the animation. It never touches a window: for each
// frame it posts a tick to the dialog, whose handler (main thread) moves the
// slider and draws the frame, and at its end it posts an end notice. The
// thread is joinable: the dialog waits for it before it lets go of it.
#pragma once

#include <wx/event.h>
#include <wx/thread.h>

namespace qv {
class PlaybackControl;
}

// Tick: GetInt() is the frame to show. Both events carry the play number
// they belong to in GetExtraLong(), so that the dialog can drop the notices
// of a play it has already ended.
wxDECLARE_EVENT(EVT_ANIMATION_TICK, wxThreadEvent);
wxDECLARE_EVENT(EVT_ANIMATION_END, wxThreadEvent);

class AnimationThread : public wxThread {
 public:
  // Plays frames first .. last for `dialog`, which must outlive the thread.
  AnimationThread(wxEvtHandler* dialog, qv::PlaybackControl& control, int first, int last,
                  long playNumber);

 protected:
  ExitCode Entry() override;

 private:
  void Post(wxEventType type, int frame);

  wxEvtHandler* m_dialog;
  qv::PlaybackControl& m_control;
  int m_first;
  int m_last;
  long m_playNumber;
};

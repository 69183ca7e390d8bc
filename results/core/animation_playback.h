// The playing of the animation frames, shared between the animation dialog
// (main thread) and its worker thread. The worker asks the main thread to
// show one frame at a time and waits until it has been shown before the
// next one is due, so frames never pile up when drawing is slow; a pause
// or stop request wakes it at once. Plain code: no window.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace qv {

class PlaybackControl {
 public:
  // Main thread, before a worker starts: no request, no frame pending.
  void Start();
  void RequestPause();
  void RequestStop();
  bool StopRequested() const;
  // A pause or a stop was requested: the worker is to end.
  bool EndRequested() const;

  // Main thread: the frame the worker asked for has been shown.
  void FrameShown();

  // Worker: a frame is about to be asked for; call before posting it.
  void FramePosted();
  // Worker: waits until the posted frame has been shown. False when an end
  // was requested first.
  bool WaitUntilShown();
  // Worker: waits until `deadline`. False when an end was requested first.
  bool SleepUntil(std::chrono::steady_clock::time_point deadline);

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_pauseRequested = false;
  bool m_stopRequested = false;
  bool m_framePending = false;
};

// The worker's loop: asks `show` for frames first .. last in order, one per
// period at most and never before the previous one has been shown. Returns
// when the last frame has been shown or an end was requested.
void play_frames(PlaybackControl& control, int first, int last,
                 std::chrono::milliseconds period, const std::function<void(int)>& show);

// Time from one frame to the next.
constexpr std::chrono::milliseconds kFramePeriod{130};

}  // namespace qv

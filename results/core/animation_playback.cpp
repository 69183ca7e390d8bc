/*
 * Coordinates a worker thread that steps through animation frames with the main thread that draws
 * them. All three flags sit under one mutex. Each change that can end a wait is followed by a
 * notify made outside the lock. The worker's two waits return false as soon as a pause or stop is
 * requested.
 */
#include "animation_playback.h"

namespace qv {

void PlaybackControl::Start() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_pauseRequested = false;
  m_stopRequested = false;
  m_framePending = false;
}

void PlaybackControl::RequestPause() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pauseRequested = true;
  }
  m_wake.notify_all();
}

void PlaybackControl::RequestStop() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopRequested = true;
  }
  m_wake.notify_all();
}

bool PlaybackControl::StopRequested() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_stopRequested;
}

bool PlaybackControl::EndRequested() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_pauseRequested || m_stopRequested;
}

void PlaybackControl::FrameShown() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_framePending = false;
  }
  m_wake.notify_all();
}

void PlaybackControl::FramePosted() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_framePending = true;
}

bool PlaybackControl::WaitUntilShown() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_wake.wait(lock, [this] { return !m_framePending || m_pauseRequested || m_stopRequested; });
  return !(m_pauseRequested || m_stopRequested);
}

bool PlaybackControl::SleepUntil(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_wake.wait_until(lock, deadline, [this] { return m_pauseRequested || m_stopRequested; });
  return !(m_pauseRequested || m_stopRequested);
}

void play_frames(PlaybackControl& control, int first, int last,
                 std::chrono::milliseconds period, const std::function<void(int)>& show) {
  for (int frame = first; frame <= last; ++frame) {
    if (control.EndRequested()) return;
    // The deadline is taken before showing, so drawing time counts toward the period. With 130 ms
    // and a 50 ms draw, the sleep lasts about 80 ms.
    const auto due = std::chrono::steady_clock::now() + period;
    // The frame is marked pending before show posts it, so a FrameShown that arrives at once
    // cannot be overwritten and leave the wait blocked.
    control.FramePosted();
    show(frame);
    // A frame that took longer than the period to draw delays the next one
    // instead of queueing it behind.
    if (!control.WaitUntilShown()) return;
    // There is no sleep after the last frame.
    if (frame == last) return;
    if (!control.SleepUntil(due)) return;
  }
}

}  // namespace qv

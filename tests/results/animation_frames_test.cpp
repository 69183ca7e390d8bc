/*
 * Tests loading animation frames from the results store and pacing the worker that plays them. The
 * store tests reset or fill the engine with add_animation_frames, then check what
 * load_animation_frames returns: the frame count, the common scale zMax, and each frame's grid and
 * time. The pacing tests start a PlaybackControl and drive play_frames with a callback. That
 * callback must report FrameShown before the worker moves to the next frame. RequestPause or
 * RequestStop end playback after the current frame.
 */
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "animation_frames.h"
#include "animation_playback.h"
#include "run/engine_reset.h"
#include "store_filling.h"

using namespace qv;
using qv::test::add_animation_frames;

namespace {

using AnimationFramesTest = qv::test::StoreTest;

// Value of cell (x, y) in frame k. The +10 keeps every value positive over the small disks used
// here; for example, Plain(1, 0, -3) = 1 + 0 - 6 + 10 = 5.
float Plain(int k, int x, int y) { return static_cast<float>(k + x + 2 * y + 10); }

TEST_F(AnimationFramesTest, FramesCountedUpToTheFirstEmptyOneAndAtMost24) {
  struct Case {
    int framesInStore;
    int expectedCount;  // 0: nothing to play
  };
  // Fewer than four frames count as nothing to play, so 3 gives 0. Twenty-five frames are cut to
  // the limit of 24.
  for (const Case& c : {Case{0, 0}, Case{3, 0}, Case{4, 4}, Case{12, 12}, Case{25, 24}}) {
    // Each case starts from an empty engine so that frames from the previous case do not add to
    // this one.
    reset_engine();
    add_animation_frames(c.framesInStore, 2, Plain);
    const AnimationFrames frames = load_animation_frames();
    EXPECT_EQ(frames.Count(), c.expectedCount) << c.framesInStore << " frames in the store";
  }
}

TEST_F(AnimationFramesTest, AGapEndsTheFramesEvenWhenLaterOnesHoldCells) {
  add_animation_frames(6, 2, Plain);
  int x = 0, y = 0, col = 0, row = 0, frame = 8;
  float v = 3.0f;
  // Frame 8 gets a cell while frame 7 stays empty, so only frames 1 to 6 can be played.
  append_frame_cell(x, y, v, col, row, frame);
  EXPECT_EQ(animation_frame_count(), 6);
  EXPECT_EQ(load_animation_frames().Count(), 6);
}

TEST_F(AnimationFramesTest, GridsHoldEveryCellOnOneCommonScale) {
  // Frame 3 holds the largest value of all; every frame is scaled to it.
  add_animation_frames(5, 3, [](int k, int x, int y) {
    // Only cell (1, -2) of frame 3 is raised to 50, above every Plain value here, which is at most
    // 5 + 6 + 10 = 21.
    return k == 3 && x == 1 && y == -2 ? 50.0f : Plain(k, x, y);
  });
  const AnimationFrames frames = load_animation_frames();
  ASSERT_EQ(frames.Count(), 5);
  EXPECT_EQ(frames.zMax, 50.0f);
  for (int k = 1; k <= 5; ++k) {
    const AnimationFrame& frame = frames.Frame(k);
    EXPECT_EQ(frame.grid.radius, 3);
    EXPECT_FLOAT_EQ(frame.time, 0.5f * k);
    EXPECT_EQ(frame.grid.value(0, 0), 0.0f) << "corner outside the disk";
    // Grid indices are cell coordinates shifted by the radius, so cell (2, -1) sits at (5, 2). Its
    // value comes back as stored, not divided by zMax.
    EXPECT_EQ(frame.grid.value(2 + 3, -1 + 3), Plain(k, 2, -1));
  }
  EXPECT_EQ(frames.Frame(3).grid.value(1 + 3, -2 + 3), 50.0f);
}

TEST(ClampFrame, KeepsTheSliderOnAFrameThatExists) {
  struct Case {
    int k, count, expected;
  };
  // Values below 1 go to frame 1 and values above count go to count. A count of 0 still gives
  // frame 1.
  for (const Case& c : {Case{0, 6, 1}, Case{-3, 6, 1}, Case{1, 6, 1}, Case{6, 6, 6},
                        Case{57, 6, 6}, Case{5, 0, 1}}) {
    EXPECT_EQ(clamp_frame(c.k, c.count), c.expected) << c.k << " of " << c.count;
  }
}

// --- Pacing of the worker ------------------------------------------------------

using std::chrono::milliseconds;

TEST(PlayFrames, ShowsTheFramesInOrderAndStopsAtTheLast) {
  PlaybackControl control;
  control.Start();
  std::vector<int> shown;
  // The callback reports each frame as shown straight away, so a 1 ms period walks through 5 to 12
  // without waiting.
  play_frames(control, 5, 12, milliseconds(1), [&](int frame) {
    shown.push_back(frame);
    control.FrameShown();
  });
  EXPECT_EQ(shown, (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(PlayFrames, PauseAndStopEndAfterTheCurrentFrame) {
  for (bool stop : {false, true}) {
    PlaybackControl control;
    control.Start();
    std::vector<int> shown;
    play_frames(control, 1, 24, milliseconds(1), [&](int frame) {
      shown.push_back(frame);
      control.FrameShown();
      // Both requests come inside frame 3's callback after FrameShown, so frame 3 is shown and
      // frame 4 never starts.
      if (frame == 3) stop ? control.RequestStop() : control.RequestPause();
    });
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3})) << (stop ? "stop" : "pause");
  }
}

TEST(PlayFrames, ASlowFrameDelaysTheNextInsteadOfQueueingIt) {
  // The drawing (another thread) takes four periods per frame.
  PlaybackControl control;
  control.Start();
  int pending = 0;
  int mostPending = 0;
  std::vector<std::thread> drawings;
  std::mutex mutex;
  play_frames(control, 1, 4, milliseconds(5), [&](int) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      // mostPending keeps the highest number of drawings running at once. A value of 1 means no
      // frame started while an earlier drawing was still running.
      mostPending = std::max(mostPending, ++pending);
    }
    // Each drawing runs for 20 ms on its own thread and calls FrameShown only at its end, which
    // the worker has to wait for.
    drawings.emplace_back([&] {
      std::this_thread::sleep_for(milliseconds(20));
      {
        std::lock_guard<std::mutex> lock(mutex);
        --pending;
      }
      control.FrameShown();
    });
  });
  // The threads are joined before the checks, because each one captures locals by reference.
  for (std::thread& t : drawings) t.join();
  EXPECT_EQ(drawings.size(), 4u);
  EXPECT_EQ(mostPending, 1);
}

TEST(PlayFrames, AStopWakesAWorkerThatWaitsForItsFrame) {
  // The frame is never shown (the dialog is busy or gone): a stop from
  // another thread must still end the worker.
  PlaybackControl control;
  control.Start();
  std::vector<int> shown;
  std::thread worker([&] {
    // A 130 ms period and a callback that never calls FrameShown leave the worker waiting after
    // frame 1.
    play_frames(control, 1, 24, milliseconds(130), [&](int frame) { shown.push_back(frame); });
  });
  // The 20 ms delay lets the worker reach that wait before the stop arrives.
  std::this_thread::sleep_for(milliseconds(20));
  control.RequestStop();
  worker.join();
  EXPECT_EQ(shown, (std::vector<int>{1}));
}

TEST(PlayFrames, ARequestMadeBeforeTheFirstFrameShowsNothing) {
  PlaybackControl control;
  control.Start();
  control.RequestPause();
  int shown = 0;
  play_frames(control, 1, 24, milliseconds(1), [&](int) { ++shown; });
  EXPECT_EQ(shown, 0);
  // Starting again clears the pause requested before playback, so EndRequested reads false.
  control.Start();
  EXPECT_FALSE(control.EndRequested());
}

}  // namespace

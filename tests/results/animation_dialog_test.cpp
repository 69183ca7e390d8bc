/*
 * Tests of the calcium map animation dialog, opened through its menu command over frames placed in
 * the store with add_animation_frames. Play, pause, stop and the slider are driven as a user would
 * drive them. Each test then checks two things: the frames the worker asked for, recorded from
 * EVT_ANIMATION_TICK events into ticks, and the frame the panel last drew. The later tests end a
 * running play by reset, by destroying the dialog and by closing the main window, and check that
 * no tick arrives afterwards.
 */
#include <vector>

#include <wx/slider.h>

#include "animation.h"
#include "animation_panel.h"
#include "animation_thread.h"
#include "dialog_fixture.h"
#include "plot_device.h"
#include "result_windows_fixture.h"
#include "run/engine_reset.h"

using namespace qv;
using qv::test::add_animation_frames;
using qv::test::PumpPending;
using qv::test::PumpUntil;
using qv::test::SendCommand;

namespace {

float Plain(int k, int x, int y) { return static_cast<float>(k + x + y + 10); }

class AnimationTest : public qv::test::ResultWindowsTest {
 protected:
  void SetUp() override {
    ResultWindowsTest::SetUp();
    // An empty string means the plot driver folder was accepted; otherwise the assertion shows the
    // returned message.
    ASSERT_EQ("", UsePlotDriverFolder(QV_PLOT_DRIVER_DIR));
    BuildFrame();
  }

  // Output Data > Calcium Map Animation; records the frames the worker asks
  // for. Returns once the panel has been painted (the first paint loads the
  // frames).
  Animation* Open() {
    // Checked before the command, so the handlers are bound only when the dialog is first built;
    // binding on every Open would record each tick more than once.
    const bool created = frame->GetAnimationDialog() == nullptr;
    SendCommand(frame, ID_MENU_ANIMATION);
    auto* dialog = static_cast<Animation*>(frame->GetAnimationDialog());
    if (created) {
      // Skip lets the dialog's own tick handling still run after the frame has been recorded.
      dialog->Bind(EVT_ANIMATION_TICK, [this](wxThreadEvent& event) {
        ticks.push_back(event.GetInt());
        if (onTick) onTick(event.GetInt());
        event.Skip();
      });
      dialog->GetPanel()->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        ++paints;
        event.Skip();
      });
    }
    const int paintsBefore = paints;
    // Counting from paintsBefore means a reopened, previously hidden dialog must also paint again
    // before Open returns.
    EXPECT_TRUE(PumpUntil([&] { return paints > paintsBefore; }));
    PumpPending();
    return dialog;
  }

  static bool PlayEnds(Animation* dialog) {
    return PumpUntil([dialog] { return !dialog->IsPlaying(); });
  }

  static void MoveSlider(Animation* dialog, int value) {
    dialog->GetSlider()->SetValue(value);
    // SetValue sends no event, so the thumb-release event a user's drag would end with is sent by
    // hand; Update then forces the repaint that DrawnFrame reports.
    wxScrollEvent event(wxEVT_SCROLL_THUMBRELEASE, ID_ANIMATION_SLIDER, value);
    event.SetEventObject(dialog->GetSlider());
    dialog->GetSlider()->ProcessWindowEvent(event);
    dialog->GetPanel()->Update();
  }

  std::vector<int> ticks;
  std::function<void(int)> onTick;
  int paints = 0;
};

std::vector<int> Range(int first, int last) {
  std::vector<int> frames;
  for (int k = first; k <= last; ++k) frames.push_back(k);
  return frames;
}

TEST_F(AnimationTest, CommandCreatesTheDialogOnceAndShowsIt) {
  Animation* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetTitle(), "Calcium Map Animation");
  EXPECT_EQ(dialog->GetId(), ID_MAIN_FRAME);
  EXPECT_EQ(dialog->GetPanel()->GetSize(), wxSize(300, 300));
  EXPECT_EQ(dialog->GetSlider()->GetValue(), 1);
  dialog->Hide();
  EXPECT_EQ(Open(), dialog);
  EXPECT_TRUE(dialog->IsShown());
}

TEST_F(AnimationTest, PlayRunsThroughTheFramesInOrderAndStopsAtTheEnd) {
  add_animation_frames(6, 2, Plain);
  struct Case {
    int sliderBefore;
    std::vector<int> expected;
  };
  Animation* dialog = Open();
  // Playing from frame 1 gives 1 to 6, from frame 4 gives 4 to 6, and from the last frame, 6, it
  // starts over at 1.
  for (const Case& c : {Case{1, Range(1, 6)}, Case{4, Range(4, 6)}, Case{6, Range(1, 6)}}) {
    MoveSlider(dialog, c.sliderBefore);
    ticks.clear();
    Click(dialog, ">");
    EXPECT_TRUE(dialog->IsPlaying());
    ASSERT_TRUE(PlayEnds(dialog));
    EXPECT_EQ(ticks, c.expected) << "from frame " << c.sliderBefore;
    EXPECT_EQ(dialog->GetSlider()->GetValue(), 6);
    EXPECT_EQ(dialog->DrawnFrame(), 6);
  }
}

TEST_F(AnimationTest, PauseKeepsTheFrameAndPlayGoesOnFromIt) {
  add_animation_frames(8, 2, Plain);
  Animation* dialog = Open();
  onTick = [dialog](int frame) {
    // Pause is clicked from inside the tick handler, while the worker is already asking for frame
    // 3.
    if (frame == 3) Click(dialog, "| |");
  };
  Click(dialog, ">");
  ASSERT_TRUE(PlayEnds(dialog));
  EXPECT_EQ(ticks, Range(1, 3));
  // The tick that asked for frame 3 came after the pause: frame 2 stays.
  EXPECT_EQ(dialog->GetSlider()->GetValue(), 2);
  EXPECT_EQ(dialog->DrawnFrame(), 2);

  onTick = nullptr;
  ticks.clear();
  Click(dialog, ">");
  ASSERT_TRUE(PlayEnds(dialog));
  // Play resumes from the kept frame 2, not from frame 3, which was asked for but never shown.
  EXPECT_EQ(ticks, Range(2, 8));
}

TEST_F(AnimationTest, StopReturnsToTheFirstFrame) {
  add_animation_frames(8, 2, Plain);
  Animation* dialog = Open();
  onTick = [dialog](int frame) {
    // Stop during frame 5: ticks 1 to 5 are recorded, then slider and drawing go back to frame 1.
    if (frame == 5) Click(dialog, "#");
  };
  Click(dialog, ">");
  ASSERT_TRUE(PlayEnds(dialog));
  EXPECT_EQ(ticks, Range(1, 5));
  EXPECT_EQ(dialog->GetSlider()->GetValue(), 1);
  EXPECT_EQ(dialog->DrawnFrame(), 1);
}

TEST_F(AnimationTest, TheSliderShowsTheChosenFrameWithinTheFramesThatExist) {
  add_animation_frames(5, 2, Plain);
  Animation* dialog = Open();
  EXPECT_EQ(dialog->DrawnFrame(), 1);
  EXPECT_EQ(dialog->GetSlider()->GetMin(), 1);
  EXPECT_EQ(dialog->GetSlider()->GetMax(), 5);
  MoveSlider(dialog, 4);
  EXPECT_EQ(dialog->DrawnFrame(), 4);
  MoveSlider(dialog, 57);  // past the end: the toolkit or the drawing clamps it
  EXPECT_EQ(dialog->DrawnFrame(), 5);
}

TEST_F(AnimationTest, TooFewFramesShowNothingAndPlayNothing) {
  // Both an empty store and three frames count as too few: play does not start, no tick is posted,
  // and DrawnFrame stays 0.
  for (int framesInStore : {0, 3}) {
    reset_engine();
    add_animation_frames(framesInStore, 2, Plain);
    // reset_engine replaced the store, so the dialog is told to reload before it is opened.
    frame->ResetAnimation();
    Animation* dialog = Open();
    ticks.clear();
    Click(dialog, ">");
    EXPECT_FALSE(dialog->IsPlaying()) << framesInStore;
    PumpPending();
    EXPECT_TRUE(ticks.empty());
    EXPECT_EQ(dialog->DrawnFrame(), 0);
  }
}

TEST_F(AnimationTest, ResetWhilePlayingEndsTheWorkerAndReloadsLater) {
  add_animation_frames(24, 2, Plain);
  // Both paths must stop the worker, hide the dialog and put the slider back to frame 1.
  const std::vector<std::pair<const char*, std::function<void()>>> resets = {
      {"Close Dialogs", [this] { SendCommand(frame, ID_MENU_CLOSE_DIALOGS); }},
      {"New or Open", [this] { frame->ResetAnimation(); }},
  };
  for (const auto& [name, reset] : resets) {
    Animation* dialog = Open();
    ticks.clear();
    Click(dialog, ">");
    // Two ticks show that the worker is running before the reset arrives.
    ASSERT_TRUE(PumpUntil([this] { return ticks.size() >= 2; })) << name;
    reset();
    EXPECT_FALSE(dialog->IsPlaying()) << name;
    EXPECT_FALSE(dialog->IsShown()) << name;
    EXPECT_EQ(dialog->GetSlider()->GetValue(), 1) << name;
    ticks.clear();
    // The sleep and pump give any tick still in flight time to be delivered and recorded.
    wxMilliSleep(300);
    PumpPending();
    EXPECT_TRUE(ticks.empty()) << "a tick was posted after " << name;
  }

  // The store changed meanwhile: showing the dialog again loads the new frames.
  reset_engine();
  add_animation_frames(4, 2, Plain);
  Animation* dialog = Open();
  // A maximum of 4, not 24, shows that the frames were loaded again from the new store.
  EXPECT_EQ(dialog->GetSlider()->GetMax(), 4);
  ticks.clear();
  Click(dialog, ">");
  ASSERT_TRUE(PlayEnds(dialog));
  EXPECT_EQ(ticks, Range(1, 4));
}

TEST_F(AnimationTest, DestroyingWhilePlayingEndsTheWorkerFirst) {
  add_animation_frames(24, 2, Plain);
  Animation* dialog = Open();
  Click(dialog, ">");
  ASSERT_TRUE(PumpUntil([this] { return ticks.size() >= 2; }));
  frame->DestroyAnimation();  // as the start of a run does
  EXPECT_EQ(frame->GetAnimationDialog(), nullptr);
  const std::size_t seen = ticks.size();
  wxMilliSleep(300);
  // The condition is never true, so this simply pumps events for the whole 300 ms.
  PumpUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(ticks.size(), seen);

  // The next command builds a fresh dialog for the store as it is now.
  EXPECT_NE(Open(), nullptr);
}

TEST_F(AnimationTest, ClosingTheMainWindowWhilePlayingDoesNotHang) {
  add_animation_frames(24, 2, Plain);
  Animation* dialog = Open();
  Click(dialog, ">");
  ASSERT_TRUE(PumpUntil([this] { return ticks.size() >= 2; }));
  // The test passes once every top-level window, the dialog included, is gone; a worker left
  // waiting on the dialog would keep the loop from ending.
  frame->Destroy();
  EXPECT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }));
}

}  // namespace

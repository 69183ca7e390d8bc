// The animation frames of the last run, copied out of the results store
// once: one grid per frame, all on one side and one common z scale. Plain
// data and functions: no window, no plotting library.
#pragma once

#include <string>
#include <vector>

namespace qv {

// The animation shows at most this many frames (the store holds one more,
// which is never shown) and needs at least kMinAnimationFrames of them.
constexpr int kMaxAnimationFrames = 24;
constexpr int kMinAnimationFrames = 4;

// Frames 1, 2, ... that hold cells, counting stops at the first empty frame
// and at kMaxAnimationFrames.
int animation_frame_count();

// One frame on a square grid of side 2 * radius + 1: value(i, j) is the
// cell at x = i - radius, y = j - radius, 0 where the frame has no cell.
struct FrameGrid {
  std::vector<float> values;
  float time = 0.0f;  // ms
};

struct AnimationFrames {
  int radius = 0;
  float zMax = 0.0f;  // the largest value of every frame, at least 0
  std::vector<FrameGrid> frames;  // frame k at index k - 1

  int Count() const { return static_cast<int>(frames.size()); }
  int Side() const { return 2 * radius + 1; }
  bool Empty() const { return frames.empty(); }
  // The frame a slider position stands for, kept within 1 .. Count().
  // Count() must be at least 1.
  const FrameGrid& Frame(int k) const;
};

// The frames of the store, on the membrane layer's radius as the parameter
// layer gives it now; cells outside that square are dropped. Empty when the
// store holds fewer than kMinAnimationFrames frames.
AnimationFrames load_animation_frames();

// Slider position k kept within the frames 1 .. count (1 when there are none).
int clamp_frame(int k, int count);

// "#frCalcium map at 2.500ms" for a frame taken at 2.5 ms.
std::string frame_title(float timeMs);

}  // namespace qv

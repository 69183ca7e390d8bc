// The animation frames of the last run, copied out of the results store
// once, each on the grid of a calcium map, all on one common z scale. Plain
// data and functions: no window, no plotting library.
#pragma once

#include <vector>

#include "plot_data.h"

namespace qv {

// The animation shows at most this many frames (the store holds one more,
// which is never shown) and needs at least kMinAnimationFrames of them.
constexpr int kMaxAnimationFrames = 24;
constexpr int kMinAnimationFrames = 4;

// Frames 1, 2, ... that hold cells, counting stops at the first empty frame
// and at kMaxAnimationFrames.
int animation_frame_count();

struct AnimationFrame {
  MapGrid grid;
  float time = 0.0f;  // ms
};

struct AnimationFrames {
  float zMax = 0.0f;  // the largest value of every frame, at least 0
  std::vector<AnimationFrame> frames;  // frame k at index k - 1

  int Count() const { return static_cast<int>(frames.size()); }
  bool Empty() const { return frames.empty(); }
  // The frame a slider position stands for, kept within 1 .. Count().
  // Count() must be at least 1.
  const AnimationFrame& Frame(int k) const;
};

// The frames of the store; empty when it holds fewer than
// kMinAnimationFrames frames. Each grid is sized by the frame's own cells,
// as a user calcium map is, so a geometry changed after the run cannot make
// it too small.
AnimationFrames load_animation_frames();

// Slider position k kept within the frames 1 .. count (1 when there are none).
int clamp_frame(int k, int count);

}  // namespace qv

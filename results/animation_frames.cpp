/*
 * Copies the run's animation frames out of the results store into square grids centred on the
 * origin, and keeps the largest value seen as a shared z scale.
 */
#include "animation_frames.h"

#include <algorithm>
#include <cstdio>

#include "parameter_layer.h"
#include "results_store.h"

namespace qv {

int animation_frame_count() {
  int count = 0;
  while (count < kMaxAnimationFrames && frame_length(count + 1) >= 1) ++count;
  return count;
}

const FrameGrid& AnimationFrames::Frame(int k) const {
  return frames[clamp_frame(k, Count()) - 1];
}

namespace {

FrameGrid LoadFrame(int k, int radius, float& zMax) {
  const int side = 2 * radius + 1;
  FrameGrid frame;
  frame.values.assign(static_cast<size_t>(side) * side, 0.0f);
  frame.time = get_frame_time(k - 1);

  const int n = frame_length(k);
  std::vector<int> x(n), y(n);
  std::vector<float> value(n);
  copy_frame(x.data(), y.data(), value.data(), k);
  for (int c = 0; c < n; ++c) {
    const int i = x[c] + radius;
    const int j = y[c] + radius;
    // Cells outside the square are dropped. With radius 2 the side is 5, so x = 3 gives i = 5 and
    // is skipped.
    if (i < 0 || i >= side || j < 0 || j >= side) continue;
    frame.values[static_cast<size_t>(i) * side + j] = value[c];  // the last cell wins
  }
  // zMax is shared across every frame and starts at 0, so it ends as the largest value of all
  // frames and never below 0.
  for (float v : frame.values) zMax = std::max(zMax, v);
  return frame;
}

}  // namespace

AnimationFrames load_animation_frames() {
  AnimationFrames result;
  const int count = animation_frame_count();
  if (count < kMinAnimationFrames) return result;
  // The radius is half the map diameter, cut to an integer. A diameter of 9 gives radius 4 and a
  // side of 9.
  result.radius = std::max(get_map_diameter() / 2, 0);
  result.frames.reserve(count);
  for (int k = 1; k <= count; ++k) {
    result.frames.push_back(LoadFrame(k, result.radius, result.zMax));
  }
  return result;
}

int clamp_frame(int k, int count) { return std::clamp(k, 1, std::max(count, 1)); }

std::string frame_title(float timeMs) {
  char time[48];
  std::snprintf(time, sizeof time, "%.3f", timeMs);
  return std::string("#frCalcium map at ") + time + "ms";
}

}  // namespace qv

/*
 * Copies the run's animation frames out of the results store. Each frame is built into its own
 * MapGrid from its cells, and the largest grid value is tracked as a common z scale.
 */
#include "animation_frames.h"

#include <algorithm>

#include "parameter_layer.h"
#include "run/results_store.h"

namespace qv {

int animation_frame_count() {
  int count = 0;
  while (count < kMaxAnimationFrames && frame_length(count + 1) >= 1) ++count;
  return count;
}

const AnimationFrame& AnimationFrames::Frame(int k) const {
  return frames[clamp_frame(k, Count()) - 1];
}

namespace {

AnimationFrame LoadFrame(int k) {
  const int n = frame_length(k);
  std::vector<int> x(n), y(n);
  std::vector<float> value(n);
  copy_frame(x.data(), y.data(), value.data(), k);
  // Frames are numbered from 1 in the store, but their times are looked up from index 0.
  return {BuildMapGrid(x.data(), y.data(), value.data(), n), get_frame_time(k - 1)};
}

}  // namespace

AnimationFrames load_animation_frames() {
  AnimationFrames result;
  const int count = animation_frame_count();
  if (count < kMinAnimationFrames) return result;
  result.frames.reserve(count);
  for (int k = 1; k <= count; ++k) {
    result.frames.push_back(LoadFrame(k));
    result.zMax = std::max(result.zMax, result.frames.back().grid.Maximum());
  }
  return result;
}

int clamp_frame(int k, int count) { return std::clamp(k, 1, std::max(count, 1)); }

}  // namespace qv

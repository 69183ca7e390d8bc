// Animation frames put into the results store as a run leaves them: every
// cell of a membrane disk, rows in ascending y, for the animation's tests.
#pragma once

#include <functional>

#include "engine_data.h"
#include "results_store.h"

namespace qv::test {

// Frames 1 .. count of a disk of `radius` cells; frame k is taken at
// k * 0.5 ms and cell (x, y) holds value(k, x, y).
inline void add_animation_frames(int count, int radius,
                                 const std::function<float(int, int, int)>& value) {
  engine().layer_radius[1] = radius;
  for (int k = 1; k <= count; ++k) {
    engine().frame_time(k) = 0.5f * k;
    for (int y = -radius; y <= radius; ++y) {
      for (int x = -radius; x <= radius; ++x) {
        if (x * x + y * y > radius * radius) continue;
        float v = value(k, x, y);
        int col = 0, row = 0, frame = k;
        int cx = x, cy = y;
        append_frame_cell(cx, cy, v, col, row, frame);
      }
    }
  }
}

}  // namespace qv::test

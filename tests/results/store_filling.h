// Filling the results store by hand, as a run would leave it, for the result
// windows' tests.
#pragma once

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "core/engine_data.h"
#include "parameter_layer.h"
#include "run/engine_reset.h"
#include "run/results_store.h"
#include "run_map_times.h"

namespace qv::test {

struct Point {
  float time;
  float value;
};

struct Cell {
  int x;
  int y;
  float value;
};

// Appends to the slice series of result code 1..45.
inline void add_series(int code, const std::vector<Point>& points) {
  using Appender = void (*)(float&, float&, int&);
  static const Appender kAppenders[] = {append_ca_slice, append_b1_free_slice,
                                        append_b1_bound_slice, append_b2_free_slice,
                                        append_b2_bound_slice};
  int slice = (code - 1) % kMaxSlices + 1;
  for (Point p : points) kAppenders[(code - 1) / kMaxSlices](p.time, p.value, slice);
}

// Appends to user map 1..25.
inline void add_map(int map, const std::vector<Cell>& cells) {
  for (Cell c : cells) {
    int col = 0;
    int row = 0;
    append_map_cell(c.x, c.y, c.value, col, row, map);
  }
}

// Animation frames 1 .. count of a membrane disk of `radius` cells, as a run
// leaves them (rows in ascending y); frame k is taken at k * 0.5 ms and
// cell (x, y) holds value(k, x, y).
inline void add_animation_frames(int count, int radius,
                                 const std::function<float(int, int, int)>& value) {
  engine().layer_radius[1] = radius;
  for (int k = 1; k <= count; ++k) {
    engine().frame_time(k) = 0.5f * k;
    for (int y = -radius; y <= radius; ++y) {
      for (int x = -radius; x <= radius; ++x) {
        if (x * x + y * y > radius * radius) continue;
        float v = value(k, x, y);
        int cx = x, cy = y, col = 0, row = 0, frame = k;
        append_frame_cell(cx, cy, v, col, row, frame);
      }
    }
  }
}

// Appends (time, count) points to the per-step and the accumulated series.
inline void add_secretion(const std::vector<Point>& points) {
  int total = 0;
  for (Point p : points) {
    int count = static_cast<int>(p.value);
    total += count;
    append_secretion(p.time, count);
    append_secretion_total(p.time, total);
  }
}

// Depths of slice k in nm, as a run leaves them.
inline void set_slice_depths(int k, float top, float bottom) {
  engine().slice_top_nm(k) = top;
  engine().slice_bottom_nm(k) = bottom;
}

// Map times pushed as a run pushes them, and kept as the run's.
inline void start_run_with_map_times(std::vector<float> times) {
  set_outputs(1, 9, static_cast<int>(times.size()), times.data());
  remember_run_map_times();
}

// A reset engine and an empty store around every test.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_engine(); }
  void TearDown() override { reset_engine(); }
};

}  // namespace qv::test

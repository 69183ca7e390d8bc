// In-memory store of every result of the last run: 45 slice series, 25 user
// calcium maps, 25 animation frames and 2 secretion series. The time loop
// appends; the result windows read through the functions below once the run
// has ended. Record positions count from 0.
#pragma once

namespace qv {

struct SeriesPoint {
  float time;   // ms
  float value;  // microMol
};

struct MapCell {
  int x;
  int y;
  float value;  // microMol
  int col;
  int row;
};

struct SecretionPoint {
  float time;  // ms
  int count;
};

// Series indices: 0-44 slice series, 45-69 user maps, 70-71 secretion.
constexpr int kSliceSeriesCount = 45;
constexpr int kFirstMapSeries = 45;
constexpr int kSecretionSeries = 70;
constexpr int kSecretionTotalSeries = 71;

// Appenders (time loop only). Out-of-range slice/map/frame numbers append
// nothing; a failed allocation drops the record.
void append_ca_slice(float& time, float& value, int& slice);
void append_b1_free_slice(float& time, float& value, int& slice);
void append_b1_bound_slice(float& time, float& value, int& slice);
void append_b2_free_slice(float& time, float& value, int& slice);
void append_b2_bound_slice(float& time, float& value, int& slice);
void append_map_cell(int& x, int& y, float& value, int& col, int& row, int& map);
void append_frame_cell(int& x, int& y, float& value, int& col, int& row, int& frame);
void append_secretion(float& time, int& count);
void append_secretion_total(float& time, int& count);

// n-th record readers: 1 and the record's fields, or -1 and zeros when the
// list has no record n. n <= 0 gives the first record.
int get_ca_slice_point(float& time, float& value, int n, int slice);
int get_b1_free_point(float& time, float& value, int n, int slice);
int get_b1_bound_point(float& time, float& value, int n, int slice);
int get_b2_free_point(float& time, float& value, int n, int slice);
int get_b2_bound_point(float& time, float& value, int n, int slice);
int get_map_cell(int& x, int& y, float& value, int n, int map);
int get_secretion_point(float& time, int& count, int n);
int get_secretion_total_point(float& time, int& count, int n);

// Lengths; 0 for a number out of range.
int series_length(int series_index);
int frame_length(int frame);

// Bulk copies into caller arrays sized by the length readers.
void copy_slice_series(float* time, float* value, int series_index);
void copy_map(int* x, int* y, float* value, int series_index);
void copy_frame(int* x, int* y, float* value, int frame);
void copy_secretion(float* time, float* count);
void copy_secretion_total(float* time, float* count);

// Extents; strict comparisons, so ties keep the value already held.
void slice_series_extents(float& max_time, float& max_value, float& min_time,
                          float& min_value, int series_index);
void map_extents(int& max_x, int& max_y, float& max_value, int& min_x, int& min_y,
                 float& min_value, int series_index);
void secretion_extents(float& max_time, int& max_count, float& min_time, int& min_count);
void secretion_total_extents(float& max_time, int& max_count, float& min_time,
                             int& min_count);

// 1 when some record has a count other than 0.
int any_secretion();
int any_secretion_total();

// Empties every list.
void free_results();

}  // namespace qv

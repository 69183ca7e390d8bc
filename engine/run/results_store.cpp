/*
 * Keeps every result list of a run in one process-wide store and gives the time loop appenders and
 * the result windows readers over it. Slice, map and frame numbers from callers are mapped to
 * slots of fixed arrays, and any number out of range gives a null list that appenders ignore and
 * readers report as absent. Readers return 1 with the record or -1 with zeros, and bulk copies
 * assume the caller sized its arrays from series_length or frame_length. free_results releases all
 * memory between runs.
 */
#include "run/results_store.h"

#include <array>
#include <new>
#include <vector>

#include "core/engine_data.h"

namespace qv {

namespace {

// The slice series are laid out quantity by quantity, five quantities of kMaxSlices slices each,
// filling the 45 slots.
struct Store {
  std::array<std::vector<SeriesPoint>, kSliceSeriesCount> slices;  // SeriesIndex 0..44
  std::array<std::vector<MapCell>, kMaxMaps> maps;                 // map 1..25
  std::array<std::vector<MapCell>, kMaxFrames> frames;             // frame 1..25
  std::vector<SecretionPoint> secretion;
  std::vector<SecretionPoint> secretion_total;
};

// Built on first use and kept for the life of the process; every accessor goes through here.
Store& store() {
  static Store s;
  return s;
}

// Slice quantity q (0 = calcium, 1..4 the buffer states) of slice 1..9.
std::vector<SeriesPoint>* slice_list(int quantity, int slice) {
  if (slice < 1 || slice > kMaxSlices) return nullptr;
  // Example, with the nine slices the comment gives: quantity 2, slice 3 lands at 2*9+3-1 = 20.
  // The quantity is not range-checked here; callers pass only 0..4.
  return &store().slices[static_cast<size_t>(quantity * kMaxSlices + slice - 1)];
}

// Takes the flat series index directly, as the bulk copies and extents use it.
std::vector<SeriesPoint>* slice_list_by_index(int series_index) {
  if (series_index < 0 || series_index >= kSliceSeriesCount) return nullptr;
  return &store().slices[static_cast<size_t>(series_index)];
}

std::vector<MapCell>* map_list(int map) {
  if (map < 1 || map > kMaxMaps) return nullptr;
  return &store().maps[static_cast<size_t>(map - 1)];
}

std::vector<MapCell>* frame_list(int frame) {
  if (frame < 1 || frame > kMaxFrames) return nullptr;
  return &store().frames[static_cast<size_t>(frame - 1)];
}

// A null list from an out-of-range number makes the append a no-op.
template <typename Record>
void append(std::vector<Record>* list, const Record& record) {
  if (list == nullptr) return;
  try {
    // push_back leaves the vector unchanged when it throws, so a dropped record does not corrupt
    // the list.
    list->push_back(record);
  } catch (const std::bad_alloc&) {
    // The record is dropped; the list stays as it was.
  }
}

// Position of record n, or nullptr when the list ends first.
template <typename Record>
const Record* nth(const std::vector<Record>* list, int n) {
  if (list == nullptr || list->empty()) return nullptr;
  // Positions count from 0, and any n of 0 or below is read as the first record.
  const size_t index = n <= 0 ? 0 : static_cast<size_t>(n);
  return index < list->size() ? &(*list)[index] : nullptr;
}

int read_point(const std::vector<SeriesPoint>* list, int n, float& time, float& value) {
  const SeriesPoint* p = nth(list, n);
  time = p ? p->time : 0.0f;
  value = p ? p->value : 0.0f;
  // The outputs are always written, with zeros when the record is absent.
  return p ? 1 : -1;
}

int read_secretion(const std::vector<SecretionPoint>& list, int n, float& time, int& count) {
  const SecretionPoint* p = nth(&list, n);
  time = p ? p->time : 0.0f;
  count = p ? p->count : 0;
  return p ? 1 : -1;
}

// Copies the whole list; the three arrays must hold at least list->size() entries.
void copy_cells(const std::vector<MapCell>* list, int* x, int* y, float* value) {
  if (list == nullptr) return;
  for (size_t i = 0; i < list->size(); ++i) {
    x[i] = (*list)[i].x;
    y[i] = (*list)[i].y;
    value[i] = (*list)[i].value;
  }
}

void copy_secretion_list(const std::vector<SecretionPoint>& list, float* time, float* count) {
  for (size_t i = 0; i < list.size(); ++i) {
    time[i] = list[i].time;
    // Counts are handed out as floats so the caller can plot them on the same axes as times.
    count[i] = static_cast<float>(list[i].count);
  }
}

// Maxima start at 0 and minima at the first record.
void secretion_list_extents(const std::vector<SecretionPoint>& list, float& max_time,
                            int& max_count, float& min_time, int& min_count) {
  // On an empty list the outputs keep whatever the caller put in them. Because the maxima start at
  // 0, a list whose times or counts are all negative still reports a maximum of 0.
  if (list.empty()) return;
  max_time = 0.0f;
  max_count = 0;
  min_time = list.front().time;
  min_count = list.front().count;
  for (const SecretionPoint& p : list) {
    if (p.time > max_time) max_time = p.time;
    if (p.count > max_count) max_count = p.count;
    if (p.time < min_time) min_time = p.time;
    if (p.count < min_count) min_count = p.count;
  }
}

// Scans until the first nonzero count, so a list of only zero counts gives 0, the same as an empty
// list.
int any_nonzero(const std::vector<SecretionPoint>& list) {
  for (const SecretionPoint& p : list) {
    if (p.count != 0) return 1;
  }
  return 0;
}

}  // namespace

// Each appender fixes the quantity: 0 calcium, 1 and 2 buffer 1 free and bound, 3 and 4 buffer 2
// free and bound.
void append_ca_slice(float& time, float& value, int& slice) {
  append(slice_list(0, slice), SeriesPoint{time, value});
}
void append_b1_free_slice(float& time, float& value, int& slice) {
  append(slice_list(1, slice), SeriesPoint{time, value});
}
void append_b1_bound_slice(float& time, float& value, int& slice) {
  append(slice_list(2, slice), SeriesPoint{time, value});
}
void append_b2_free_slice(float& time, float& value, int& slice) {
  append(slice_list(3, slice), SeriesPoint{time, value});
}
void append_b2_bound_slice(float& time, float& value, int& slice) {
  append(slice_list(4, slice), SeriesPoint{time, value});
}
void append_map_cell(int& x, int& y, float& value, int& col, int& row, int& map) {
  append(map_list(map), MapCell{x, y, value, col, row});
}
void append_frame_cell(int& x, int& y, float& value, int& col, int& row, int& frame) {
  append(frame_list(frame), MapCell{x, y, value, col, row});
}
void append_secretion(float& time, int& count) {
  append(&store().secretion, SecretionPoint{time, count});
}
void append_secretion_total(float& time, int& count) {
  append(&store().secretion_total, SecretionPoint{time, count});
}

int get_ca_slice_point(float& time, float& value, int n, int slice) {
  return read_point(slice_list(0, slice), n, time, value);
}
int get_b1_free_point(float& time, float& value, int n, int slice) {
  return read_point(slice_list(1, slice), n, time, value);
}
int get_b1_bound_point(float& time, float& value, int n, int slice) {
  return read_point(slice_list(2, slice), n, time, value);
}
int get_b2_free_point(float& time, float& value, int n, int slice) {
  return read_point(slice_list(3, slice), n, time, value);
}
int get_b2_bound_point(float& time, float& value, int n, int slice) {
  return read_point(slice_list(4, slice), n, time, value);
}
// Same contract as read_point: 1 with the cell, or -1 with zeros when map is out of range or has
// no record n.
int get_map_cell(int& x, int& y, float& value, int n, int map) {
  const MapCell* c = nth(map_list(map), n);
  x = c ? c->x : 0;
  y = c ? c->y : 0;
  value = c ? c->value : 0.0f;
  return c ? 1 : -1;
}
int get_secretion_point(float& time, int& count, int n) {
  return read_secretion(store().secretion, n, time, count);
}
int get_secretion_total_point(float& time, int& count, int n) {
  return read_secretion(store().secretion_total, n, time, count);
}

// The index ranges are tested in ascending order: below 45 a slice series, 45..69 a user map (45
// is map 1), 70 and 71 the secretion series, anything else 0.
int series_length(int series_index) {
  if (series_index < 0) return 0;
  if (series_index < kSliceSeriesCount) return static_cast<int>(store().slices[series_index].size());
  if (series_index < kSecretionSeries) {
    // This branch is reached only for indices 45..69, which map to maps 1..25.
    return static_cast<int>(map_list(series_index - kFirstMapSeries + 1)->size());
  }
  if (series_index == kSecretionSeries) return static_cast<int>(store().secretion.size());
  if (series_index == kSecretionTotalSeries) {
    return static_cast<int>(store().secretion_total.size());
  }
  return 0;
}

int frame_length(int frame) {
  const std::vector<MapCell>* list = frame_list(frame);
  return list ? static_cast<int>(list->size()) : 0;
}

// Like copy_cells, writes as many entries as the series holds, into arrays sized from
// series_length.
void copy_slice_series(float* time, float* value, int series_index) {
  const std::vector<SeriesPoint>* list = slice_list_by_index(series_index);
  if (list == nullptr) return;
  for (size_t i = 0; i < list->size(); ++i) {
    time[i] = (*list)[i].time;
    value[i] = (*list)[i].value;
  }
}

// The series index is turned into a map number; 45 is map 1.
void copy_map(int* x, int* y, float* value, int series_index) {
  copy_cells(map_list(series_index - kFirstMapSeries + 1), x, y, value);
}

void copy_frame(int* x, int* y, float* value, int frame) {
  copy_cells(frame_list(frame), x, y, value);
}

void copy_secretion(float* time, float* count) {
  copy_secretion_list(store().secretion, time, count);
}

void copy_secretion_total(float* time, float* count) {
  copy_secretion_list(store().secretion_total, time, count);
}

void slice_series_extents(float& max_time, float& max_value, float& min_time,
                          float& min_value, int series_index) {
  const std::vector<SeriesPoint>* list = slice_list_by_index(series_index);
  if (list == nullptr || list->empty()) return;
  // Same as the secretion extents: maxima start at 0 and minima at the first record, and an empty
  // or out-of-range series leaves the outputs untouched.
  max_time = 0.0f;
  max_value = 0.0f;
  min_time = list->front().time;
  min_value = list->front().value;
  for (const SeriesPoint& p : *list) {
    if (p.time > max_time) max_time = p.time;
    if (p.value > max_value) max_value = p.value;
    if (p.time < min_time) min_time = p.time;
    if (p.value < min_value) min_value = p.value;
  }
}

void map_extents(int& max_x, int& max_y, float& max_value, int& min_x, int& min_y,
                 float& min_value, int series_index) {
  const std::vector<MapCell>* list = map_list(series_index - kFirstMapSeries + 1);
  if (list == nullptr || list->empty()) return;
  // Unlike the series extents, maxima and minima both start at the first cell, so negative
  // coordinates give a true maximum.
  const MapCell& head = list->front();
  max_x = min_x = head.x;
  max_y = min_y = head.y;
  max_value = min_value = head.value;
  for (const MapCell& c : *list) {
    if (c.x > max_x) max_x = c.x;
    if (c.y > max_y) max_y = c.y;
    if (c.value > max_value) max_value = c.value;
    if (c.x < min_x) min_x = c.x;
    if (c.y < min_y) min_y = c.y;
    if (c.value < min_value) min_value = c.value;
  }
}

void secretion_extents(float& max_time, int& max_count, float& min_time, int& min_count) {
  secretion_list_extents(store().secretion, max_time, max_count, min_time, min_count);
}

void secretion_total_extents(float& max_time, int& max_count, float& min_time,
                             int& min_count) {
  secretion_list_extents(store().secretion_total, max_time, max_count, min_time, min_count);
}

int any_secretion() { return any_nonzero(store().secretion); }
int any_secretion_total() { return any_nonzero(store().secretion_total); }

// Safe to call at any time; afterwards every length is 0 and every reader returns -1 until the
// next run appends again.
void free_results() {
  Store& s = store();
  // Swap with empty vectors so the memory is returned, not just cleared.
  for (auto& list : s.slices) std::vector<SeriesPoint>().swap(list);
  for (auto& list : s.maps) std::vector<MapCell>().swap(list);
  for (auto& list : s.frames) std::vector<MapCell>().swap(list);
  std::vector<SecretionPoint>().swap(s.secretion);
  std::vector<SecretionPoint>().swap(s.secretion_total);
}

}  // namespace qv

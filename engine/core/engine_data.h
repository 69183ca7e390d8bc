// The engine's process-wide state: parameters, geometry, derived constants,
// particle grids, run positions, map/frame accumulators, the location-grid
// layout and the control values shared with the windowing thread.
//
// Everything here has a fixed size and lives in one zero-initialised block
// (`engine()`). A run allocates besides its result records only the sweeps'
// scratch (`SweepWorkspace`, run/sweep_workspace.h): made at the run's start,
// grown to what its steps need and reused from step to step.
#pragma once

#include <array>
#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv {

// Grid extents: x and y run from -kGridHalf to +kGridHalf, z from 0 to kMaxLayer.
constexpr int kGridHalf = 101;
constexpr int kGridSide = 2 * kGridHalf + 1;  // 203
constexpr int kMaxLayer = 101;
constexpr int kLayers = kMaxLayer + 1;        // 102
constexpr int kMaxCellsPerAxis = 100;         // nr and nz are clamped to this
constexpr int kMaxObjects = 5000;             // channels, vesicles, user positions
constexpr int kMaxSlices = 9;
constexpr int kMaxMaps = 25;
constexpr int kMaxFrames = 25;
constexpr int kTmapSlots = 32;
constexpr int kMaxLocationCells = 50000;
constexpr int kSiteMarkEntries = 100000;
constexpr int kSliceFactors = 11;

// A list indexed from 1 to N, as the numerical routines count.
template <typename T, int N>
class List1 {
 public:
  T& operator()(int i) {
    assert(i >= 1 && i <= N);
    return v_[static_cast<std::size_t>(i)];
  }
  const T& operator()(int i) const {
    assert(i >= 1 && i <= N);
    return v_[static_cast<std::size_t>(i)];
  }
  static constexpr int capacity() { return N; }
  void fill(T value) { v_.fill(value); }

 private:
  std::array<T, N + 1> v_{};  // slot 0 unused
};

// Flat index of membrane cell (x, y), x fastest.
inline constexpr int plane_index(int x, int y) {
  return (x + kGridHalf) + kGridSide * (y + kGridHalf);
}
constexpr int kPlaneCells = kGridSide * kGridSide;
constexpr int kGridCells = kPlaneCells * kLayers;

// Flat index of cell (x, y, z), x fastest, then y, then z.
inline constexpr int grid_index(int x, int y, int z) {
  return plane_index(x, y) + kPlaneCells * z;
}

// Particle counts of one species over the whole 203 x 203 x 102 lattice.
struct SpeciesGrid {
  int& operator()(int x, int y, int z) { return cells[checked(x, y, z)]; }
  int operator()(int x, int y, int z) const { return cells[checked(x, y, z)]; }
  static int checked(int x, int y, int z) {
    assert(x >= -kGridHalf && x <= kGridHalf && y >= -kGridHalf &&
           y <= kGridHalf && z >= 0 && z <= kMaxLayer);
    return grid_index(x, y, z);
  }
  std::array<int, kGridCells> cells;
};

// One int per membrane cell (x, y).
struct MembraneGrid {
  int& operator()(int x, int y) { return cells[checked(x, y)]; }
  int operator()(int x, int y) const { return cells[checked(x, y)]; }
  static int checked(int x, int y) {
    assert(x >= -kGridHalf && x <= kGridHalf && y >= -kGridHalf &&
           y <= kGridHalf);
    return plane_index(x, y);
  }
  std::array<int, kPlaneCells> cells;
};

// Row half-widths per layer z = 0..101 and row y = -101..101.
struct RowTable {
  int& operator()(int z, int y) { return rows[checked(z, y)]; }
  int operator()(int z, int y) const { return rows[checked(z, y)]; }
  static int checked(int z, int y) {
    assert(z >= 0 && z <= kMaxLayer && y >= -kGridHalf && y <= kGridHalf);
    return z * kGridSide + (y + kGridHalf);
  }
  std::array<int, kLayers * kGridSide> rows;
};

// Per-map (or per-frame) float accumulators over the membrane plane; the map
// index (1..25) varies fastest.
struct MapAccumulator {
  float& operator()(int map, int x, int y) { return v[checked(map, x, y)]; }
  float operator()(int map, int x, int y) const { return v[checked(map, x, y)]; }
  static int checked(int map, int x, int y) {
    assert(map >= 1 && map <= kMaxMaps);
    return (map - 1) + kMaxMaps * MembraneGrid::checked(x, y);
  }
  std::array<float, kMaxMaps * kPlaneCells> v;
};

// Five corner points per location-grid cell (indexed from 1).
struct CellPoints {
  int& operator()(int cell, int point) { return v[checked(cell, point)]; }
  int operator()(int cell, int point) const { return v[checked(cell, point)]; }
  static int checked(int cell, int point) {
    assert(cell >= 1 && cell <= kMaxLocationCells && point >= 1 && point <= 5);
    return (cell - 1) * 5 + (point - 1);
  }
  std::array<int, kMaxLocationCells * 5> v;
};

// The engine's input parameters, one field per element of the parameter file.
struct ParameterBlock {
  int icondit;
  int imicro;
  float rbas;
  float rdepth;
  int ncha;
  int idncha;
  float deltax;
  int npulses;
  float tpulse;
  float fhz;
  float tsimul;
  float di0;
  float difca;
  float difbf;
  float difbm;
  float caini;
  float bfixed;
  float bmobil;
  float dkbf;
  float dkdf;
  float dkbm;
  float dkdm;
  int nslice;
  int ibuf;
  int nmaps;
  std::array<float, kTmapSlots> tmap;  // indexed from 0
  int ivesi;
  int nvestot;
  int nbst;
  float dkbs;
  float dkds;
  float fusrat;
};

// The user's channel and vesicle positions (indexed from 0).
struct UserPositions {
  std::array<int, kMaxObjects> calpos_x;
  std::array<int, kMaxObjects> calpos_y;
  std::array<int, kMaxObjects> vespos_x;
  std::array<int, kMaxObjects> vespos_y;
};

// Pixel layout of the location window's grid.
struct LocationGrid {
  float grid_rbas;
  float grid_deltax;
  int cell_half_size;
  int cell_count;
  List1<int, kMaxLocationCells> cell_x;
  List1<int, kMaxLocationCells> cell_y;
  MembraneGrid cell_number;
  CellPoints cell_px;
  CellPoints cell_py;
  CellPoints ves_cell_px;
  CellPoints ves_cell_py;
};

// Site marks of the location window (indexed from 0) and their counts.
struct LocationMarks {
  std::array<int, kSiteMarkEntries> g_channelSiteMark;
  std::array<int, kSiteMarkEntries> g_channelSiteSaved;
  std::array<int, kSiteMarkEntries> g_vesicleSiteMark;
  std::array<int, kSiteMarkEntries> g_vesicleSiteSaved;
  int g_channelSiteCount;
  int g_channelSiteCountCopy;
  int g_vesicleSiteCount;
  int g_vesicleSiteCountCopy;
};

struct EngineData {
  ParameterBlock params;
  float run_rbas;
  UserPositions user;

  // Geometry.
  int nr;
  int nz;
  std::array<int, kLayers> layer_radius;   // z = 0..101
  RowTable row_halfwidth;
  std::array<int, kLayers> layer_cells;    // z = 1..101 used
  int total_cells;

  // Derived constants.
  float cell_volume;
  float dt_ms;
  int nsteps;
  int pulse_steps;
  int gap_steps;
  int k_b1;
  int k_b2;
  float p_bind_b1;
  float p_unbind_b1;
  float p_bind_b2;
  float p_unbind_b2;
  float p_bind_sensor;
  float p_unbind_sensor;
  float p_fusion;
  List1<int, 5> n_init;  // Ca, B1, CaB1, B2, CaB2
  float ions_per_step;
  int base_ions;
  int pulse_period;
  int pulse_count;
  float conc_factor;
  List1<float, kSliceFactors> slice_factor;

  // Step tables.
  List1<int, kMaxMaps> map_step;
  List1<int, kMaxFrames> frame_step;
  List1<float, kMaxFrames> frame_time;

  // Slice tables.
  List1<float, kMaxSlices> slice_top_nm;
  List1<float, kMaxSlices> slice_bottom_nm;

  // Map and frame state.
  List1<int, kMaxMaps> map_taken;
  List1<int, kMaxMaps> map_count;
  MapAccumulator map_sum;
  MapAccumulator frame_sum;

  // Particles and sensor sites.
  SpeciesGrid nca;
  SpeciesGrid nb1;
  SpeciesGrid ncab1;
  SpeciesGrid nb2;
  SpeciesGrid ncab2;
  MembraneGrid sensor_free;
  MembraneGrid sensor_bound;

  // Positions of the run.
  List1<int, kMaxObjects> cha_x;
  List1<int, kMaxObjects> cha_y;
  List1<int, kMaxObjects> ves_x;
  List1<int, kMaxObjects> ves_y;
  int nves_left;

  // Control values shared with the windowing thread.
  std::atomic<int> stop_flag;
  std::atomic<float> run_time_estimate;
  int iseed;

  LocationGrid location;
  LocationMarks marks;
};

// The one engine data block; all zero at program start.
EngineData& engine();

// Clears the engine data, keeping rbas, run_rbas, ncha, nvestot, icondit,
// tmap slots 25..31, the location lists and the user's positions (the
// engine data's share of reset_engine, run/engine_reset.h).
void clear_engine_data();

// Zeroes the user's and the run's position lists and the location window's
// site marks and counts.
void clear_positions();

}  // namespace qv

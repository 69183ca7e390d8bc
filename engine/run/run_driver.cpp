/*
 * Prepares the engine from the pushed parameter block and then runs the time loop. It checks the
 * block, resets the run's counters, clamps the map, slice and channel counts to the engine's
 * limits, and builds the geometry. It then adjusts the cell edge, derives the constants, and
 * places channels, particles and vesicles from one seed. run_simulation_reporting turns exceptions
 * into a message, and request_stop sets the flag the loop polls.
 */
#include "run/run_driver.h"

#include <algorithm>
#include <exception>

#include "core/engine_data.h"
#include "core/derived_constants.h"
#include "core/geometry.h"
#include "core/int_rule.h"
#include "core/placement.h"
#include "core/random.h"
#include "run/run_checks.h"
#include "run/time_loop.h"

namespace qv {

namespace {

void copy_user_positions(const std::array<int, kMaxObjects>& xs,
                         const std::array<int, kMaxObjects>& ys, List1<int, kMaxObjects>& x,
                         List1<int, kMaxObjects>& y) {
  for (int i = 0; i < kMaxObjects; ++i) {
    // The engine's lists count from 1, so user entry i lands in position i + 1.
    x(i + 1) = xs[static_cast<size_t>(i)];
    y(i + 1) = ys[static_cast<size_t>(i)];
  }
}

}  // namespace

int run_simulation() {
  EngineData& e = engine();
  ParameterBlock& p = e.params;
  // Parameters the engine cannot run soundly are refused before anything
  // changes; callers show run_refusal's message before they get here.
  if (!run_refusal(p).empty()) return 0;

  // Every run starts from the same seed, and each placement below draws from it in turn, so
  // reordering them changes every position drawn.
  e.iseed = kRunSeed;
  e.run_time_estimate.store(0.0f);
  e.nves_left = p.nvestot;
  p.icondit = 1;
  e.run_rbas = p.rbas;

  p.nmaps = std::min(p.nmaps, kMaxMaps);
  for (int i = 1; i <= p.nmaps; ++i) {
    e.map_taken(i) = 0;
    e.map_count(i) = 0;
  }
  p.nslice = std::min(p.nslice, kMaxSlices);

  e.nr = cells_along(p.rbas, p.deltax);
  e.nz = cells_along(p.rdepth, p.deltax);
  setup_geometry(p.imicro, e.nr, e.nz, e.layer_radius, e.row_halfwidth, e.layer_cells,
                 e.total_cells);

  // The cell edge is adjusted so that nr cells plus half the centre cell
  // make exactly the base radius.
  p.deltax = adjusted_deltax(p.rbas, e.layer_radius[1]);

  // Channels sit on membrane cells, so there can be no more than the first layer holds.
  p.ncha = std::min({p.ncha, e.layer_cells[1], kMaxObjects});
  // Slices past the domain's depth, or past a cone's apex, have no cells.
  p.nslice = std::min({p.nslice, e.nz, deepest_layer_with_cells(e.layer_cells, e.nz)});
  for (int k = 1; k <= p.nslice; ++k) {
    // Bounds are truncated whole numbers: with deltax 0.05, slice 2 spans 50 to 100.
    e.slice_top_nm(k) = static_cast<float>(int_trunc((k - 1) * static_cast<double>(p.deltax) * 1000.0));
    e.slice_bottom_nm(k) = static_cast<float>(int_trunc(k * static_cast<double>(p.deltax) * 1000.0));
  }

  derive_constants(p.deltax, p.difca, p.difbf, p.difbm, p.di0, p.fhz, p.tpulse, p.tsimul, p.nmaps,
                   p.tmap);

  if (p.idncha == 1) {
    place_random(e.iseed, p.ncha, e.cha_x, e.cha_y);
  } else {
    copy_user_positions(e.user.calpos_x, e.user.calpos_y, e.cha_x, e.cha_y);
  }

  distribute_particles(e.iseed, e.layer_cells, e.n_init(1), e.total_cells, e.nca);
  distribute_particles(e.iseed, e.layer_cells, e.n_init(2), e.total_cells, e.nb1);
  distribute_particles(e.iseed, e.layer_cells, e.n_init(4), e.total_cells, e.nb2);
  distribute_particles(e.iseed, e.layer_cells, e.n_init(3), e.total_cells, e.ncab1);
  distribute_particles(e.iseed, e.layer_cells, e.n_init(5), e.total_cells, e.ncab2);

  // Turns a particle count in one cell into a concentration.
  e.conc_factor =
      static_cast<float>(1.0 / (static_cast<double>(e.cell_volume) * 1000.0 * static_cast<double>(0.6022f)));
  for (int k = 1; k <= kSliceFactors; ++k) {
    // Dividing by layer k's cell count makes a layer sum a mean concentration.
    e.slice_factor(k) = static_cast<float>(static_cast<double>(e.conc_factor) /
                                           e.layer_cells[static_cast<size_t>(k)]);
  }

  // Splits the ions per step into a whole part and a fraction, so 2.3 gives 2 and a 0.3 chance of
  // one more in add_influx.
  e.base_ions = int_trunc(e.ions_per_step);
  e.ions_per_step = static_cast<float>(static_cast<double>(e.ions_per_step) - e.base_ions);
  e.pulse_count = 1;
  e.pulse_period = e.pulse_steps + e.gap_steps;

  if (p.ivesi == 2) {
    // The user arrays hold only kMaxObjects positions.
    e.nves_left = std::min(e.nves_left, kMaxObjects);
    copy_user_positions(e.user.vespos_x, e.user.vespos_y, e.ves_x, e.ves_y);
  } else {
    place_random(e.iseed, e.nves_left, e.ves_x, e.ves_y);
  }

  for (int m = 1; m <= e.nves_left; ++m) {
    int x = e.ves_x(m);
    int y = e.ves_y(m);
    if (!on_grid(x, y)) continue;  // a user position off the grid has no sensor cell
    // Each vesicle starts with all nbst sensors of its cell free and none bound.
    set_cell(e.sensor_free, x, y, p.nbst);
    int zero = 0;
    set_cell(e.sensor_bound, x, y, zero);
  }

  time_loop();
  return 1;
}

int run_simulation_reporting(std::string& failure) {
  try {
    return run_simulation();
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "an unknown error";
  }
  return -1;
}

// The loop clears the flag once it obeys it.
void request_stop() { engine().stop_flag.store(1); }

}  // namespace qv

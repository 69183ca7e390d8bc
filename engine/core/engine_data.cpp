#include "core/engine_data.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/zero_pages.h"

namespace qv {

namespace {

// The block, about 100 MB, almost all of it the particle grids, lives in
// pages of its own. It is a plain aggregate whose every value starts at
// zero, so the fresh zero pages are its starting state as they are.
EngineData& engine_block() {
  static EngineData& block =
      *std::launder(static_cast<EngineData*>(allocate_zero_pages(sizeof(EngineData))));
  return block;
}

// Zeroes a table; a large one gets fresh zero pages instead of being
// written over, so that a reset costs only what the last run touched.
template <typename T>
void zero(T& object) {
  static_assert(std::is_trivially_copyable_v<T>);
  zero_bytes(&object, sizeof(T));
}
}  // namespace

EngineData& engine() { return engine_block(); }

void clear_engine_data() {
  EngineData& e = engine();

  // Geometry.
  e.layer_radius.fill(0);
  zero(e.row_halfwidth);
  e.layer_cells.fill(0);
  e.nr = e.nz = e.total_cells = 0;

  // Derived constants.
  e.p_bind_b1 = e.p_unbind_b1 = e.p_bind_b2 = e.p_unbind_b2 = 0;
  e.p_bind_sensor = e.p_unbind_sensor = e.p_fusion = 0;
  e.k_b1 = e.k_b2 = e.pulse_steps = e.gap_steps = e.nsteps = 0;
  e.n_init.fill(0);
  e.cell_volume = e.dt_ms = e.ions_per_step = 0;
  e.base_ions = e.pulse_period = e.pulse_count = 0;
  e.conc_factor = 0;
  e.slice_factor.fill(0);
  e.iseed = 0;

  // Step, map and slice tables.
  e.map_step.fill(0);
  e.frame_step.fill(0);
  e.frame_time.fill(0);
  e.map_taken.fill(0);
  e.map_count.fill(0);
  zero(e.map_sum);
  zero(e.frame_sum);
  e.slice_top_nm.fill(0);
  e.slice_bottom_nm.fill(0);

  // Particles and sensor sites.
  for (SpeciesGrid* grid : {&e.nca, &e.nb1, &e.ncab1, &e.nb2, &e.ncab2}) zero(*grid);
  zero(e.sensor_free);
  zero(e.sensor_bound);

  // Positions of the run.
  e.cha_x.fill(0);
  e.cha_y.fill(0);
  e.ves_x.fill(0);
  e.ves_y.fill(0);
  e.nves_left = 0;

  // Control values.
  e.stop_flag.store(0);
  e.run_time_estimate.store(0.0f);

  // Parameters, except rbas, ncha, nvestot, icondit and the last tmap slots.
  ParameterBlock& p = e.params;
  p.imicro = 0;
  p.rdepth = 0;
  p.idncha = 0;
  p.ivesi = 0;
  p.deltax = 0;
  p.npulses = 0;
  p.tpulse = p.fhz = p.tsimul = p.di0 = 0;
  p.difca = p.difbf = p.difbm = p.caini = p.bfixed = p.bmobil = 0;
  p.dkbf = p.dkdf = p.dkbm = p.dkdm = 0;
  p.nslice = p.ibuf = p.nmaps = 0;
  std::fill(p.tmap.begin(), p.tmap.begin() + kMaxMaps, 0.0f);
  p.nbst = 0;
  p.dkbs = p.dkds = p.fusrat = 0;

  // Location grid layout (the cell lists cell_x, cell_y are kept).
  LocationGrid& g = e.location;
  g.grid_rbas = g.grid_deltax = 0;
  g.cell_half_size = g.cell_count = 0;
  zero(g.cell_number);
  zero(g.cell_px);
  zero(g.cell_py);
  zero(g.ves_cell_px);
  zero(g.ves_cell_py);
}

void clear_positions() {
  EngineData& e = engine();
  LocationMarks& m = e.marks;
  m.g_channelSiteCount = m.g_channelSiteCountCopy = m.g_vesicleSiteCount = 0;
  zero(m.g_channelSiteMark);
  zero(m.g_channelSiteSaved);
  zero(m.g_vesicleSiteMark);
  zero(m.g_vesicleSiteSaved);
  e.user.calpos_x.fill(0);
  e.user.calpos_y.fill(0);
  e.user.vespos_x.fill(0);
  e.user.vespos_y.fill(0);
  e.cha_x.fill(0);
  e.cha_y.fill(0);
  e.ves_x.fill(0);
  e.ves_y.fill(0);
}

}  // namespace qv

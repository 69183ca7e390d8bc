/*
 * Gives the windows plain-function access to the engine's parameter block, the user's position
 * tables, the location grid and a few values of the last run, all reached through the shared
 * engine() object. Callers count indexes from 0, while several engine accessors count from 1, so
 * each indexed getter checks the 0-based range first and then shifts by one. Out-of-range reads
 * give 0 and out-of-range writes change nothing. The setters store values, and set_geometry also
 * feeds the location grid. membrane_cell_limit is the call that rebuilds the engine's geometry
 * tables.
 */
#include "parameter_layer.h"

#include <algorithm>
#include <cmath>

#include "core/geometry.h"
#include "core/int_rule.h"

namespace qv {
namespace {

// Every scalar getter and setter below reads or writes this one block inside the engine, so a
// change made here is what any later run or save sees.
ParameterBlock& block() { return engine().params; }

// Reads entry i of a table, 0 outside it.
template <typename Table>
auto entry_or_zero(const Table& table, int i) -> typename Table::value_type {
  // The negative test comes before the cast to size_t, so an index of -1 gives the
  // value-initialised entry (0) instead of wrapping to a huge position.
  if (i < 0 || i >= static_cast<int>(table.size())) return {};
  return table[static_cast<std::size_t>(i)];
}

// Writes entry i of a table, nothing outside it.
template <typename Table>
void store_entry(Table& table, int i, typename Table::value_type v) {
  if (i < 0 || i >= static_cast<int>(table.size())) return;
  table[static_cast<std::size_t>(i)] = v;
}

bool valid_location_point(int corner, int i) {
  // Corner 0..4 covers the four corners and the centre, and i must stay under the table's cell
  // capacity; get_cell_count() can be smaller than that.
  return corner >= 0 && corner < 5 && i >= 0 && i < kMaxLocationCells;
}

int location_point(const CellPoints& points, int corner, int i) {
  // The point table is addressed from 1 on both axes: corner 4 (the centre) of cell 0 reads
  // points(1, 5).
  return valid_location_point(corner, i) ? points(i + 1, corner + 1) : 0;
}

}  // namespace

int get_imicro() { return block().imicro; }
float get_rbas() { return block().rbas; }
float get_rdepth() { return block().rdepth; }
int get_ncha() { return block().ncha; }
int get_idncha() { return block().idncha; }
float get_deltax() { return block().deltax; }
int get_npulses() { return block().npulses; }
float get_tpulse() { return block().tpulse; }
float get_fhz() { return block().fhz; }
float get_tsimul() { return block().tsimul; }
float get_di0() { return block().di0; }
float get_difca() { return block().difca; }
float get_difbf() { return block().difbf; }
float get_difbm() { return block().difbm; }
float get_caini() { return block().caini; }
float get_bfixed() { return block().bfixed; }
float get_bmobil() { return block().bmobil; }
float get_dkbf() { return block().dkbf; }
float get_dkdf() { return block().dkdf; }
float get_dkbm() { return block().dkbm; }
float get_dkdm() { return block().dkdm; }
int get_nslice() { return block().nslice; }
int get_ibuf() { return block().ibuf; }
int get_nmaps() { return block().nmaps; }
int get_ivesi() { return block().ivesi; }
int get_nvestot() { return block().nvestot; }
int get_nbst() { return block().nbst; }
float get_dkbs() { return block().dkbs; }
float get_dkds() { return block().dkds; }
float get_fusrat() { return block().fusrat; }

float get_tmap(int i) { return entry_or_zero(block().tmap, i); }
const std::array<float, kTmapSlots>& get_tmap_array() { return block().tmap; }

float get_run_rbas() { return engine().run_rbas; }

float get_frame_time(int i) {
  // i is 0-based here but frame_time counts frames from 1, so i = 0 reads frame 1 and i =
  // kMaxFrames - 1 reads the last frame.
  if (i < 0 || i >= kMaxFrames) return 0.0f;
  return engine().frame_time(i + 1);
}

float get_run_time_estimate() { return engine().run_time_estimate.load(); }

float get_slice_top(int k) {
  // The slice getters, unlike the others, take the 1-based slice number k unchanged.
  if (k < 1 || k > kMaxSlices) return 0.0f;
  return engine().slice_top_nm(k);
}

float get_slice_bottom(int k) {
  if (k < 1 || k > kMaxSlices) return 0.0f;
  return engine().slice_bottom_nm(k);
}

// Layer index 1 of layer_radius is used as the radius of the first layer, and it is doubled to
// give a diameter.
int get_map_diameter() { return 2 * engine().layer_radius[1]; }

int get_cell_px(int corner, int i) { return location_point(engine().location.cell_px, corner, i); }
int get_cell_py(int corner, int i) { return location_point(engine().location.cell_py, corner, i); }
int get_ves_cell_px(int corner, int i) { return location_point(engine().location.ves_cell_px, corner, i); }
int get_ves_cell_py(int corner, int i) { return location_point(engine().location.ves_cell_py, corner, i); }
int get_cell_count() { return engine().location.cell_count; }
int get_cell_half_size() { return engine().location.cell_half_size; }

int get_cell_x(int i) {
  if (i < 0 || i >= kMaxLocationCells) return 0;
  return engine().location.cell_x(i + 1);
}

int get_cell_y(int i) {
  if (i < 0 || i >= kMaxLocationCells) return 0;
  return engine().location.cell_y(i + 1);
}

void set_geometry(int imicro, float rbas, float rdepth, float deltax,
                  int idncha, int ncha, int ivesi, int nvestot) {
  ParameterBlock& p = block();
  p.imicro = imicro;
  p.rbas = rbas;
  p.rdepth = rdepth;
  p.deltax = deltax;
  p.idncha = idncha;
  p.ncha = ncha;
  p.ivesi = ivesi;
  p.nvestot = nvestot;
  // The location grid keeps its own copy of rbas and deltax, so a grid layout follows these dialog
  // values without reading the parameter block.
  engine().location.grid_rbas = rbas;
  engine().location.grid_deltax = deltax;
}

void set_current(int npulses, float tpulse, float fhz, float di0, float tsimul) {
  ParameterBlock& p = block();
  p.npulses = npulses;
  p.tpulse = tpulse;
  p.fhz = fhz;
  p.di0 = di0;
  p.tsimul = tsimul;
}

void set_reaction_diffusion(float difca, float difbf, float difbm, float dkbf,
                            float dkdf, float dkbm, float dkdm, float caini,
                            float bfixed, float bmobil, int nbst, float dkbs,
                            float dkds, float fusrat) {
  ParameterBlock& p = block();
  p.difca = difca;
  p.difbf = difbf;
  p.difbm = difbm;
  p.dkbf = dkbf;
  p.dkdf = dkdf;
  p.dkbm = dkbm;
  p.dkdm = dkdm;
  p.caini = caini;
  p.bfixed = bfixed;
  p.bmobil = bmobil;
  p.nbst = nbst;
  p.dkbs = dkbs;
  p.dkds = dkds;
  p.fusrat = fusrat;
}

void set_outputs(int ibuf, int nslice, int nmaps, const float* times) {
  ParameterBlock& p = block();
  p.ibuf = ibuf;
  p.nslice = nslice;
  p.nmaps = nmaps;
  if (times == nullptr) return;
  // Only nmaps entries are copied, bounded by the table. For example, nmaps = 40 copies 32 and
  // nmaps = -3 copies none. Slots past the copied count keep their earlier times.
  const int count = std::clamp(nmaps, 0, kTmapSlots);
  std::copy(times, times + count, p.tmap.begin());
}

void set_ncha(int n) { block().ncha = n; }
void set_nvestot(int n) { block().nvestot = n; }

void set_calpos_x(int i, int v) { store_entry(engine().user.calpos_x, i, v); }
void set_calpos_y(int i, int v) { store_entry(engine().user.calpos_y, i, v); }
void set_vespos_x(int i, int v) { store_entry(engine().user.vespos_x, i, v); }
void set_vespos_y(int i, int v) { store_entry(engine().user.vespos_y, i, v); }
int get_calpos_x(int i) { return entry_or_zero(engine().user.calpos_x, i); }
int get_calpos_y(int i) { return entry_or_zero(engine().user.calpos_y, i); }
int get_vespos_x(int i) { return entry_or_zero(engine().user.vespos_x, i); }
int get_vespos_y(int i) { return entry_or_zero(engine().user.vespos_y, i); }

void store_channel_site_count(int n) { engine().marks.g_channelSiteCountCopy = n; }
void store_vesicle_site_count(int n) { engine().marks.g_vesicleSiteCountCopy = n; }

void membrane_cell_limit(int imicro, float rbas, float rdepth, float deltax,
                         int& cells) {
  // The test is written negated so that NaN, for which every comparison is false, takes the same
  // early exit as zero or a negative edge.
  if (!(deltax > 0.0f)) {
    cells = 0;
    return;
  }
  float radius = rbas;
  float depth = rdepth;
  float edge = deltax;
  int nr = 0;
  int nz = 0;
  // The radius and depth are turned into whole numbers of cells of width deltax.
  ratio_to_int(nr, radius, edge);
  ratio_to_int(nz, depth, edge);
  // Each axis gets at least one cell and at most kMaxCellsPerAxis, so a ratio that rounds to 0 or
  // one that is too large still gives tables of a size the engine can hold.
  nr = std::clamp(nr, 1, kMaxCellsPerAxis);
  nz = std::clamp(nz, 1, kMaxCellsPerAxis);

  EngineData& e = engine();
  setup_geometry(imicro, nr, nz, e.layer_radius, e.row_halfwidth,
                 e.layer_cells, e.total_cells);
  // The cell count of layer 1 of the rebuilt tables is the result; the tables themselves stay in
  // the engine for later use.
  cells = e.layer_cells[1];
}

}  // namespace qv

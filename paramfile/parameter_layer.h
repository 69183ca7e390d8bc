// The parameter layer: plain functions through which the windows read and
// write the simulation's input and the few engine values they display.
//
// Values go in and out by value; lists are indexed from 0. Indexes outside a
// table are ignored by the setters and read as 0 by the getters, so a caller's
// mistake cannot write past a table.
#pragma once

#include <array>

#include "core/engine_data.h"

namespace qv {

// --- Parameters -------------------------------------------------------------
int get_imicro();
float get_rbas();
float get_rdepth();
int get_ncha();
int get_idncha();
float get_deltax();
int get_npulses();
float get_tpulse();
float get_fhz();
float get_tsimul();
float get_di0();
float get_difca();
float get_difbf();
float get_difbm();
float get_caini();
float get_bfixed();
float get_bmobil();
float get_dkbf();
float get_dkdf();
float get_dkbm();
float get_dkdm();
int get_nslice();
int get_ibuf();
int get_nmaps();
int get_ivesi();
int get_nvestot();
int get_nbst();
float get_dkbs();
float get_dkds();
float get_fusrat();

// Map-time slot i (0..31), in whichever layout the table holds: after
// set_outputs slot i-1 is map i; after load_parameter_file slot i is map i
// and slot 0 repeats map 1.
float get_tmap(int i);
const std::array<float, kTmapSlots>& get_tmap_array();

// --- Values of the last run ---------------------------------------------------
float get_run_rbas();
float get_frame_time(int i);       // frame i + 1, i = 0..24
float get_run_time_estimate();     // seconds; 0 until published
float get_slice_top(int k);        // slice number k = 1..9, nm
float get_slice_bottom(int k);     // slice number k = 1..9, nm
int get_map_diameter();            // 2 * layer_radius(1)

// --- Location grid (after layout_location_grid) -------------------------------
// corner 0..3 are the square's corners, 4 its centre; i = 0..get_cell_count()-1.
int get_cell_px(int corner, int i);
int get_cell_py(int corner, int i);
int get_ves_cell_px(int corner, int i);
int get_ves_cell_py(int corner, int i);
int get_cell_count();
int get_cell_half_size();
int get_cell_x(int i);
int get_cell_y(int i);

// --- Setters, one per parameter dialog ----------------------------------------
// Also copies rbas and deltax into the location grid's inputs.
void set_geometry(int imicro, float rbas, float rdepth, float deltax,
                  int idncha, int ncha, int ivesi, int nvestot);
void set_current(int npulses, float tpulse, float fhz, float di0, float tsimul);
void set_reaction_diffusion(float difca, float difbf, float difbm, float dkbf,
                            float dkdf, float dkbm, float dkdm, float caini,
                            float bfixed, float bmobil, int nbst, float dkbs,
                            float dkds, float fusrat);
// times[i - 1] is map i's time (ms); copies times[0..nmaps-1] into tmap slots
// 0..nmaps-1 (at most 32). times may be null when nmaps <= 0.
void set_outputs(int ibuf, int nslice, int nmaps, const float* times);
void set_ncha(int n);
void set_nvestot(int n);

// --- The user's positions and the location window's site counts -------------
void set_calpos_x(int i, int v);
void set_calpos_y(int i, int v);
void set_vespos_x(int i, int v);
void set_vespos_y(int i, int v);
int get_calpos_x(int i);
int get_calpos_y(int i);
int get_vespos_x(int i);
int get_vespos_y(int i);
void store_channel_site_count(int n);
void store_vesicle_site_count(int n);

// Number of membrane-layer cells of the domain these values describe (the
// limit for channels and vesicles). Rebuilds the engine's geometry tables.
// deltax <= 0 or NaN gives cells = 0 and leaves the tables alone.
void membrane_cell_limit(int imicro, float rbas, float rdepth, float deltax,
                         int& cells);

}  // namespace qv

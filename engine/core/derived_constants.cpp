/*
 * Derives a run's constants from its parameters in one pass: cell and domain volume, the time
 * step, per-step binding, unbinding and fusion probabilities, the initial particle numbers with
 * each buffer split at equilibrium, the influx per step, and the step counts for pulses, maps and
 * animation frames. Each product is computed in double and stored through round_f as a float, so
 * the values follow float rounding step by step.
 */
#include "core/derived_constants.h"

#include <algorithm>

#include "core/geometry.h"
#include "core/int_rule.h"

namespace qv {

namespace {

float round_f(double value) { return static_cast<float>(value); }

// Free part of a buffer at equilibrium with the basal calcium. A buffer
// whose split is undefined (forward rate 0, or dissociation constant 0 with
// no calcium) starts with every molecule free.
float free_buffer(float total, float p_bind, float p_unbind, int calcium, float cell_volume,
                  float volume) {
  // free = total / (p_bind/p_unbind * calcium * cell_volume/volume + 1). For example, a rate ratio
  // of 0.5, 100 calcium ions and a volume ratio of 0.01 give a divisor of 1.5, so 300 molecules
  // leave 200 free. A zero-over-zero ratio yields NaN, the only value for which free != free
  // holds.
  const float free = round_f(total / ((static_cast<double>(p_bind) / p_unbind) * calcium *
                                          cell_volume / volume + 1.0));
  return free != free ? total : free;
}

}  // namespace

void derive_constants(float& deltax, float& difca, float& difbf, float& difbm, float& di0,
                      float& fhz, float& tpulse, float& tsimul, int& nmaps,
                      std::array<float, kTmapSlots>& tmap) {
  EngineData& e = engine();
  const ParameterBlock& p = e.params;
  const double dx = deltax;

  e.cell_volume = round_f(dx * dx * dx);
  const float volume = round_f(static_cast<double>(e.total_cells) * e.cell_volume);
  const TimeStep step = time_step(deltax, difca);
  const float dt = step.dt;

  e.k_b1 = difbf > 0 ? int_trunc(static_cast<double>(difca) / difbf) : 0;
  e.k_b2 = difbm > 0 ? int_trunc(static_cast<double>(difca) / difbm) : 0;

  const float molar_per_particle = round_f(static_cast<double>(1e-8f) / e.cell_volume / 6.022f);
  const float w = round_f(static_cast<double>(molar_per_particle) * dt);
  e.p_bind_b1 = round_f(static_cast<double>(p.dkbf) * w);
  e.p_bind_b2 = round_f(static_cast<double>(p.dkbm) * w);
  e.p_bind_sensor = round_f(static_cast<double>(p.dkbs) * w);

  const float z = round_f(static_cast<double>(dt) * 1e-6f);
  e.p_unbind_b1 = round_f(static_cast<double>(p.dkbf) * p.dkdf * z);
  e.p_unbind_b2 = round_f(static_cast<double>(p.dkbm) * p.dkdm * z);
  e.p_unbind_sensor = round_f(static_cast<double>(p.dkbs) * p.dkds * z);
  e.p_fusion = round_f(static_cast<double>(p.fusrat) * dt);

  const double per_um3 = 602.2f;
  e.n_init(1) = int_trunc(p.caini * per_um3 * volume);
  const float total1 = round_f(p.bfixed * per_um3 * volume);
  const float total2 = round_f(p.bmobil * per_um3 * volume);
  const float free1 =
      free_buffer(total1, e.p_bind_b1, e.p_unbind_b1, e.n_init(1), e.cell_volume, volume);
  const float bound1 = round_f(static_cast<double>(total1) - free1);
  const float free2 =
      free_buffer(total2, e.p_bind_b2, e.p_unbind_b2, e.n_init(1), e.cell_volume, volume);
  const float bound2 = round_f(static_cast<double>(total2) - free2);
  e.n_init(2) = int_trunc(free1);
  e.n_init(3) = int_trunc(bound1);
  e.n_init(4) = int_trunc(free2);
  e.n_init(5) = int_trunc(bound2);

  e.ions_per_step = round_f(static_cast<double>(di0) * 1e7f / 1.602f / 2.0f * dt);
  e.dt_ms = step.dt_ms;
  e.nsteps = int_trunc(static_cast<double>(tsimul) / e.dt_ms);
  // With no frequency the gap is the whole run; 100 Hz at a 0.01 ms step gives 1000 steps between
  // pulses.
  e.gap_steps = fhz > 0 ? int_trunc(1000.0 / fhz / e.dt_ms) : e.nsteps;
  e.pulse_steps = int_trunc(static_cast<double>(tpulse) / e.dt_ms);

  // Only the first nmaps slots, and never more than kMaxMaps, are set; later map steps keep their
  // values.
  for (int i = 1; i <= std::min(nmaps, kMaxMaps); ++i) {
    e.map_step(i) = int_trunc(static_cast<double>(tmap[static_cast<size_t>(i - 1)]) / e.dt_ms);
  }

  // A short run gets one frame per step. A longer one gets kMaxFrames frames spaced nsteps/25
  // apart, so 1000 steps put the frames at steps 40, 80, 120 and so on.
  if (e.nsteps <= 24) {
    for (int i = 1; i <= e.nsteps; ++i) {
      e.frame_step(i) = i;
      e.frame_time(i) = round_f(static_cast<double>(i) * e.dt_ms);
    }
  } else {
    const int d = int_trunc(e.nsteps / 25.0);
    for (int i = 1; i <= kMaxFrames; ++i) {
      e.frame_step(i) = i == 1 ? d : e.frame_step(i - 1) + d;
      e.frame_time(i) = round_f(static_cast<double>(e.frame_step(i)) * e.dt_ms);
    }
  }
}

}  // namespace qv

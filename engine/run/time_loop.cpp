#include "run/time_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>

#include "core/domain_cells.h"
#include "core/engine_data.h"
#include "core/placement.h"
#include "core/random.h"
#include "fast/diffusion.h"
#include "fast/layer_sums.h"
#include "fast/reaction_sweep.h"
#include "literal/diffusion_sweep.h"
#include "literal/reaction_sweep.h"
#include "run/results_store.h"
#include "run/sweep_workspace.h"

namespace qv {

namespace {

WallClock& clock_override() {
  static WallClock clock;
  return clock;
}

PhaseTimes g_phase_times;
bool g_phase_timing = false;

// Accumulates the time since the last mark into one phase, when enabled.
class PhaseMeter {
 public:
  PhaseMeter() : last_(now()) {}
  void charge(double& phase) {
    if (!g_phase_timing) return;
    const double t = now();
    phase += t - last_;
    last_ = t;
  }

 private:
  static double now() {
    if (!g_phase_timing) return 0.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  double last_;
};

StopCheckHook g_stop_check_hook = nullptr;
SweepForms g_sweep_forms = SweepForms::Fast;

// Obeys a pending stop request: clears it and reports that the loop ends.
bool stop_requested(EngineData& e, int step, StopCheck where) {
  if (g_stop_check_hook) g_stop_check_hook(step, where);
  if (e.stop_flag.load() != 1) return false;
  e.stop_flag.store(0);
  return true;
}

// One step's diffusion of calcium, the stop check after it, the diffusion
// of the buffers due and the stop check after them, in the chosen form; in
// the fast form the reactions' scan runs on the diffusion's threads. True
// when a check ends the run.
bool diffuse_in_form(EngineData& e, int j, SpeciesGrid* const* buffers, int due,
                     SweepWorkspace& work) {
  DiffusionStepHooks hooks;
  hooks.stop_after_calcium = [&] { return stop_requested(e, j, StopCheck::AfterCalciumDiffusion); };
  hooks.stop_after_buffers = [&] { return stop_requested(e, j, StopCheck::AfterBufferDiffusion); };
  if (g_sweep_forms == SweepForms::Literal) {
    literal::diffuse_species(e.iseed, e.nca, work.arrived());
    if (hooks.stop_after_calcium()) return true;
    for (int k = 0; k < due; ++k) literal::diffuse_species(e.iseed, *buffers[k], work.arrived());
    return hooks.stop_after_buffers();
  }
  if (g_sweep_forms == SweepForms::Fast) {
    hooks.plan_scan = [&](int threads) {
      return plan_reactions(e.nca, e.nb1, e.nb2, e.ncab1, e.ncab2, e.sensor_free, e.sensor_bound,
                            e.ves_x, e.ves_y, threads, work.reactions);
    };
    hooks.scan_part = [&](int part) { scan_reaction_part(part, work.reactions); };
  }
  return diffuse_calcium_then_buffers(e.iseed, e.nca, buffers, due, hooks, work.diffusion);
}

// The buffer grids whose diffusion falls due in step j, into `buffers`;
// returns how many.
int buffers_due(EngineData& e, int j, SpeciesGrid* (&buffers)[4]) {
  int due = 0;
  if (e.k_b1 != 0 && j % e.k_b1 == 0) {
    buffers[due++] = &e.nb1;
    buffers[due++] = &e.ncab1;
  }
  if (e.k_b2 != 0 && j % e.k_b2 == 0) {
    buffers[due++] = &e.nb2;
    buffers[due++] = &e.ncab2;
  }
  return due;
}

// One step's reactions in the chosen form; the fast form's scan has run
// with the diffusion.
void react_step(EngineData& e, SweepWorkspace& work) {
  if (g_sweep_forms == SweepForms::Fast) {
    walk_reactions(e.iseed, work.reactions);
  } else {
    literal::react(e.iseed, e.nca, e.nb1, e.nb2, e.ncab1, e.ncab2, e.sensor_free, e.sensor_bound,
                   e.ves_x, e.ves_y);
  }
}

void add_influx(EngineData& e) {
  const int whole = e.base_ions;
  const float fraction = e.ions_per_step;
  for (int i = 1; i <= e.params.ncha; ++i) {
    const float u = uniform_random(e.iseed);
    const int x = e.cha_x(i);
    const int y = e.cha_y(i);
    // A user position off the grid has no cell to receive the ions.
    if (!on_grid(x, y)) continue;
    e.nca(x, y, 1) += u <= fraction ? whole + 1 : whole;
  }
}

int sensor_bound_at(const EngineData& e, int x, int y) {
  return on_grid(x, y) ? e.sensor_bound(x, y) : 0;
}

// Fusion tests in list order; a fused vesicle leaves the list and the next
// one moves into its place.
int test_fusions(EngineData& e) {
  int fusions = 0;
  int m = 1;
  while (m <= e.nves_left) {
    if (sensor_bound_at(e, e.ves_x(m), e.ves_y(m)) == e.params.nbst &&
        uniform_random(e.iseed) < e.p_fusion) {
      for (int k = m; k < e.nves_left; ++k) {
        e.ves_x(k) = e.ves_x(k + 1);
        e.ves_y(k) = e.ves_y(k + 1);
      }
      --e.nves_left;
      ++fusions;
    } else {
      ++m;
    }
  }
  return fusions;
}

void record_slices(EngineData& e, float t) {
  const bool buffers = e.params.ibuf == 1;
  for (int k = 1; k <= e.params.nslice; ++k) {
    const SpeciesGrid* grids[5] = {&e.nca, &e.nb1, &e.ncab1, &e.nb2, &e.ncab2};
    const int quantities = buffers ? 5 : 1;
    float sums[5];
    for (int q = 0; q < quantities; ++q) sums[q] = sum_layer(e, *grids[q], k);
    const double factor = e.slice_factor(k);
    float time = t;
    int slice = k;
    float values[5];
    for (int q = 0; q < quantities; ++q) values[q] = static_cast<float>(sums[q] * factor);
    append_ca_slice(time, values[0], slice);
    if (!buffers) continue;
    append_b1_free_slice(time, values[1], slice);
    append_b1_bound_slice(time, values[2], slice);
    append_b2_free_slice(time, values[3], slice);
    append_b2_bound_slice(time, values[4], slice);
  }
}

// Records the membrane layer's free calcium into map or frame `index`.
template <typename Append>
void record_membrane(EngineData& e, MapAccumulator& sum, int index, Append append) {
  for_each_layer_cell(e, 1, [&](int x, int y) {
    sum(index, x, y) = static_cast<float>(static_cast<double>(sum(index, x, y)) + e.nca(x, y, 1));
  });
  for_each_layer_cell(e, 1, [&](int x, int y) {
    float value = static_cast<float>(static_cast<double>(sum(index, x, y)) * e.conc_factor);
    int cx = x, cy = y, col = x + e.row_halfwidth(1, y), row = y + e.layer_radius[1], number = index;
    append(cx, cy, value, col, row, number);
  });
}

// A map or frame is recorded once, in the step it falls on.
bool due_once(int j, int step, int& taken, int& count) {
  if (j == step) taken = 1;
  if (taken != 1) return false;
  ++count;
  if (count == 1) return true;
  taken = 0;
  return false;
}

}  // namespace

void set_stop_check_hook(StopCheckHook hook) { g_stop_check_hook = hook; }

void use_sweep_forms(SweepForms forms) { g_sweep_forms = forms; }

void set_wall_clock(WallClock clock) { clock_override() = std::move(clock); }

double wall_clock_seconds() {
  if (clock_override()) return clock_override()();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

const PhaseTimes& last_phase_times() { return g_phase_times; }
void set_phase_timing(bool enabled) { g_phase_timing = enabled; }

bool channels_open(int j, int& pulse_count, int pulse_period, int pulse_steps, int gap_steps,
                   int npulses) {
  if (static_cast<std::int64_t>(j) == static_cast<std::int64_t>(pulse_count) * pulse_period &&
      pulse_count < npulses) {
    ++pulse_count;
  }
  return j < static_cast<std::int64_t>(pulse_count) * pulse_steps +
                 static_cast<std::int64_t>(pulse_count - 1) * gap_steps;
}

void time_loop() {
  EngineData& e = engine();
  ParameterBlock& p = e.params;
  g_phase_times = PhaseTimes{};
  SweepWorkspace workspace;
  PhaseMeter meter;

  bool estimate_pending = true;
  const double loop_start_time = wall_clock_seconds();
  const int frames = std::min(e.nsteps, kMaxFrames);
  int frame_taken[kMaxFrames + 1] = {};
  int frame_count[kMaxFrames + 1] = {};
  for (int i = 1; i <= std::min(p.nmaps, kMaxMaps); ++i) e.map_count(i) = 0;
  int total_fusions = 0;

  for (int j = 1; j <= e.nsteps; ++j) {
    if (stop_requested(e, j, StopCheck::StepStart)) return;
    int step_fusions = 0;

    if (estimate_pending) {
      const double elapsed = wall_clock_seconds() - loop_start_time;
      if (elapsed >= 25.0) {
        estimate_pending = false;
        e.run_time_estimate.store(static_cast<float>(e.nsteps * elapsed / (j - 1)));
      }
    }

    if (channels_open(j, e.pulse_count, e.pulse_period, e.pulse_steps, e.gap_steps, p.npulses)) {
      add_influx(e);
    }
    meter.charge(g_phase_times.influx);

    // Calcium diffuses, a stop check, the buffers due diffuse, a stop check.
    SpeciesGrid* buffers[4];
    const int due = buffers_due(e, j, buffers);
    const bool stopped = diffuse_in_form(e, j, buffers, due, workspace);
    meter.charge(g_phase_times.diffusion);
    if (stopped) return;

    react_step(e, workspace);
    meter.charge(g_phase_times.reactions);

    step_fusions = test_fusions(e);
    total_fusions += step_fusions;

    float t = static_cast<float>(static_cast<double>(j) * e.dt_ms);
    append_secretion(t, step_fusions);
    append_secretion_total(t, total_fusions);
    record_slices(e, t);

    for (int i = 1; i <= frames; ++i) {
      if (due_once(j, e.frame_step(i), frame_taken[i], frame_count[i])) {
        record_membrane(e, e.frame_sum, i, append_frame_cell);
      }
    }
    for (int i = 1; i <= std::min(p.nmaps, kMaxMaps); ++i) {
      if (due_once(j, e.map_step(i), e.map_taken(i), e.map_count(i))) {
        record_membrane(e, e.map_sum, i, append_map_cell);
      }
    }
    meter.charge(g_phase_times.fusion_and_records);
  }
  if (e.stop_flag.load() == 1) e.stop_flag.store(0);
}

}  // namespace qv

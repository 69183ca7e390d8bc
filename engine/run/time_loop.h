// The simulation's time loop: influx, diffusion, reactions, fusion tests and
// the records of every step.
#pragma once

#include <functional>

namespace qv {

// Wall-clock seconds from an arbitrary epoch; replaceable so tests can drive
// the run-time estimate.
using WallClock = std::function<double()>;
void set_wall_clock(WallClock clock);  // an empty function restores the real clock
double wall_clock_seconds();

// Seconds spent in each phase of the last time loop, for profiling.
struct PhaseTimes {
  double influx = 0;
  double diffusion = 0;
  double reactions = 0;
  double fusion_and_records = 0;
};
const PhaseTimes& last_phase_times();
void set_phase_timing(bool enabled);

// True when the channels are open in step j (pulse_count advanced as the
// schedule requires).
bool channels_open(int j, int& pulse_count, int pulse_period, int pulse_steps, int gap_steps,
                   int npulses);

// The three places in a step where the loop looks at the stop flag; a test
// hook called just before each lets tests request a stop there.
enum class StopCheck { StepStart, AfterCalciumDiffusion, AfterBufferDiffusion };
using StopCheckHook = void (*)(int step, StopCheck where);
void set_stop_check_hook(StopCheckHook hook);

// Which sweeps the time loop runs: the engine's, or the literal forms (all
// of them, or the reactions only) to check the engine's results against or
// to measure it by. The results are the same.
enum class SweepForms { Fast, LiteralReactions, Literal };
void use_sweep_forms(SweepForms forms);

// Advances the prepared engine through nsteps steps, or until a stop request.
void time_loop();

}  // namespace qv

/*
 * Checks a parameter block before a run and explains in one sentence what would stop it.
 * first_refusal first rejects any float parameter that is not a finite number of 0 or more, builds
 * the domain and time step as the run would, and then tests step counts, particle counts, release
 * probabilities and the memory for the results store, reporting the first failure in that order.
 * run_notices gives non-fatal remarks about user positions off the membrane and map times the run
 * never reaches. Every message quotes the parameters involved with their label, name, value and
 * unit from one table.
 */
#include "run/run_checks.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/geometry.h"
#include "run/memory_budget.h"
#include "run/results_store.h"

namespace qv {
namespace {

using PB = ParameterBlock;

// Particle counts are ints. Every total is kept within half their range,
// which leaves ample room for the randomness of the influx.
constexpr double kCountLimit = 1073741824.0;  // 2^30
// The time loop counts steps in an int, one past nsteps at its end.
constexpr double kStepLimit = 2147483646.0;
// Pulse lengths and periods are ints too.
constexpr double kIntLimit = 2147483647.0;

// A pointer to a member lets one table drive both the validity check and the wording of every
// message about that parameter.
struct FloatParameter {
  const char* name;
  const char* label;
  const char* unit;
  float PB::*field;
};

// Table order is the order bad_float reports in, and the first entry is what parameter() falls
// back to.
constexpr FloatParameter kFloats[] = {
    {"rbas", "radius of the base of the domain", "microns", &PB::rbas},
    {"rdepth", "height of the domain", "microns", &PB::rdepth},
    {"deltax", "spatial resolution", "microns", &PB::deltax},
    {"tpulse", "duration of each pulse", "ms", &PB::tpulse},
    {"fhz", "frequency at which the pulses are delivered", "Hz", &PB::fhz},
    {"tsimul", "duration of the simulation", "ms", &PB::tsimul},
    {"di0", "unitary current per channel", "pA", &PB::di0},
    {"difca", "diffusion coefficient of ions", "micron**2/s", &PB::difca},
    {"difbf", "diffusion coefficient of buffer 1", "micron**2/s", &PB::difbf},
    {"difbm", "diffusion coefficient of buffer 2", "micron**2/s", &PB::difbm},
    {"caini", "basal concentration of calcium", "microMol", &PB::caini},
    {"bfixed", "concentration of buffer 1", "microMol", &PB::bfixed},
    {"bmobil", "concentration of buffer 2", "microMol", &PB::bmobil},
    {"dkbf", "forward binding rate of the endogenous buffer", "Mol**-1s**-1", &PB::dkbf},
    {"dkdf", "dissociation constant of the endogenous buffer", "microMol", &PB::dkdf},
    {"dkbm", "forward binding rate of the exogenous buffer", "Mol**-1s**-1", &PB::dkbm},
    {"dkdm", "dissociation constant of the exogenous buffer", "microMol", &PB::dkdm},
    {"dkbs", "forward binding rate of the secretory sensor", "Mol**-1s**-1", &PB::dkbs},
    {"dkds", "dissociation constant of the secretory sensor", "microMol", &PB::dkds},
    {"fusrat", "fusion rate", "s**-1", &PB::fusrat},
};

// Example: 3 prints as "3", 2.5 as "2.5", and 1e20 as "1e+20" because whole numbers of 1e15 or
// more switch to %g.
std::string number(double value) {
  char text[32];
  // Counts print whole while they are not astronomical.
  std::snprintf(text, sizeof text, std::fabs(value) < 1e15 && value == std::trunc(value) ? "%.0f" : "%g",
                value);
  return text;
}

// "label name = value unit" of one float parameter.
std::string quoted(const PB& p, const FloatParameter& f) {
  return std::string(f.label) + " " + f.name + " = " + number(p.*f.field) + " " + f.unit;
}

// The message starts a sentence.
std::string sentence(std::string text) {
  // The first byte goes through unsigned char so toupper never sees a negative value.
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// A linear search by name over the small table; lookups compare full strings, not prefixes.
const FloatParameter& parameter(const char* name) {
  for (const FloatParameter& f : kFloats) {
    if (std::string(f.name) == name) return f;
  }
  return kFloats[0];  // every caller names a parameter of the table
}

std::string quoted(const PB& p, const char* name) { return quoted(p, parameter(name)); }

// The domain as the run will build it.
struct Domain {
  int nr = 0, nz = 0, total_cells = 0;
  std::array<int, kLayers> layer_radius{};
  std::array<int, kLayers> layer_cells{};
  RowTable rows{};
  float deltax = 0.0f;  // the adjusted cell edge
};

// The domain is built with the same geometry calls the run uses, so cell counts, layer sizes and
// the adjusted cell edge match what the run will see.
std::unique_ptr<Domain> domain_of(const PB& p) {
  auto d = std::make_unique<Domain>();
  d->nr = cells_along(p.rbas, p.deltax);
  d->nz = cells_along(p.rdepth, p.deltax);
  int imicro = p.imicro;
  setup_geometry(imicro, d->nr, d->nz, d->layer_radius, d->rows, d->layer_cells, d->total_cells);
  d->deltax = adjusted_deltax(p.rbas, d->layer_radius[1]);
  return d;
}

std::string no_time_step(const PB& p, const Domain& d, const TimeStep& step) {
  // The causes are tried in order: no cell size first, then no calcium diffusion, and otherwise a
  // time step that is 0 or not finite.
  if (!(d.deltax > 0.0f)) return quoted(p, "rbas") + ": the cells have no size, so there is no time step.";
  if (p.difca == 0.0f)
    return quoted(p, "difca") + ": calcium does not diffuse, so there is no time step.";
  return quoted(p, "rbas") + " and " + quoted(p, "difca") + ": the time step (" +
         number(step.dt_ms) + " ms) is 0 or beyond the floats, so there is no usable time step.";
}

// Lists grow by doubling: their memory is the next power of two of records.
double list_bytes(double records, std::size_t record_size) {
  // Example: 1000 records of 8 bytes count as 1024 records, 8192 bytes; 0 or fewer records count
  // as none.
  if (records <= 0) return 0.0;
  return std::exp2(std::ceil(std::log2(records))) * static_cast<double>(record_size);
}

// The results store of a whole run: per step the secretion records and the
// slice points, and every map and frame of the membrane layer once.
double store_bytes(const PB& p, const Domain& d, double steps) {
  // Slices are limited to the domain's depth and the store's capacity; with ibuf 1 each slice
  // keeps five series (calcium and both buffer states), otherwise only calcium.
  const int slices = std::clamp(p.nslice, 0, std::min(kMaxSlices, d.nz));
  const int series = slices * (p.ibuf == 1 ? 5 : 1);
  // Up to kMaxMaps user maps plus one animation frame per step up to 25, each frame or map holding
  // every cell of membrane layer 1.
  const int pictures = std::clamp(p.nmaps, 0, kMaxMaps) + static_cast<int>(std::min(steps, 25.0));
  return 2 * list_bytes(steps, sizeof(SecretionPoint)) +
         series * list_bytes(steps, sizeof(SeriesPoint)) +
         pictures * list_bytes(d.layer_cells[1], sizeof(MapCell));
}

std::string megabytes(double bytes) { return number(std::ceil(bytes / 1048576.0)) + " MB"; }

std::string bad_float(const PB& p) {
  for (const FloatParameter& f : kFloats) {
    const float value = p.*f.field;
    // The negated test also rejects NaN, which fails every comparison.
    if (!(std::isfinite(value) && value >= 0.0f)) return quoted(p, f) + ": not a number of 0 or more.";
  }
  return {};
}

// Step counts as the run truncates them.
struct Steps {
  double run, pulse, gap;
};

Steps steps_of(const PB& p, const TimeStep& step) {
  const double dt_ms = step.dt_ms;
  const double run = std::trunc(p.tsimul / dt_ms);
  // With fhz of 0 the gap is the whole run, so there is no second pulse. Example: fhz 50 and dt_ms
  // 0.001 give 1000/50/0.001 = 20000 gap steps.
  return {run, std::trunc(p.tpulse / dt_ms), p.fhz > 0.0f ? std::trunc(1000.0 / p.fhz / dt_ms) : run};
}

std::string too_many_steps(const PB& p, const Steps& s) {
  // Builds "what: before N time steps after, more than the engine can count (limit)." for each
  // kind of step count.
  const auto beyond = [](const std::string& what, const char* before, double steps,
                         const char* after, double limit) {
    return what + ": " + before + number(steps) + " time steps" + after +
           ", more than the engine can count (" + number(limit) + ").";
  };
  if (s.run > kStepLimit) return beyond(quoted(p, "tsimul"), "", s.run, "", kStepLimit);
  if (s.pulse > kIntLimit) return beyond(quoted(p, "tpulse"), "pulses of ", s.pulse, "", kIntLimit);
  if (s.gap > kIntLimit) return beyond(quoted(p, "fhz"), "", s.gap, " from pulse to pulse", kIntLimit);
  // Pulse plus gap is tested separately because each may fit an int while their sum, the pulse
  // period, does not.
  if (s.pulse + s.gap > kIntLimit)
    return beyond(quoted(p, "tpulse") + " and " + quoted(p, "fhz"), "a pulse period of ",
                  s.pulse + s.gap, "", kIntLimit);
  return {};
}

// Each buffer's molecules, and every calcium ion that can be in the domain
// at once: the free ones, as many as the buffers could hold, and the influx.
std::string too_many_particles(const PB& p, const Domain& d, const TimeStep& step, const Steps& s) {
  // Values are rounded through float along the way so the estimate uses the same precision as the
  // counts the run derives.
  const double cell_volume = static_cast<float>(std::pow(static_cast<double>(d.deltax), 3));
  const double volume = static_cast<float>(d.total_cells * cell_volume);
  // One microMolar in one cubic micron holds about 602.2 molecules.
  const double per_um3 = 602.2f;
  const double buffer1 = p.bfixed * per_um3 * volume;
  const double buffer2 = p.bmobil * per_um3 * volume;
  const auto beyond = [&](const char* name, double count, const char* kind) {
    return quoted(p, name) + ": " + number(count) + " " + kind +
           " in the domain, more than the engine can count (" + number(kCountLimit) + ").";
  };
  if (buffer1 > kCountLimit) return beyond("bfixed", buffer1, "buffer molecules");
  if (buffer2 > kCountLimit) return beyond("bmobil", buffer2, "buffer molecules");
  // Each vesicle's cell holds nbst sensor sites, free or bound.
  const double vesicles = std::clamp(p.nvestot, 0, kMaxObjects);
  const double sensors = vesicles * std::max(p.nbst, 0);
  if (sensors > kCountLimit)
    return "Number of binding sites of the secretory vesicles nbst = " + number(p.nbst) + ": " +
           number(sensors) + " sensor sites in the domain, more than the engine can count (" +
           number(kCountLimit) + ").";

  const double free_calcium = p.caini * per_um3 * volume;
  // A current of di0 pA carries di0 * 1e7/1.602 elementary charges per second; halving gives
  // calcium ions, each with two charges, and step.dt turns that into ions per step per channel.
  const double ions_per_step = p.di0 * static_cast<double>(1e7f) / 1.602f / 2.0f * step.dt;
  // Channels open for at least one pulse, and never longer than the run.
  const double open_steps = std::min(s.run, std::max(p.npulses, 1) * s.pulse);
  const double channels = std::clamp(p.ncha, 0, std::min(d.layer_cells[1], kMaxObjects));
  const double influx = open_steps * channels * ions_per_step;
  const double calcium = free_calcium + buffer1 + buffer2 + influx;
  if (!(calcium > kCountLimit)) return {};
  // The message blames the largest term: the influx if it is at least the free calcium and at
  // least both buffers together, else the free calcium if at least the buffers, else the larger
  // buffer.
  const char* cause = influx >= free_calcium && influx >= buffer1 + buffer2 ? "di0"
                      : free_calcium >= buffer1 + buffer2                   ? "caini"
                      : buffer1 >= buffer2                                  ? "bfixed"
                                                                            : "bmobil";
  return beyond(cause, calcium, "calcium ions");
}

// A release probability above 1 in a time step releases more ions than are
// bound, making particles out of nothing until the counts overflow.
std::string release_beyond_one(const PB& p, const TimeStep& step) {
  struct Release {
    const char* rate;
    const char* constant;
    bool source;
  };
  // A reaction is checked only when something can be bound to it: a nonzero buffer concentration,
  // or vesicles with sensor sites.
  const Release releases[] = {{"dkbf", "dkdf", p.bfixed > 0.0f},
                              {"dkbm", "dkdm", p.bmobil > 0.0f},
                              {"dkbs", "dkds", p.nvestot > 0 && p.nbst > 0}};
  for (const Release& r : releases) {
    // The release rate is the binding rate times the dissociation constant, microMolar turned to
    // Molar by 1e-6. Example: rate 1e8, constant 10 and dt 1e-6 give q = 1e-3.
    const double q = static_cast<double>(p.*parameter(r.rate).field) *
                     p.*parameter(r.constant).field * step.dt * 1e-6;
    if (r.source && q > 1.0)
      return quoted(p, r.rate) + " and " + quoted(p, r.constant) +
             ": a bound ion is released with probability " + number(q) +
             " in one time step, more than 1; the particle counts would go beyond the engine's "
             "range.";
  }
  return {};
}

std::string store_beyond_memory(const PB& p, const Domain& d, const Steps& s,
                                std::uint64_t memory_available_bytes) {
  const double bytes = store_bytes(p, d, s.run);
  // The negated test leaves a NaN estimate unrefused.
  if (!(bytes > static_cast<double>(memory_available_bytes))) return {};
  return quoted(p, "tsimul") + ": the results of " + number(s.run) + " time steps need about " +
         megabytes(bytes) + " of memory, more than the " +
         megabytes(static_cast<double>(memory_available_bytes)) + " this process may use.";
}

// Floats are checked before the domain is built and the time step before steps_of, since steps_of
// divides by dt_ms.
std::string first_refusal(const PB& p, std::uint64_t memory_available_bytes) {
  std::string refusal = bad_float(p);
  if (!refusal.empty()) return refusal;
  const std::unique_ptr<Domain> domain = domain_of(p);
  const TimeStep step = time_step(domain->deltax, p.difca);
  if (!(step.dt > 0.0f && std::isfinite(step.dt_ms) && step.dt_ms > 0.0f))
    return no_time_step(p, *domain, step);
  const Steps steps = steps_of(p, step);
  // All four checks run before the loop, as the list is built first; only the first non-empty
  // message in this order is returned.
  for (std::string next : {too_many_steps(p, steps), too_many_particles(p, *domain, step, steps),
                           release_beyond_one(p, step),
                           store_beyond_memory(p, *domain, steps, memory_available_bytes)}) {
    if (!next.empty()) return next;
  }
  return {};
}

bool on_membrane(const Domain& d, int x, int y) {
  // A position is on the membrane when its row is within layer 1's radius and its column within
  // that row's extent.
  return std::abs(y) <= d.layer_radius[1] && std::abs(x) <= d.rows(1, y);
}

// The first `count` user positions of the tables that lie on no membrane
// cell of the domain: "2 channel positions lie outside the domain and
// inject nothing; first at (100, 100)".
std::string positions_off_domain(const Domain& d, const std::array<int, kMaxObjects>& xs,
                                 const std::array<int, kMaxObjects>& ys, int count,
                                 const char* kind, const char* effect_of_one,
                                 const char* effect_of_many) {
  int outside = 0;
  std::size_t first = 0;
  // Only the first count entries of the tables are examined, with count clamped to 0..kMaxObjects.
  for (std::size_t i = 0; i < static_cast<std::size_t>(std::clamp(count, 0, kMaxObjects)); ++i) {
    if (on_membrane(d, xs[i], ys[i])) continue;
    // Counts every outside position but remembers only the index of the first, which the message
    // quotes.
    if (outside++ == 0) first = i;
  }
  if (outside == 0) return {};
  const bool one = outside == 1;
  return std::to_string(outside) + " " + kind + (one ? " position lies" : " positions lie") +
         " outside the domain and " + (one ? effect_of_one : effect_of_many) + "; first at (" +
         std::to_string(xs[first]) + ", " + std::to_string(ys[first]) + ")";
}

}  // namespace

// Notices do not stop the run; each is a sentence, and empty lines are dropped by add.
std::vector<std::string> run_notices(const ParameterBlock& p, const UserPositions& user) {
  std::vector<std::string> notices;
  const std::unique_ptr<Domain> domain = domain_of(p);
  const auto add = [&notices](std::string line) {
    if (!line.empty()) notices.push_back(sentence(std::move(line)));
  };
  // Channel positions are checked only when idncha is 2, and only as many as ncha or the membrane
  // layer's cell count, whichever is smaller.
  if (p.idncha == 2)
    add(positions_off_domain(*domain, user.calpos_x, user.calpos_y,
                             std::min(p.ncha, domain->layer_cells[1]), "channel",
                             "injects nothing", "inject nothing"));
  if (p.ivesi == 2)
    add(positions_off_domain(*domain, user.vespos_x, user.vespos_y, p.nvestot, "vesicle",
                             "can never fuse", "can never fuse"));
  // A map is taken at the step its time falls in, counted from 1 to the
  // run's last step: a time before the first step or after the last gives none.
  const TimeStep step = time_step(domain->deltax, p.difca);
  // With no usable time step the map check is skipped, as first_refusal then refuses the run
  // anyway.
  if (step.dt_ms > 0.0f && std::isfinite(step.dt_ms)) {
    const double last_step = std::trunc(static_cast<double>(p.tsimul) / step.dt_ms);
    int missed = 0;
    float first = 0.0f;
    for (int i = 0; i < std::clamp(p.nmaps, 0, kMaxMaps); ++i) {
      const float time = p.tmap[static_cast<std::size_t>(i)];
      const double map_step = std::trunc(static_cast<double>(time) / step.dt_ms);
      // Example: dt_ms 0.01 and tsimul 5 give a last step of 500; a map at 0.005 ms falls in step
      // 0 and one at 6 ms in step 600, and both are counted as missed.
      if (map_step >= 1.0 && map_step <= last_step) continue;
      if (missed++ == 0) first = time;
    }
    if (missed > 0)
      add(std::to_string(missed) + (missed == 1 ? " map time is" : " map times are") +
          " not reached by the run (0, or beyond the simulated " + number(p.tsimul) +
          " ms) and " + (missed == 1 ? "gives" : "give") + " no map; first at " + number(first) +
          " ms");
  }
  return notices;
}

// Uses the memory this process may still take right now, so the same parameters can pass or fail
// depending on the machine's state.
std::string run_refusal(const ParameterBlock& p) { return run_refusal(p, memory_available()); }

std::string run_refusal(const ParameterBlock& p, std::uint64_t memory_available_bytes) {
  // An empty refusal stays empty, meaning the run may start.
  return sentence(first_refusal(p, memory_available_bytes));
}

}  // namespace qv

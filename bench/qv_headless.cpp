// Development tool: loads a parameter file as File > Open does, optionally
// saves it back, runs the simulation and reports timings, and can dump the
// whole results store in a canonical text form.
//
//   qv-headless PARAMS.xml [--dump FILE] [--save FILE] [--no-run] [--threads N] [--portable]
//               [--literal | --literal-reactions]

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "core/engine_data.h"
#include "fast/engine_threads.h"
#include "fast/usable_processors.h"
#include "fast/wide_vectors.h"
#include "file_replacement.h"
#include "open_parameter_file.h"
#include "parameter_file.h"
#include "results_dump.h"
#include "run/engine_reset.h"
#include "run/results_store.h"
#include "run/run_checks.h"
#include "run/run_driver.h"
#include "run/time_loop.h"
#include "standard_streams.h"

namespace {

int usage() {
  std::cerr << "usage: qv-headless PARAMS.xml [--dump FILE] [--save FILE] [--no-run] "
               "[--threads N] [--portable] [--literal | --literal-reactions]\n";
  return 2;
}

// A positive decimal count, nothing else; 0 when the text is not one.
int positive_count(const char* text) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0 || value <= 0 || value > INT_MAX) return 0;
  return static_cast<int>(value);
}

// More threads than the processors this process may use only slow the
// sweeps down.
int within_processors(int threads) {
  const int processors = qv::usable_processors();
  if (threads <= processors) return threads;
  std::cerr << "qv-headless: --threads " << threads << " lowered to " << processors
            << ", the processors this process may use\n";
  return processors;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any file is opened: none may take a closed stream's number and
  // receive the lines printed for it.
  if (!qv::open_closed_standard_streams()) {
    std::perror("qv-headless: cannot open /dev/null for a closed standard stream");
    return 2;
  }
  std::string params, dump_path, save_path;
  bool run = true;
  bool portable = false;  // the sweeps' portable forms even where AVX-512 is present
  // The literal sweeps (all, or the reactions only), cell by cell: a check
  // of the engine's results on any file, and a baseline for the benchmark.
  qv::SweepForms forms = qv::SweepForms::Fast;
  int threads = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--dump" || arg == "--save") {
      const char* v = value();
      if (!v) return usage();
      // An empty name is no file: refused, never taken as "do not write".
      if (*v == '\0') {
        std::cerr << "qv-headless: " << arg << " needs a file name, not an empty one\n";
        return 2;
      }
      (arg == "--dump" ? dump_path : save_path) = v;
    } else if (arg == "--no-run") {
      run = false;
    } else if (arg == "--portable") {
      portable = true;
    } else if (arg == "--literal") {
      forms = qv::SweepForms::Literal;
    } else if (arg == "--literal-reactions") {
      forms = qv::SweepForms::LiteralReactions;
    } else if (arg == "--threads") {
      const char* v = value();
      if (!v) return usage();
      threads = positive_count(v);
      if (threads == 0) {
        std::cerr << "qv-headless: --threads needs a positive whole number, not \"" << v << "\"\n";
        return 2;
      }
      threads = within_processors(threads);
    } else if (!arg.empty() && arg[0] == '-') {
      return usage();
    } else if (params.empty()) {
      params = arg;
    } else {
      return usage();
    }
  }
  if (params.empty()) return usage();
  // Beyond a file-size limit, a write fails instead of ending the process, so
  // that --save and --dump report it (and the saved-over file stays whole).
  std::signal(SIGXFSZ, SIG_IGN);

  std::string errors;
  // What File > Open costs: the reset of the engine and the load.
  const auto open_start = std::chrono::steady_clock::now();
  if (!qv::open_parameter_file(params, errors)) {
    std::cerr << errors;
    return 2;
  }
  std::printf("open_seconds: %.4f\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - open_start).count());
  for (const std::string& notice : qv::map_time_notices())
    std::cerr << "qv-headless: " << notice << "\n";
  qv::SaveError save_error;
  if (!save_path.empty() && qv::save_parameter_file(save_path.c_str(), &save_error) != 1) {
    std::cerr << "cannot save " << save_path << ": " << qv::save_error_text(save_error) << "\n";
    return 1;
  }
  if (run) {
    const std::string refusal = qv::run_refusal(qv::engine().params);
    if (!refusal.empty()) {
      std::cerr << "qv-headless: cannot run " << params << ": " << refusal << "\n";
      return 2;
    }
    // What the run will not do that the file asks for; the run goes on.
    for (const std::string& notice : qv::run_notices(qv::engine().params, qv::engine().user))
      std::cerr << "qv-headless: " << notice << "\n";
    qv::set_engine_threads(threads);
    qv::use_wide_vectors(!portable);
    qv::use_sweep_forms(forms);
    std::printf("wide_vectors: %d\n", qv::wide_vectors() ? 1 : 0);
    qv::set_phase_timing(true);
    const auto start = std::chrono::steady_clock::now();
    std::string failure;
    if (qv::run_simulation_reporting(failure) < 0) {
      std::cerr << "qv-headless: The simulation stopped: " << failure << "\n";
      return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const qv::EngineData& e = qv::engine();
    int total_fusions = 0;
    float t = 0;
    const int last = qv::series_length(qv::kSecretionTotalSeries) - 1;
    if (last >= 0) qv::get_secretion_total_point(t, total_fusions, last);
    const double cell_steps = static_cast<double>(e.total_cells) * e.nsteps;
    const qv::PhaseTimes& phases = qv::last_phase_times();
    const double phase_sum =
        phases.influx + phases.diffusion + phases.reactions + phases.fusion_and_records;
    auto share = [&](double phase) { return phase_sum > 0 ? 100.0 * phase / phase_sum : 0.0; };
    std::printf("nsteps: %d\n", e.nsteps);
    std::printf("total_cells: %d\n", e.total_cells);
    std::printf("final_iseed: %d\n", e.iseed);
    std::printf("total_fusions: %d\n", total_fusions);
    std::printf("threads: %d\n", qv::threads_for_cells(e.total_cells));
    std::printf("time_loop_seconds: %.3f\n", seconds);
    std::printf("ns_per_cell_step: %.1f\n", cell_steps > 0 ? seconds * 1e9 / cell_steps : 0.0);
    std::printf("share_influx_percent: %.1f\n", share(phases.influx));
    std::printf("share_diffusion_percent: %.1f\n", share(phases.diffusion));
    std::printf("share_reactions_percent: %.1f\n", share(phases.reactions));
    std::printf("share_fusion_and_records_percent: %.1f\n", share(phases.fusion_and_records));
  }
  // Taken before the reset empties the store, written after every line of
  // the run: a dump to standard output comes last.
  const std::string dump = dump_path.empty() ? std::string() : qv::dump_results();
  if (run) {
    // What the window's New costs after this run.
    const auto start = std::chrono::steady_clock::now();
    qv::reset_engine();
    qv::clear_positions();
    std::printf("reset_after_run_seconds: %.4f\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  qv::SaveError dump_error;
  if (!dump_path.empty() && !qv::replace_file_contents(dump_path, dump, dump_error)) {
    std::cerr << "cannot write " << dump_path << ": " << qv::save_error_text(dump_error) << "\n";
    return 1;
  }
  // Results that never reached standard output (a full disk, a closed pipe)
  // are a failure, not a run that went well.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::cerr << "qv-headless: cannot write the results to standard output: "
              << std::strerror(errno) << "\n";
    return 1;
  }
  return 0;
}

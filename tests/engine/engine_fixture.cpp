/*
 * Implements the fixture helpers on the shared engine() data. build_domain resets first, then sets
 * imicro, nr and nz before setup_geometry fills the layer radii, row half-widths and cell counts.
 * draws_between replays uniform_random from one state. TearDown restores hooks, clock and sweep
 * forms before resetting.
 */
#include "engine_fixture.h"

#include "core/domain_cells.h"
#include "core/geometry.h"
#include "core/random.h"
#include "run/engine_reset.h"
#include "run/time_loop.h"

namespace qv::test {

void build_domain(int imicro, int nr, int nz) {
  EngineData& e = engine();
  reset_engine();
  e.params.imicro = imicro;
  e.nr = nr;
  e.nz = nz;
  // setup_geometry reads imicro, nr and nz, so these must be set before the call.
  setup_geometry(e.params.imicro, e.nr, e.nz, e.layer_radius, e.row_halfwidth, e.layer_cells,
                 e.total_cells);
}

long long domain_total(const SpeciesGrid& grid) {
  const EngineData& e = engine();
  long long total = 0;
  for_each_domain_cell(e, [&](int x, int y, int z) { total += grid(x, y, z); });
  return total;
}

long long draws_between(int from, int to, long long limit) {
  int seed = from;
  // n runs from 0 to limit, so equal states give 0. If to is not reached within limit draws, the
  // result is -1.
  for (long long n = 0; n <= limit; ++n) {
    if (seed == to) return n;
    uniform_random(seed);
  }
  return -1;
}

void EngineTest::SetUp() { reset_engine(); }

void EngineTest::TearDown() {
  set_stop_check_hook(nullptr);
  set_wall_clock(nullptr);
  // Back to the Fast forms, so a test that switched them does not pass them on to the next one.
  use_sweep_forms(SweepForms::Fast);
  reset_engine();
}

}  // namespace qv::test

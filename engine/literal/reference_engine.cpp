/*
 * Runs diffusion and reaction passes on the engine's own grids, with one seed for every draw.
 * reference_diffuse_species spreads one species grid cell by cell. reference_react builds each
 * cell's counts, adding sensor counts on layer-1 cells that hold a vesicle, and runs
 * reference_react_cell on them. That function takes its plan from plan_for_cell, shuffles each
 * sub-step's due reactions, and applies binding and release runs through LiteralCell.
 */
#include "literal/reference_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/placement.h"
#include "core/random.h"
#include "fast/reactions.h"

namespace qv {

namespace {

// One draw decides one axis: u ≤ 0.5 stays (odds 1/2), u < 0.75 steps back, and the rest step
// forward (1/4 each).
int axis_offset(float u) {
  if (u <= 0.5f) return 0;
  return u < 0.75f ? -1 : 1;
}

// Visits layers 1 to nz, rows y within ±layer_radius, and x fastest within ±row_halfwidth(z, y);
// this order decides whose draws come first.
template <typename Visit>
void for_each_cell(const EngineData& e, Visit&& visit) {
  for (int z = 1; z <= e.nz; ++z) {
    const int radius = e.layer_radius[static_cast<size_t>(z)];
    for (int y = -radius; y <= radius; ++y) {
      const int half = e.row_halfwidth(z, y);
      for (int x = -half; x <= half; ++x) visit(x, y, z);
    }
  }
}

}  // namespace

void reference_diffuse_species(int& seed, SpeciesGrid& grid) {
  const EngineData& e = engine();
  // One work grid serves every call; only the cells visited are zeroed and read, so whatever an
  // earlier call left there does not matter.
  static SpeciesGrid arrived;
  for_each_cell(e, [&](int x, int y, int z) { arrived(x, y, z) = 0; });
  auto move = [&](int x, int y, int z, int tx, int ty, int tz, int count) {
    grid(tx, ty, tz) += count;
    arrived(tx, ty, tz) += count;
    grid(x, y, z) -= count;
    arrived(x, y, z) -= count;
  };
  for_each_cell(e, [&](int x, int y, int z) {
    // When a cell is reached, arrived holds only what hopped in from earlier cells, so this
    // difference is its start count: 5 plus 3 arrivals gives 8 − 3 = 5.
    const int n = grid(x, y, z) - arrived(x, y, z);
    const int blocks = n / 64;
    const int singles = n - 64 * blocks;
    // Each single uses three draws, x then y then z, even when the hop is refused; a refused hop
    // leaves the particle in place.
    for (int i = 0; i < singles; ++i) {
      const int dx = axis_offset(uniform_random(seed));
      const int dy = axis_offset(uniform_random(seed));
      const int dz = axis_offset(uniform_random(seed));
      if (inside_domain(e, x + dx, y + dy, z + dz)) move(x, y, z, x + dx, y + dy, z + dz, 1);
    }
    if (blocks <= 0) return;
    for (int dz = -1; dz <= 1; ++dz)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          // An offset with k moving axes has odds (1/2)^(3−k)(1/4)^k = (8 >> k)/64. So 130
          // particles (2 blocks, 2 singles) keep 16 from the blocks and send 8 to each face
          // neighbour, 4 to each edge neighbour and 2 to each corner neighbour.
          const int k = (dx != 0) + (dy != 0) + (dz != 0);
          if (inside_domain(e, x + dx, y + dy, z + dz)) {
            move(x, y, z, x + dx, y + dy, z + dz, (8 >> k) * blocks);
          }
        }
  });
}

namespace {

// The chemistry of one cell for one step, written straight from its rules:
// sub-steps and periods from the planner, the due reactions of each
// sub-step in a random order, binding and release runs with their
// corrections and rescalings. Uses the literal binomial draw.
struct LiteralCell {
  int& seed;
  std::int64_t ca, b1, cab1, b2, cab2, s, cas;

  std::int64_t events(std::int64_t trials, float p) {
    const float x = static_cast<float>(static_cast<double>(trials) * p);
    if (x < 10.0f) {
      int n = static_cast<int>(trials), k = 0;
      binomial_random(n, p, seed, k);
      return k;
    }
    return static_cast<std::int64_t>(x);
  }
  void bind(std::int64_t& partner, std::int64_t& product, float& w) {
    std::int64_t k = 0;
    // With no calcium or no partner, k stays 0 and the rescale below leaves w unchanged.
    if (ca != 0 && partner != 0) {
      k = events(ca, w);
      ca -= k;
      partner -= k;
      product += k;
      if (partner < 0) {
        const std::int64_t f = -partner;
        partner += f, ca += f, product -= f;
      }
      if (ca < 0) {
        const std::int64_t f = -ca;
        partner += f, ca += f, product -= f;
      }
    }
    if (partner != 0) w = static_cast<float>(static_cast<double>(partner) * w / static_cast<double>(k + partner));
  }
  void release(std::int64_t& partner, std::int64_t& source, float q, float& w) {
    std::int64_t k = 0;
    if (source != 0) {
      k = events(source, q);
      ca += k;
      partner += k;
      source -= k;
    }
    if (partner != 0 && partner != k) {
      w = static_cast<float>(static_cast<double>(partner) * w / static_cast<double>(partner - k));
    }
    if (w > 0.25f) w = static_cast<float>(1.0 - static_cast<float>(std::exp(-static_cast<double>(w))));
  }
};

}  // namespace

void reference_react_cell(int& seed, CellCounts& c, bool vesicle_cell) {
  const EngineData& e = engine();
  const SubstepPlan plan = plan_for_cell(c, vesicle_cell);
  const int reactions = vesicle_cell ? 6 : 4;
  const int n = plan.substeps;
  int period[6];
  for (int i = 0; i < 6; ++i) period[i] = static_cast<int>(plan.period[static_cast<size_t>(i)]);
  // Scales rate by period over n: a reaction due every period sub-steps runs n / period times, so
  // rate 0.2, period 2 and n 4 give 0.1 per run over 2 runs.
  auto scaled = [&](float rate, int i) { return static_cast<float>(static_cast<double>(rate) * period[i] / n); };
  float w1 = scaled(plan.r1, 0), w2 = scaled(plan.r2, 1), w5 = scaled(plan.r5, 4);
  const float q3 = scaled(e.p_unbind_b1, 2), q4 = scaled(e.p_unbind_b2, 3), q6 = scaled(e.p_unbind_sensor, 5);
  LiteralCell cell{seed, c.ca, c.b1, c.cab1, c.b2, c.cab2, c.s, c.cas};
  for (int b = 1; b <= n; ++b) {
    std::vector<int> due;
    for (int i = 1; i <= reactions; ++i) {
      if (b % period[i - 1] == 0) due.push_back(i);
    }
    std::vector<int> order;
    while (!due.empty()) {
      const int m = static_cast<int>(due.size());
      const float u = uniform_random(seed);
      // Picks without replacement: each remaining due reaction is chosen at about 1/m odds, with
      // one draw per pick, even when m is 1.
      const int pick = std::min(static_cast<int>(static_cast<double>(u) * m + 1.0), m);
      order.push_back(due[static_cast<size_t>(pick - 1)]);
      due.erase(due.begin() + (pick - 1));
    }
    for (int r : order) {
      switch (r) {
        case 1: cell.bind(cell.b1, cell.cab1, w1); break;
        case 2: cell.bind(cell.b2, cell.cab2, w2); break;
        case 3: cell.release(cell.b1, cell.cab1, q3, w1); break;
        case 4: cell.release(cell.b2, cell.cab2, q4, w2); break;
        case 5: cell.bind(cell.s, cell.cas, w5); break;
        case 6: cell.release(cell.s, cell.cas, q6, w5); break;
      }
    }
  }
  c = CellCounts{static_cast<int>(cell.ca), static_cast<int>(cell.b1), static_cast<int>(cell.cab1),
                 static_cast<int>(cell.b2), static_cast<int>(cell.cab2), static_cast<int>(cell.s),
                 static_cast<int>(cell.cas)};
}

void reference_react(int& seed) {
  EngineData& e = engine();
  for_each_cell(e, [&](int x, int y, int z) {
    bool vesicle_cell = false;
    if (z == 1) {
      for (int k = 1; k <= e.nves_left; ++k) {
        if (e.ves_x(k) == x && e.ves_y(k) == y) vesicle_cell = true;
      }
    }
    // Cells off layer 1 or without a vesicle get zero sensor counts, and only reactions 1 to 4 run
    // for them.
    CellCounts c{e.nca(x, y, z), e.nb1(x, y, z), e.ncab1(x, y, z), e.nb2(x, y, z),
                 e.ncab2(x, y, z), 0, 0};
    if (vesicle_cell) {
      c.s = e.sensor_free(x, y);
      c.cas = e.sensor_bound(x, y);
    }
    reference_react_cell(seed, c, vesicle_cell);
    e.nca(x, y, z) = c.ca;
    e.nb1(x, y, z) = c.b1;
    e.ncab1(x, y, z) = c.cab1;
    e.nb2(x, y, z) = c.b2;
    e.ncab2(x, y, z) = c.cab2;
    if (vesicle_cell) {
      e.sensor_free(x, y) = c.s;
      e.sensor_bound(x, y) = c.cas;
    }
  });
}

}  // namespace qv

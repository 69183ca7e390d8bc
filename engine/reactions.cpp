#include "reactions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "domain_rows.h"
#include "engine_threads.h"
#include "int_rule.h"
#include "placement.h"
#include "random.h"

namespace qv {

namespace {

float product_f(double a, double b) { return static_cast<float>(a * b); }

// trunc(x) of an expected event count of 10 or more; a NaN count moves
// nothing and an absurdly large one is capped far above any real count.
std::int64_t truncated_mean(float x) {
  if (!(x > 0.0f)) return 0;
  return static_cast<std::int64_t>(std::min(static_cast<double>(x), 4.0e18));
}

// Below this many cells the quiet-cell scan runs on one thread.
constexpr int kParallelReactionCells = 65536;

// Sub-step count from the largest binding rate, and each reaction's period
// from how much slower its expected events are than the fastest one's.
void plan_cell(const float* expected, int reactions, float largest_rate, float threshold,
               SubstepPlan& plan) {
  plan.period.fill(1.0f);
  plan.substeps = substep_count(largest_rate, threshold);
  if (plan.substeps <= 1) {
    plan.substeps = 1;
    return;
  }
  float largest = expected[0] > expected[1] ? expected[0] : expected[1];
  for (int i = 2; i < reactions; ++i) {
    if (expected[i] > largest) largest = expected[i];
  }
  for (int i = 0; i < reactions; ++i) {
    const float ratio = std::fabs(expected[i]) > 0.0001f
                            ? static_cast<float>(static_cast<double>(largest) / expected[i])
                            : 1.0f;
    if (plan.substeps > ratio) {
      float c = ratio;
      int halvings = 0;
      while (c > 2.0f) {
        c = c / 2.0f;
        ++halvings;
      }
      plan.period[static_cast<size_t>(i)] = static_cast<float>(1 << halvings);
    } else {
      plan.period[static_cast<size_t>(i)] = static_cast<float>(plan.substeps);
    }
  }
}

// Binding of calcium to a partner (buffer or sensor site), with the
// corrections that keep both counts non-negative, then the rescaling of the
// binding probability to the new number of free partners.
}  // namespace

void bind_run(int& seed, std::int64_t& ca, std::int64_t& partner, std::int64_t& product, float& w) {
  std::int64_t k = 0;
  if (ca != 0 && partner != 0) {
    const float x = product_f(static_cast<double>(ca), w);
    if (x < 10.0f) {
      int n = static_cast<int>(ca);
      int drawn = 0;
      binomial_random(n, w, seed, drawn);
      k = drawn;
    } else {
      k = truncated_mean(x);
    }
    ca -= k;
    partner -= k;
    product += k;
    if (partner < 0) {
      const std::int64_t f = -partner;
      partner += f;
      ca += f;
      product -= f;
    }
    if (ca < 0) {
      const std::int64_t f = -ca;
      partner += f;
      ca += f;
      product -= f;
    }
  }
  if (partner != 0) {
    w = static_cast<float>(static_cast<double>(partner) * w /
                           (static_cast<double>(k) + static_cast<double>(partner)));
  }
}

// Release of calcium from a bound source, then the matching binding
// probability is rescaled to the grown number of free partners.
void release_run(int& seed, std::int64_t& ca, std::int64_t& partner, std::int64_t& source, float q,
             float& w) {
  std::int64_t k = 0;
  if (source != 0) {
    const float x = product_f(static_cast<double>(source), q);
    if (x < 10.0f) {
      int n = static_cast<int>(source);
      int drawn = 0;
      binomial_random(n, q, seed, drawn);
      k = drawn;
    } else {
      k = truncated_mean(x);
    }
    ca += k;
    partner += k;
    source -= k;
  }
  if (partner != 0 && partner != k) {
    w = static_cast<float>(static_cast<double>(partner) * w /
                           (static_cast<double>(partner) - static_cast<double>(k)));
    if (w > 0.25f) {
      const float decay = static_cast<float>(std::exp(-static_cast<double>(w)));
      w = static_cast<float>(1.0 - static_cast<double>(decay));
    }
  }
}

void plan_substeps(int& ca, int& b1, int& cab1, int& b2, int& cab2, float& threshold,
                   SubstepPlan& plan) {
  const EngineData& e = engine();
  plan.r1 = product_f(b1, e.p_bind_b1);
  plan.r2 = product_f(b2, e.p_bind_b2);
  plan.r5 = 0.0f;
  const float largest = plan.r1 > plan.r2 ? plan.r1 : plan.r2;
  const float expected[4] = {product_f(ca, plan.r1), product_f(ca, plan.r2),
                             product_f(cab1, e.p_unbind_b1), product_f(cab2, e.p_unbind_b2)};
  plan_cell(expected, 4, largest, threshold, plan);
}

void plan_substeps_sensor(int& ca, int& b1, int& cab1, int& b2, int& cab2, int& s, int& cas,
                          float& threshold, SubstepPlan& plan) {
  const EngineData& e = engine();
  plan.r1 = product_f(b1, e.p_bind_b1);
  plan.r2 = product_f(b2, e.p_bind_b2);
  plan.r5 = product_f(s, e.p_bind_sensor);
  float largest = plan.r1 > plan.r2 ? plan.r1 : plan.r2;
  if (plan.r5 > largest) largest = plan.r5;
  const float expected[6] = {product_f(ca, plan.r1),          product_f(ca, plan.r2),
                             product_f(cab1, e.p_unbind_b1),  product_f(cab2, e.p_unbind_b2),
                             product_f(ca, plan.r5),          product_f(cas, e.p_unbind_sensor)};
  plan_cell(expected, 6, largest, threshold, plan);
}

void react_cell(int& seed, CellCounts& counts, bool vesicle_cell) {
  const EngineData& e = engine();
  float threshold = kSubstepThreshold;
  SubstepPlan plan;
  if (vesicle_cell) {
    plan_substeps_sensor(counts.ca, counts.b1, counts.cab1, counts.b2, counts.cab2, counts.s,
                         counts.cas, threshold, plan);
  } else {
    plan_substeps(counts.ca, counts.b1, counts.cab1, counts.b2, counts.cab2, threshold, plan);
  }
  const int reactions = vesicle_cell ? 6 : 4;
  const int n = plan.substeps;
  int period[6];
  for (int i = 0; i < reactions; ++i) period[i] = static_cast<int>(plan.period[static_cast<size_t>(i)]);
  auto scaled = [&](float rate, int i) {
    return static_cast<float>(static_cast<double>(rate) * period[i] / n);
  };
  float w1 = scaled(plan.r1, 0);
  float w2 = scaled(plan.r2, 1);
  const float q3 = scaled(e.p_unbind_b1, 2);
  const float q4 = scaled(e.p_unbind_b2, 3);
  float w5 = vesicle_cell ? scaled(plan.r5, 4) : 0.0f;
  const float q6 = vesicle_cell ? scaled(e.p_unbind_sensor, 5) : 0.0f;

  std::int64_t ca = counts.ca, b1 = counts.b1, cab1 = counts.cab1, b2 = counts.b2,
               cab2 = counts.cab2, s = counts.s, cas = counts.cas;

  // Multipliers one to six draws ahead.
  static const std::array<std::uint32_t, 6> ahead = [] {
    std::array<std::uint32_t, 6> powers{};
    for (int k = 0; k < 6; ++k) powers[static_cast<size_t>(k)] = stream_jump_multiplier(static_cast<std::uint64_t>(k) + 1);
    return powers;
  }();
  for (int b = 1; b <= n; ++b) {
    int due[6];
    int m = 0;
    for (int i = 0; i < reactions; ++i) {
      if (b % period[i] == 0) due[m++] = i + 1;
    }
    int order[6];
    const int length = m;
    // The order draws are consecutive states of the stream: computed side by
    // side from the current state instead of one after another.
    float draws[6];
    const std::uint32_t state = static_cast<std::uint32_t>(seed);
    for (int pos = 0; pos < length; ++pos) {
      const std::uint32_t next = mulmod31(state, ahead[pos]);
      draws[pos] = static_cast<float>(static_cast<int>(next)) * 4.656612873077392578125e-10f;
      if (pos == length - 1) seed = static_cast<int>(next);
    }
    for (int pos = 0; pos < length; ++pos) {
      const float u = draws[pos];
      int pick = static_cast<int>(static_cast<double>(u) * m + 1.0);
      if (pick > m) pick = m;
      order[pos] = due[pick - 1];
      for (int j = pick - 1; j < m - 1; ++j) due[j] = due[j + 1];
      --m;
    }
    for (int pos = 0; pos < length; ++pos) {
      switch (order[pos]) {
        case 1: bind_run(seed, ca, b1, cab1, w1); break;
        case 2: bind_run(seed, ca, b2, cab2, w2); break;
        case 3: release_run(seed, ca, b1, cab1, q3, w1); break;
        case 4: release_run(seed, ca, b2, cab2, q4, w2); break;
        case 5: bind_run(seed, ca, s, cas, w5); break;
        case 6: release_run(seed, ca, s, cas, q6, w5); break;
      }
    }
  }
  counts.ca = static_cast<int>(ca);
  counts.b1 = static_cast<int>(b1);
  counts.cab1 = static_cast<int>(cab1);
  counts.b2 = static_cast<int>(b2);
  counts.cab2 = static_cast<int>(cab2);
  counts.s = static_cast<int>(s);
  counts.cas = static_cast<int>(cas);
}

namespace {

// A cell with no free calcium and nothing bound cannot change: every binding
// needs calcium and every release a bound source. All its reactions have
// period 1, so it consumes exactly N x (reactions) order draws, which the
// sweep skips instead of drawing.
struct PendingCell {
  int grid;     // grid index of the cell
  int x, y;
  bool vesicle;
  long long skip_before;  // draws of quiet cells since the previous busy cell
};

struct ReactionPart {
  std::vector<PendingCell> busy;
  long long trailing_skip = 0;
};

// Marks the membrane cells that hold at least one remaining vesicle.
const std::vector<unsigned char>& vesicle_cells(const List1<int, kMaxObjects>& ves_x,
                                                const List1<int, kMaxObjects>& ves_y,
                                                int nves_left) {
  static std::vector<unsigned char> marks(static_cast<size_t>(kPlaneCells), 0);
  static std::vector<int> marked;
  for (int index : marked) marks[static_cast<size_t>(index)] = 0;
  marked.clear();
  for (int k = 1; k <= std::min(nves_left, kMaxObjects); ++k) {
    if (!on_grid(ves_x(k), ves_y(k))) continue;  // matches no cell of the domain
    const int index = plane_index(ves_x(k), ves_y(k));
    if (!marks[static_cast<size_t>(index)]) {
      marks[static_cast<size_t>(index)] = 1;
      marked.push_back(index);
    }
  }
  return marks;
}

}  // namespace

void react(int& seed, SpeciesGrid& nca, SpeciesGrid& nb1, SpeciesGrid& nb2, SpeciesGrid& ncab1,
           SpeciesGrid& ncab2, MembraneGrid& sensor_free, MembraneGrid& sensor_bound,
           List1<int, kMaxObjects>& ves_x, List1<int, kMaxObjects>& ves_y) {
  const EngineData& e = engine();
  static DomainRows rows;
  static std::vector<int> bounds;
  static std::vector<ReactionPart> parts;
  collect_domain_rows(e, rows);
  const std::vector<unsigned char>& vesicle = vesicle_cells(ves_x, ves_y, e.nves_left);

  // Pass 1, in parallel: find the cells whose reactions can change a count,
  // and the draws of the quiet cells between them.
  const int threads = rows.cells >= kParallelReactionCells ? engine_threads() : 1;
  split_rows(rows, threads, bounds);
  const int part_count = static_cast<int>(bounds.size()) - 1;
  parts.resize(static_cast<size_t>(std::max(part_count, 1)));
  const float p_bind_b1 = e.p_bind_b1, p_bind_b2 = e.p_bind_b2, p_bind_sensor = e.p_bind_sensor;
#pragma omp parallel for num_threads(std::max(part_count, 1)) schedule(static, 1) if (part_count > 1)
  for (int part = 0; part < part_count; ++part) {
    ReactionPart& out = parts[static_cast<size_t>(part)];
    out.busy.clear();
    long long skip = 0;
    for (int r = bounds[part]; r < bounds[part + 1]; ++r) {
      const DomainRow& row = rows.rows[static_cast<size_t>(r)];
      for (int x = -row.half; x <= row.half; ++x) {
        const int index = row.first_grid + x + row.half;
        const bool has_vesicle =
            row.z == 1 && vesicle[static_cast<size_t>(plane_index(x, row.y))] != 0;
        const bool quiet = nca.cells[index] == 0 && ncab1.cells[index] == 0 &&
                           ncab2.cells[index] == 0 &&
                           (!has_vesicle || sensor_bound(x, row.y) == 0);
        if (!quiet) {
          out.busy.push_back(PendingCell{index, x, row.y, has_vesicle, skip});
          skip = 0;
          continue;
        }
        float largest = product_f(nb1.cells[index], p_bind_b1);
        const float r2 = product_f(nb2.cells[index], p_bind_b2);
        if (!(largest > r2)) largest = r2;
        int reactions = 4;
        if (has_vesicle) {
          const float r5 = product_f(sensor_free(x, row.y), p_bind_sensor);
          if (r5 > largest) largest = r5;
          reactions = 6;
        }
        skip += static_cast<long long>(substep_count(largest, kSubstepThreshold)) * reactions;
      }
    }
    out.trailing_skip = skip;
  }

  // Pass 2, in sweep order: the busy cells react with the exact draws, the
  // quiet ones only advance the stream.
  long long carry = 0;
  for (int part = 0; part < part_count; ++part) {
    const ReactionPart& in = parts[static_cast<size_t>(part)];
    for (const PendingCell& cell : in.busy) {
      skip_random(seed, static_cast<std::uint64_t>(carry + cell.skip_before));
      carry = 0;
      const int i = cell.grid;
      CellCounts c{nca.cells[i], nb1.cells[i], ncab1.cells[i], nb2.cells[i], ncab2.cells[i], 0, 0};
      if (cell.vesicle) {
        c.s = sensor_free(cell.x, cell.y);
        c.cas = sensor_bound(cell.x, cell.y);
      }
      react_cell(seed, c, cell.vesicle);
      nca.cells[i] = c.ca;
      nb1.cells[i] = c.b1;
      ncab1.cells[i] = c.cab1;
      nb2.cells[i] = c.b2;
      ncab2.cells[i] = c.cab2;
      if (cell.vesicle) {
        sensor_free(cell.x, cell.y) = c.s;
        sensor_bound(cell.x, cell.y) = c.cas;
      }
    }
    carry += in.trailing_skip;
  }
  skip_random(seed, static_cast<std::uint64_t>(carry));
}

}  // namespace qv

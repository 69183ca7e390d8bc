#include "core/placement.h"

#include <algorithm>
#include <vector>

#include "core/domain_cells.h"
#include "core/geometry.h"
#include "core/random.h"

namespace qv {

namespace {

// Smallest i in -m..m with u <= T(i), T(i) = (i + m + 1) / (2m + 1) held in
// the table's precision (float or double).
template <typename Real>
class CoordinateTable {
 public:
  explicit CoordinateTable(int m) : m_(m), t_(static_cast<size_t>(2 * m + 1)) {
    for (int i = -m; i <= m; ++i) {
      t_[static_cast<size_t>(i + m)] =
          static_cast<Real>(static_cast<double>(i + m + 1) / (2.0 * m + 1.0));
    }
  }
  int lookup(Real u) const {
    // Start near the answer and correct, so the result is the exact table
    // lookup however the estimate rounds.
    int k = static_cast<int>(static_cast<double>(u) * (2.0 * m_ + 1.0));
    k = std::clamp(k, 0, 2 * m_);
    while (k < 2 * m_ && t_[static_cast<size_t>(k)] < u) ++k;
    while (k > 0 && t_[static_cast<size_t>(k - 1)] >= u) --k;
    return k - m_;
  }

 private:
  int m_;
  std::vector<Real> t_;
};

}  // namespace

void place_random(int& seed, int& n, List1<int, kMaxObjects>& X, List1<int, kMaxObjects>& Y) {
  EngineData& e = engine();
  const int choosable = std::max(0, e.layer_cells[1] - 4);
  n = std::min({n, choosable, kMaxObjects});
  if (n <= 0) return;

  const CoordinateTable<float> table(e.nr - 1);
  // Cells already taken by this call, for the distinctness test.
  std::vector<unsigned char> taken(static_cast<size_t>(kPlaneCells), 0);
  for (int k = 1; k <= n; ++k) {
    for (;;) {
      const int y = table.lookup(uniform_random(seed));
      const int x = table.lookup(uniform_random(seed));
      if (std::abs(x) > e.row_halfwidth(1, y)) continue;
      unsigned char& mark = taken[static_cast<size_t>(plane_index(x, y))];
      if (mark) continue;
      mark = 1;
      X(k) = x;
      Y(k) = y;
      break;
    }
  }
}

void distribute_particles(int& seed, std::array<int, kLayers>& layer_cells, int& N,
                          int& total_cells, SpeciesGrid& grid) {
  EngineData& e = engine();
  if (N < 0) N = 0;  // a negative count cannot be placed
  if (total_cells <= 0) return;
  const int share = N / total_cells;
  N -= share * total_cells;

  for_each_domain_cell(e, [&](int x, int y, int z) { grid(x, y, z) = share; });
  if (N == 0) return;

  // Cumulative share of the domain's cells per layer.
  std::vector<double> layer_table(static_cast<size_t>(e.nz) + 1, 0.0);
  for (int z = 1; z <= e.nz; ++z) {
    layer_table[static_cast<size_t>(z)] =
        layer_table[static_cast<size_t>(z) - 1] +
        static_cast<double>(layer_cells[static_cast<size_t>(z)]) / total_cells;
  }
  const int deepest_with_cells = deepest_layer_with_cells(layer_cells, e.nz);
  const CoordinateTable<double> table(e.layer_radius[1]);

  const int remainder = N;
  for (int particle = 0; particle < remainder; ++particle) {
    const double u = uniform_random(seed);
    int z = 1;
    while (z <= e.nz && u > layer_table[static_cast<size_t>(z)]) ++z;
    // Rounding of the sums can leave a draw above the last entry; the
    // deepest layer that has cells takes it (a layer past a cone's apex has
    // none and could never accept the particle).
    if (z > e.nz) z = deepest_with_cells;
    const int radius = e.layer_radius[static_cast<size_t>(z)];
    for (;;) {
      const int y = table.lookup(uniform_random(seed));
      const int x = table.lookup(uniform_random(seed));
      if (std::abs(y) > radius || std::abs(x) > e.row_halfwidth(z, y)) continue;
      grid(x, y, z) += 1;
      break;
    }
  }
}

void set_cell(MembraneGrid& grid2d, int& x, int& y, int& v) { grid2d(x, y) = v; }

}  // namespace qv

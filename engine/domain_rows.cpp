/*
 * Lists the domain's rows layer by layer with running cell offsets, and cuts them into consecutive
 * ranges of near-equal cell counts.
 */
#include "domain_rows.h"

namespace qv {

void collect_domain_rows(const EngineData& e, DomainRows& out) {
  out.rows.clear();
  out.cells = 0;
  for (int z = 1; z <= e.nz; ++z) {
    const int radius = e.layer_radius[static_cast<size_t>(z)];
    for (int y = -radius; y <= radius; ++y) {
      const int half = e.row_halfwidth(z, y);
      out.rows.push_back(DomainRow{z, y, half, grid_index(-half, y, z), out.cells});
      out.cells += 2 * half + 1;
    }
  }
}

void split_rows(const DomainRows& rows, int parts, std::vector<int>& bounds) {
  bounds.assign(1, 0);
  const int n = static_cast<int>(rows.rows.size());
  if (parts < 1) parts = 1;
  for (int part = 1; part < parts; ++part) {
    // Boundaries aim at cells * part / parts, so 100 cells in 4 parts aim at 25, 50 and 75. A
    // boundary repeating the previous one or reaching the end is dropped, which can leave fewer
    // ranges.
    const long long target = static_cast<long long>(rows.cells) * part / parts;
    int r = bounds.back();
    while (r < n && rows.rows[static_cast<size_t>(r)].first_cell < target) ++r;
    if (r > bounds.back() && r < n) bounds.push_back(r);
  }
  bounds.push_back(n);
}

}  // namespace qv

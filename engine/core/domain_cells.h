// The domain's cells in sweep order: layers z = 1 .. nz, then rows y
// ascending, then cells x ascending, as the sweeps and records visit them.
#pragma once

#include "core/engine_data.h"

namespace qv {

// Calls visit(x, y) for the cells of layer z in sweep order.
template <typename Visit>
void for_each_layer_cell(const EngineData& e, int z, Visit&& visit) {
  const int radius = e.layer_radius[static_cast<size_t>(z)];
  for (int y = -radius; y <= radius; ++y) {
    const int half = e.row_halfwidth(z, y);
    for (int x = -half; x <= half; ++x) visit(x, y);
  }
}

// Calls visit(x, y, z) for every cell of the domain in sweep order.
template <typename Visit>
void for_each_domain_cell(const EngineData& e, Visit&& visit) {
  for (int z = 1; z <= e.nz; ++z) {
    for_each_layer_cell(e, z, [&](int x, int y) { visit(x, y, z); });
  }
}

}  // namespace qv

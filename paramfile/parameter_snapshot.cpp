/*
 * Copies the engine's parameter block, the user's positions, the site marks and the two
 * location-grid inputs into a heap object, and later writes exactly those fields back. Other
 * engine state, such as the geometry tables and the run results, is not touched.
 */
#include "parameter_snapshot.h"

namespace qv {

std::unique_ptr<ParameterSnapshot> take_parameter_snapshot() {
  const EngineData& e = engine();
  auto snapshot = std::make_unique<ParameterSnapshot>();
  snapshot->params = e.params;
  snapshot->user = e.user;
  snapshot->marks = e.marks;
  snapshot->grid_rbas = e.location.grid_rbas;
  snapshot->grid_deltax = e.location.grid_deltax;
  return snapshot;
}

void restore_parameter_snapshot(const ParameterSnapshot& snapshot) {
  EngineData& e = engine();
  e.params = snapshot.params;
  e.user = snapshot.user;
  e.marks = snapshot.marks;
  e.location.grid_rbas = snapshot.grid_rbas;
  e.location.grid_deltax = snapshot.grid_deltax;
}

}  // namespace qv

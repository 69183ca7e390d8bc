// A copy of the document's share of the engine data: the parameter block,
// the user's channel and vesicle positions with the location window's site
// marks, and the location grid's inputs. Open takes one before it resets the
// engine to load a file, and puts it back when the file turns out to hold bad
// elements, so that the engine still matches the dialogs.
#pragma once

#include <memory>

#include "core/engine_data.h"

namespace qv {

struct ParameterSnapshot {
  ParameterBlock params;
  UserPositions user;
  LocationMarks marks;
  float grid_rbas;
  float grid_deltax;
};

// About 1.7 MB, hence on the heap.
std::unique_ptr<ParameterSnapshot> take_parameter_snapshot();
void restore_parameter_snapshot(const ParameterSnapshot& snapshot);

}  // namespace qv

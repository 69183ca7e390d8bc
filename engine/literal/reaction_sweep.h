// The reaction sweep exactly as defined, cell by cell: the form that the
// engine's fast sweep reproduces draw for draw.
#pragma once

#include "core/engine_data.h"

namespace qv::literal {

// Every domain cell in sweep order; a membrane cell scans all nves_left
// vesicles to know whether it is a vesicle cell.
void react(int& seed, SpeciesGrid& nca, SpeciesGrid& nb1, SpeciesGrid& nb2, SpeciesGrid& ncab1,
           SpeciesGrid& ncab2, MembraneGrid& sensor_free, MembraneGrid& sensor_bound,
           List1<int, kMaxObjects>& ves_x, List1<int, kMaxObjects>& ves_y);

}  // namespace qv::literal

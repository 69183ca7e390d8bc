// The reaction sweep over the whole domain, as the engine runs it: the
// literal sweep's results (literal/reaction_sweep.h), draw for draw, reached
// by jumping over the cells whose draws cannot change them.
#pragma once

#include "core/engine_data.h"
#include "fast/sweep_scratch.h"

namespace qv {

// The sweep's scratch from call to call: the domain's rows, the scan's
// parts, the vesicle marks, the stream scan and the tables that follow the
// rates.
struct ReactionScratch;
using ReactionWorkspace = SweepScratch<ReactionScratch>;

// The chemistry of one time step in every cell of the domain, in the
// literal sweep's order and with its draws.
void react(int& seed, SpeciesGrid& nca, SpeciesGrid& nb1, SpeciesGrid& nb2, SpeciesGrid& ncab1,
           SpeciesGrid& ncab2, MembraneGrid& sensor_free, MembraneGrid& sensor_bound,
           List1<int, kMaxObjects>& ves_x, List1<int, kMaxObjects>& ves_y, ReactionWorkspace& work);

// The same sweep in three parts, for a caller whose `threads` threads scan
// the parts (each part once, side by side) between the planning and the
// walk. The plan reads none of the grids' counts, so it may come before the
// grids get the counts that the scan is to see. Returns the number of parts.
int plan_reactions(SpeciesGrid& nca, SpeciesGrid& nb1, SpeciesGrid& nb2, SpeciesGrid& ncab1,
                   SpeciesGrid& ncab2, MembraneGrid& sensor_free, MembraneGrid& sensor_bound,
                   const List1<int, kMaxObjects>& ves_x, const List1<int, kMaxObjects>& ves_y,
                   int threads, ReactionWorkspace& work);
void scan_reaction_part(int part, ReactionWorkspace& work);
void walk_reactions(int& seed, ReactionWorkspace& work);

}  // namespace qv

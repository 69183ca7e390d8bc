// The hops of a diffusion sweep's single particles, moved from a flat list
// of their cells.
#pragma once

namespace qv {

// Bytes that must be readable after the end of the inside mask: the AVX-512
// form reads the mask four bytes at a time.
constexpr int kInsideMaskPadding = 3;

// Moves `count` particles, particle k from cell particle_cell[k], which the
// caller has already taken out of `grid`. Particle k hops by draws
// 3k + 1 .. 3k + 3 after start_state (x, y, z axis) and is added to the cell
// it lands on: the target, or its own cell when inside[target] is 0.
void move_particles(const int* particle_cell, long long count, int start_state,
                    const unsigned char* inside, int* grid);

// Whether move_particles may use its AVX-512 form on processors that have it
// (the default). Both forms give identical results; tests switch the wide one
// off to check the portable one on such processors too.
void allow_wide_particle_moves(bool allowed);

// Whether move_particles uses the AVX-512 form now.
bool wide_particle_moves_in_use();

}  // namespace qv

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

}  // namespace qv

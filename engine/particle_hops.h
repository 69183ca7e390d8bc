// The hops of a diffusion sweep's single particles, moved from a flat list
// of their cells.
#pragma once

#include <cstdint>

namespace qv {

// Bytes that must be readable after the end of the inside mask: the AVX-512
// form reads the mask four bytes at a time.
constexpr int kInsideMaskPadding = 3;

// The single particles of a sweep, cell by cell: particle k is in cell[k];
// neighbours[k] (nullptr when not listed) tells which of that cell's 26
// neighbours are inside the domain, bit (dx + 1) + 3 (dy + 1) + 9 (dz + 1).
struct ParticleList {
  const int* cell;
  const std::uint32_t* neighbours;
  long long count;
};

// Moves the listed particles, which the caller has already taken out of
// `grid`. Particle k hops by draws 3k + 1 .. 3k + 3 after start_state (x, y,
// z axis) and is added to the cell it lands on: the target, or its own cell
// when inside[target] is 0. Processors with AVX-512 move them 16 at a time.
void move_particles(const ParticleList& particles, int start_state, const unsigned char* inside,
                    int* grid);

}  // namespace qv

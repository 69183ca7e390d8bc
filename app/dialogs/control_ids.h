// Window ids of the parameter dialogs and their controls. The dialogs number
// their controls in families (the current dialog from 110001, the
// reaction-diffusion dialog from 210001, the outputs dialog from 310001) that
// lie above 32766, the largest id the toolkit accepts. Every dialog names its
// controls by their family number and creates them with ToolkitId(number):
// ids the toolkit accepts pass unchanged, the larger ones are moved, family
// by family, into the free block 27000 to 27399.
#pragma once

namespace qv {

struct ControlIdBlock {
  long first;    // first family number of the block
  long last;     // last family number of the block
  int toolkit;   // toolkit id of `first`; the block keeps its order
};

inline constexpr ControlIdBlock kControlIdBlocks[] = {
    {100016, 100016, 27016},    // geometry: number of calcium channels
    {100018, 100018, 27018},    // geometry: number of vesicles
    {110001, 110011, 27101},    // calcium current
    {1100012, 1100013, 27112},  // calcium current: duration of the simulation
    {210000, 210028, 27200},    // reaction-diffusion (210000: the dialog)
    {310000, 310011, 27300},    // outputs selection (310000: the dialog)
};

inline constexpr long kLargestToolkitId = 32766;

// The toolkit id of a family number; -1 for a large number outside the table.
constexpr int ToolkitId(long number) {
  if (number <= kLargestToolkitId) return static_cast<int>(number);
  for (const ControlIdBlock& block : kControlIdBlocks) {
    if (number >= block.first && number <= block.last) {
      return block.toolkit + static_cast<int>(number - block.first);
    }
  }
  return -1;
}

}  // namespace qv

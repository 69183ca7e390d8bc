// reset_engine and clear_positions: every table they clear reads as zero
// afterwards, wherever it was written, and what they keep is kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine_fixture.h"
#include "run/engine_reset.h"

namespace qv::test {
namespace {

// Names a table by its start address and byte size, so it can be filled and checked byte by byte.
struct Table {
  const char* name;
  void* data;
  std::size_t size;
};

template <typename T>
Table table(const char* name, T& object) {
  // Size comes from sizeof(T), so the whole object is covered.
  return Table{name, static_cast<void*>(&object), sizeof(T)};
}

bool all_zero(const Table& t) {
  const auto* bytes = static_cast<const unsigned char*>(t.data);
  // True only if every byte of the table is zero.
  return std::all_of(bytes, bytes + t.size, [](unsigned char b) { return b == 0; });
}

class EngineDataTest : public EngineTest {};

TEST_F(EngineDataTest, ResetClearsEveryTableWhereverItWasWritten) {
  const Table cleared[] = {
      table("nca", e.nca),           table("nb1", e.nb1),
      table("ncab1", e.ncab1),       table("nb2", e.nb2),
      table("ncab2", e.ncab2),       table("sensor_free", e.sensor_free),
      table("sensor_bound", e.sensor_bound), table("map_sum", e.map_sum),
      table("frame_sum", e.frame_sum), table("row_halfwidth", e.row_halfwidth),
      table("cell_number", e.location.cell_number), table("cell_px", e.location.cell_px),
      table("ves_cell_py", e.location.ves_cell_py), table("ves_x", e.ves_x),
      table("channel marks", e.marks.g_channelSiteMark),
      table("vesicle marks saved", e.marks.g_vesicleSiteSaved),
      table("calpos_x", e.user.calpos_x),
  };
  // Twice: the second reset clears tables whose pages were given back.
  for (int round = 0; round < 2; ++round) {
    // 0x5a makes every byte nonzero, so any byte a reset misses shows up in all_zero.
    for (const Table& t : cleared) std::memset(t.data, 0x5a, t.size);
    // These values lie outside the tables. The reset must keep them, while stop_flag must come
    // back as 0.
    e.params.rbas = 0.3f;
    e.params.ncha = 17;
    e.params.tmap[30] = 4.0f;
    e.location.cell_x(7) = 9;
    e.stop_flag.store(1);
    reset_engine();
    clear_positions();
    // The message names the table and the round, so a failure says which clear missed it.
    for (const Table& t : cleared) EXPECT_TRUE(all_zero(t)) << t.name << ", round " << round;
    EXPECT_EQ(e.stop_flag.load(), 0);
    EXPECT_EQ(e.params.rbas, 0.3f);
    EXPECT_EQ(e.params.ncha, 17);
    EXPECT_EQ(e.params.tmap[30], 4.0f);
    EXPECT_EQ(e.location.cell_x(7), 9);
  }
}

}  // namespace
}  // namespace qv::test

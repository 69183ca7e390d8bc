/*
 * Checks how the engine lays out its domain and how it turns times into step counts. A
 * parameterised suite builds cylinders and cones with build_domain and compares per-layer radii,
 * per-layer cell counts and the total. Further tests cover cone layers past the apex and the
 * truncating ratio_to_int. The last group covers derive_constants: its time step, cell volume,
 * run, pulse and gap steps, map and frame steps, buffer diffusion periods and initial buffer
 * split. Every EngineTest case calls build_domain before reading e, because the results are fields
 * of that engine state.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/derived_constants.h"
#include "core/geometry.h"
#include "engine_fixture.h"

namespace qv::test {
namespace {

// From the cases, imicro 2 builds a cylinder and 1 a cone. radii and layer_cells may list only the
// first layers, since the loops check as many entries as are given; cone_10_25 lists two cell
// counts for 25 layers.
struct GeometryCase {
  // Lets gtest name a failing case by its name instead of dumping the struct's bytes.
  friend void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  int imicro, nr, nz;
  std::vector<int> radii;        // layers 1.. (prefix checked)
  std::vector<int> layer_cells;  // layers 1.. (prefix checked)
  int total_cells;
};

class GeometryTest : public EngineTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(GeometryTest, LayersAndCells) {
  const GeometryCase& c = GetParam();
  build_domain(c.imicro, c.nr, c.nz);
  // The vectors are 0-based and layers 1-based, hence i + 1; layer 0 is never checked.
  for (size_t i = 0; i < c.radii.size(); ++i) EXPECT_EQ(e.layer_radius[i + 1], c.radii[i]) << "layer " << i + 1;
  for (size_t i = 0; i < c.layer_cells.size(); ++i) EXPECT_EQ(e.layer_cells[i + 1], c.layer_cells[i]) << "layer " << i + 1;
  EXPECT_EQ(e.total_cells, c.total_cells);
}

// The cylinder counts equal the lattice points with x² + y² ≤ r²: radius 2 gives 1 + 4 + 4 + 4 =
// 13, radius 3 gives 29, and radius 100 gives 31417, close to π·10⁴. Cone totals are layer sums:
// 29 + 13 + 5 = 47.
INSTANTIATE_TEST_SUITE_P(
    Domains, GeometryTest,
    ::testing::Values(
        GeometryCase{"cylinder_r1", 2, 1, 2, {1, 1}, {5, 5}, 10},
        GeometryCase{"cylinder_r2", 2, 2, 1, {2}, {13}, 13},
        GeometryCase{"cylinder_r3", 2, 3, 1, {3}, {29}, 29},
        GeometryCase{"cylinder_r100", 2, 100, 1, {100}, {31417}, 31417},
        GeometryCase{"cone_3_3", 1, 3, 3, {3, 2, 1}, {29, 13, 5}, 47},
        GeometryCase{"cone_10_25", 1, 10, 25,
                     {10, 10, 9, 9, 8, 8, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0, 0, -1, -1},
                     {317, 317}, 2415},
        // Shallower than its radius: one radius step per layer, no division by zero.
        GeometryCase{"truncated_cone_3_2", 1, 3, 2, {3, 2}, {29, 13}, 42}),
    [](const auto& info) { return std::string(info.param.name); });

// In cone_10_25, layers 21 to 23 have radius 0, a single axis cell, and layers 24 and 25 have
// radius −1. Checking 23 against 24 pins the row where cells stop.
TEST_F(EngineTest, ConeRowsBeyondApexHaveNoCells) {
  build_domain(1, 10, 25);
  EXPECT_EQ(e.layer_cells[21], 1);
  EXPECT_EQ(e.layer_cells[23], 1);
  EXPECT_EQ(e.layer_cells[24], 0);
  EXPECT_EQ(e.layer_cells[25], 0);
}

TEST(RatioToInt, TruncatesTheUnroundedQuotient) {
  int out = 0;
  float a = 0.7f, b = 0.1f;
  ratio_to_int(out, a, b);
  EXPECT_EQ(out, 6);  // 0.7f / 0.1f is 6.9999998 before rounding (7.0f after)
  float zero = 0.0f;
  ratio_to_int(out, a, zero);
  EXPECT_EQ(out, INT_MIN);  // infinity: the hardware answer, no undefined behaviour
}

// Every test starts on a radius-3 cylinder two layers deep. derive fixes deltax, difca and di0, so
// only the time, pulse, frequency and buffer inputs vary.
class DeriveConstantsTest : public EngineTest {
 protected:
  void SetUp() override { build_domain(2, 3, 2); }
  // deltax 0.5, difca 250: dt = 0.25 * 0.25 / 250 s = 0.25 ms.
  void derive(float tsimul, float tpulse = 1, float fhz = 100, float difbf = 0, float difbm = 0) {
    float deltax = 0.5f, difca = 250, di0 = 0.5f;
    int nmaps = e.params.nmaps;
    derive_constants(deltax, difca, difbf, difbm, di0, fhz, tpulse, tsimul, nmaps, e.params.tmap);
  }
};

TEST_F(DeriveConstantsTest, WorkedStepCounts) {
  e.params.nmaps = 2;
  e.params.tmap[0] = 0.1f;  // below one step: never recorded
  e.params.tmap[1] = 2.0f;
  derive(10);
  EXPECT_FLOAT_EQ(e.dt_ms, 0.25f);
  EXPECT_FLOAT_EQ(e.cell_volume, 0.125f);
  EXPECT_EQ(e.nsteps, 40);
  EXPECT_EQ(e.pulse_steps, 4);
  EXPECT_EQ(e.gap_steps, 40);
  EXPECT_EQ(e.map_step(1), 0);
  EXPECT_EQ(e.map_step(2), 8);
  for (int i = 1; i <= 25; ++i) EXPECT_EQ(e.frame_step(i), i);
  EXPECT_FLOAT_EQ(e.frame_time(25), 6.25f);
}

TEST_F(DeriveConstantsTest, FrameSteps) {
  // With 100 steps over 25 frames, a frame falls every 4 steps.
  derive(25);  // 100 steps
  for (int i = 1; i <= 25; ++i) EXPECT_EQ(e.frame_step(i), 4 * i);
  // Rebuilding clears the frame table, so frame 25 from the 100-step run cannot survive into the
  // 24-step check.
  build_domain(2, 3, 2);  // frame entries past nsteps are left as the reset left them
  derive(6);  // 24 steps
  for (int i = 1; i <= 24; ++i) EXPECT_EQ(e.frame_step(i), i);
  EXPECT_EQ(e.frame_step(25), 0);
}

TEST_F(DeriveConstantsTest, BufferDiffusionPeriodsAndPulseGap) {
  // With difca 250, difbf 125 gives 2 and 50 gives 5 (250 / difbf). Both no buffer diffusion and a
  // buffer faster than calcium (300) give 0.
  struct Case { float difbf; int k_b1; } cases[] = {{0, 0}, {125, 2}, {300, 0}, {50, 5}};
  for (const Case& c : cases) {
    derive(10, 1, 100, c.difbf);
    EXPECT_EQ(e.k_b1, c.k_b1) << c.difbf;
  }
  // With zero pulse frequency, the gap spans the whole run instead of dividing by zero.
  derive(10, 1, 0);
  EXPECT_EQ(e.gap_steps, e.nsteps);
}

TEST_F(DeriveConstantsTest, InitialBufferSplit) {
  e.params.caini = 0.1f;
  e.params.bfixed = 2000;
  e.params.dkbf = 1e8f;
  e.params.dkdf = 10;
  e.params.bmobil = 500;
  e.params.dkbm = 0;  // no forward rate: the split is undefined, all start free
  e.params.dkdm = 0.2f;
  derive(10);
  const int total1 = e.n_init(2) + e.n_init(3);
  EXPECT_GT(e.n_init(1), 0);
  // Indices 2 and 3 hold the fixed buffer's free and bound parts. With caini 0.1 and dkdf 10, the
  // bound share is 0.1 / 10.1 ≈ 0.0099.
  EXPECT_NEAR(static_cast<double>(e.n_init(3)) / total1, 0.1 / 10.1, 1e-3);  // [Ca] / (Kd + [Ca])
  EXPECT_GT(e.n_init(4), 0);
  EXPECT_EQ(e.n_init(5), 0);

  e.params.dkbm = 1e8f;
  e.params.dkdm = 0;  // dissociation constant 0 with calcium: all bound
  derive(10);
  EXPECT_EQ(e.n_init(4), 0);
  EXPECT_GT(e.n_init(5), 0);

  e.params.caini = 0;  // and without calcium: undefined, all free
  derive(10);
  EXPECT_GT(e.n_init(4), 0);
  EXPECT_EQ(e.n_init(5), 0);
}

}  // namespace
}  // namespace qv::test

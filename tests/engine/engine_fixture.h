// Shared set-up for engine tests: a reset engine with a small domain.
#pragma once

#include <gtest/gtest.h>

#include "core/engine_data.h"
#include "run/sweep_workspace.h"

namespace qv::test {

// Resets the engine and builds the geometry of a cylinder (imicro 2) or a
// cone (imicro 1) of nr x nz cells.
void build_domain(int imicro, int nr, int nz);

// Sum of a grid over the domain cells.
long long domain_total(const SpeciesGrid& grid);

// Number of uniforms between two states of the stream (bounded search).
long long draws_between(int from, int to, long long limit = 100000);

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  EngineData& e = engine();
  SweepWorkspace work;  // the sweeps' scratch, as a run owns it
};

}  // namespace qv::test

/*
 * Checks qv::ComputeMenuStates as a pure mapping from menu inputs to enabled states. Each RuleCase
 * pairs one input set with the five states expected, and a single test walks the table and
 * compares every state field. For example, "location window open" disables geometry and enables
 * location, and only the positive plot code 46 enables printing.
 */
#include <gtest/gtest.h>

#include "menu_rules.h"

namespace {

using qv::MenuRuleInputs;
using qv::MenuRuleStates;

// Rows are aggregate-initialised, so their values follow the declaration order of MenuRuleInputs
// and MenuRuleStates; a field added to either struct shifts every row's meaning.
struct RuleCase {
  const char* name;
  MenuRuleInputs in;
  MenuRuleStates expected;
};

// Inputs: location windows, file associated, idncha, ivesi, geometry dialog
// shown, main window maximised, print plot code.
// States: geometry, location, save, view bars, printing.
const RuleCase kCases[] = {
    {"start", {0, false, 0, 0, false, false, 0}, {true, false, false, true, false}},
    {"file associated", {0, true, 0, 0, false, false, 0}, {true, false, true, true, false}},
    {"both random", {0, false, 1, 1, false, false, 0}, {true, false, false, true, false}},
    {"channels by user", {0, false, 2, 1, false, false, 0}, {true, true, false, true, false}},
    {"vesicles by user", {0, false, 0, 2, false, false, 0}, {true, true, false, true, false}},
    {"both by user", {0, false, 2, 2, false, false, 0}, {true, true, false, true, false}},
    {"random and none", {0, false, 1, 0, false, false, 0}, {true, true, false, true, false}},
    {"geometry dialog shown", {0, false, 2, 2, true, false, 0}, {true, false, false, true, false}},
    {"location window open", {1, false, 2, 2, false, false, 0}, {false, true, false, true, false}},
    {"maximised", {0, false, 0, 0, false, true, 0}, {true, false, false, false, false}},
    {"plot maximised", {0, false, 0, 0, false, false, 46}, {true, false, false, true, true}},
    {"negative plot code", {0, false, 0, 0, false, false, -1}, {true, false, false, true, false}},
};

TEST(MenuRules, StatesFollowInputs) {
  for (const RuleCase& c : kCases) {
    // All rows run inside one test, so the case name streamed into each expectation is the only
    // thing that tells which row failed.
    const MenuRuleStates got = qv::ComputeMenuStates(c.in);
    EXPECT_EQ(c.expected.geometryEnabled, got.geometryEnabled) << c.name;
    EXPECT_EQ(c.expected.locationEnabled, got.locationEnabled) << c.name;
    EXPECT_EQ(c.expected.saveEnabled, got.saveEnabled) << c.name;
    EXPECT_EQ(c.expected.viewBarsEnabled, got.viewBarsEnabled) << c.name;
    EXPECT_EQ(c.expected.printEnabled, got.printEnabled) << c.name;
  }
}

}  // namespace

/*
 * Drives the geometry dialog through its text boxes, radio boxes, spin buttons and buttons, and
 * reads the results back from the parameter layer with the get_ functions. Each check fills the
 * fields with Type and then calls Apply. A rejected entry must raise one message listing its
 * advices under kCaption and leave the layer untouched. An accepted entry must write every value.
 * Spin presses depend on SiteLimit, which stays 0 until the second notebook page is selected.
 * LoadFromEngine refills the fields from the layer. Cancel and the close box bring back the values
 * last applied.
 */
#include <wx/notebook.h>

#include "dialog_fixture.h"

using namespace qv;
using qv::test::Dialogs;

namespace {

// Caption of the advice message box. The advice strings below must match character for character,
// trailing spaces and newlines included, because Advice joins them into the exact text the message
// expectation compares.
constexpr char kCaption[] = "Geometrical Configuration";
constexpr char kRadiusVoid[] = "the Radius of the base of the domain (in microns) input box can't be void \n";
constexpr char kRadiusHigh[] = "the Radius of the base of the domain (in microns) can't be superior to 99.99 value \n";
constexpr char kRadiusLow[] = "the Radius of the base of the domain (in microns) must be superior to 0.00 value \n";
constexpr char kDepthHigh[] = "Height of the domain (in microns) can't be superior to 99.99 value \n";
constexpr char kDepthLow[] = "Height of the domain (in microns) must be superior to 0.00 value  \n";
constexpr char kResolutionVoid[] = "Spatial resolution (in microns) input box can't be void \n";
constexpr char kResolutionHigh[] = "Spatial resolution (in microns) can't be superior to 999.99 value \n";
constexpr char kResolutionTooSmall[] = "Spatial resolution (in microns) is too small for the size of the domain \n";
constexpr char kChannelsVoid[] = "Number of entry calcium channels  input box can't be void \n";
constexpr char kChannelsHigh[] = "Number of entry calcium channels can't be superior to the limit calculated for this configuration\n";
constexpr char kChannelsLow[] = "Number of entry calcium channels must be a positive value \n";
constexpr char kVesiclesHigh[] = "Number of vesicles can't be superior to the limit calculated for this configuration\n";

// One row of the table: the five texts typed into radius, depth, resolution, channels and
// vesicles, the advices expected in the order the dialog lists them, and for a passing row the
// values expected in the layer.
struct GeometryCase {
  const char* radius;
  const char* depth;
  const char* resolution;
  const char* channels;
  const char* vesicles;
  std::vector<std::string> advice;  // empty: the values pass
  // Compared with EXPECT_EQ, so each must be exactly the float the dialog reads from its text,
  // such as 0.125f from "0.125".
  float rbas = 0, rdepth = 0, deltax = 0;  // read back after a pass
  int ncha = 0, nvestot = 0;
};

// 1.25 / 1.00 / 0.125: a cone of 10 cells' radius but 8 cells' depth, built
// as a truncated cone with 317 membrane cells, so at most 313 random sites.
const GeometryCase kCases[] = {
    {"1.25", "1.00", "0.125", "313", "313", {}, 1.25f, 1.0f, 0.125f, 313, 313},
    {"1.25", "1.00", "0.125", "314", "0", {kChannelsHigh}},
    {"1.25", "1.00", "0.125", "0", "314", {kVesiclesHigh}},
    {"99.99", "0.5", "999.99", "0", "0", {}, 99.99f, 0.5f, 999.99f, 0, 0},
    {"100", "1", "1", "0", "0", {kRadiusHigh}},
    {"0", "-1", "1", "-1", "0", {kRadiusLow, kDepthLow, kChannelsLow}},
    {"", "1", "", "", "0", {kRadiusVoid, kResolutionVoid, kChannelsVoid}},
    // Not a number: the previous reading (the default 0.01) stays.
    {"abc", "x1", "0.01", "zero", "0", {}, 0.01f, 0.01f, 0.01f, 0, 0},
    {" 2.5mm", "3", "0.5", "7.9", "0", {}, 2.5f, 3.0f, 0.5f, 7, 0},
    // Values that are not numbers are out of range.
    {"nan", "inf", "1e999", "0", "0", {kRadiusLow, kDepthHigh, kResolutionHigh}},
    {"-inf", "1", "1", "0", "0", {kRadiusLow}},
    // The engine holds 5000 channels whatever the domain offers.
    {"12.5", "1", "0.125", "5000", "5000", {}, 12.5f, 1.0f, 0.125f, 5000, 5000},
    {"12.5", "1", "0.125", "5001", "0", {kChannelsHigh}},
    // So fine a resolution that the cell counts overflow.
    {"1", "1", "1e-12", "0", "0", {kResolutionTooSmall}},
    // Every length and count too large: more than 400 characters of advice.
    {"100", "100", "1000", "99999", "99999",
     {kRadiusHigh, kDepthHigh, kResolutionHigh, kChannelsHigh, kVesiclesHigh}},
};

TEST_F(DialogTest, GeometryChecksAndReadings) {
  for (const GeometryCase& c : kCases) {
    // The trace joins the five inputs, so a failing row names its own texts.
    SCOPED_TRACE(std::string(c.radius) + " " + c.depth + " " + c.resolution + " " +
                 c.channels + " " + c.vesicles);
    geometry->Init();
    // Marker values: 9.0 in every length and 9 in every count, with imicro, idncha and ivesi at 2.
    // A rejected row must leave rbas at 9.0. A passing row must overwrite all of them, as imicro
    // and idncha become 1.
    set_geometry(2, 9.0f, 9.0f, 9.0f, 2, 9, 2, 9);
    Type(geometry->RadiusText(), c.radius);
    Type(geometry->DepthText(), c.depth);
    Type(geometry->ResolutionText(), c.resolution);
    Type(geometry->ChannelsText(), c.channels);
    Type(geometry->VesiclesText(), c.vesicles);
    // The message is queued before Apply, so the test dialog answers it. Apply then returns -1 and
    // writes nothing.
    if (!c.advice.empty()) {
      Dialogs().ExpectMessage(Advice(c.advice), kCaption);
      EXPECT_EQ(-1, geometry->Apply());
      EXPECT_EQ(9.0f, get_rbas()) << "nothing pushed";
      continue;
    }
    // Every passing row expects Apply to return 1, with imicro and idncha both 1 afterwards.
    EXPECT_EQ(1, geometry->Apply());
    EXPECT_EQ(1, get_imicro());
    EXPECT_EQ(c.rbas, get_rbas());
    EXPECT_EQ(c.rdepth, get_rdepth());
    EXPECT_EQ(c.deltax, get_deltax());
    EXPECT_EQ(1, get_idncha());
    // The " 2.5mm" row gives 2.5 and the "7.9" row gives 7: a leading number is read and the rest
    // of the text dropped, and a count keeps only its whole part.
    EXPECT_EQ(c.ncha, get_ncha());
    EXPECT_EQ(c.nvestot, get_nvestot());
  }
  // The last row breaks every rule. The joined advice for that row must exceed 400 characters.
  EXPECT_GT(Advice(kCases[std::size(kCases) - 1].advice).size(), 400u);
}

// A count placed by the user is neither checked nor typed: the commit takes
// what the location window left in the parameter layer.
TEST_F(DialogTest, GeometryTakesUserPlacedCountsFromTheParameterLayer) {
  // Index 1 is the user-placed distribution. Choosing it disables the channel text and clears
  // g_channelsRandom.
  Choose(geometry->ChannelDistributionRadio(), 1);
  EXPECT_FALSE(geometry->ChannelsText()->IsEnabled());
  EXPECT_FALSE(g_channelsRandom);
  // 99999 is far above any limit, yet CommitValues below still returns 1 because this text is not
  // read.
  Type(geometry->ChannelsText(), "99999");
  // Puts counts into the layer the way the location window's commit would.
  set_ncha(12);
  set_nvestot(34);
  EXPECT_EQ(1, geometry->CommitValues());
  geometry->PushToEngine();
  EXPECT_EQ(2, get_idncha());
  EXPECT_EQ(12, get_ncha());
  // Vesicles are still random (ivesi 1), so their count comes from the dialog's empty text, 0,
  // rather than from the 34 put in the layer.
  EXPECT_EQ(1, get_ivesi());
  EXPECT_EQ(0, get_nvestot());

  // Going back to index 0, the random distribution, enables the text again and sets the flag
  // again.
  Choose(geometry->ChannelDistributionRadio(), 0);
  EXPECT_TRUE(geometry->ChannelsText()->IsEnabled());
  EXPECT_TRUE(g_channelsRandom);
}

// spin indexes both the spins and the texts arrays. shown is the text expected after a single
// press.
struct SpinCase {
  int spin;  // 0 radius, 1 depth, 2 resolution, 3 channels
  const char* start;
  bool up;
  const char* shown;
};

// Rows run in order and some depend on it. "abc" on resolution gives 0.02 because the row before
// left 0.01 as its last reading, and one step of 0.01 above that is 0.02. Lengths wrap at their
// ends: radius goes from 99.98 up to 0.01, and depth goes from -0.00 down to 99.99.
const SpinCase kSpins[] = {
    {0, "99.97", true, "99.98"},   {0, "99.98", true, "0.01"},
    {1, "0.01", false, "-0.00"},   {1, "-0.00", false, "99.99"},
    {2, "999.98", true, "999.99"}, {2, "999.99", true, "0.01"},
    {0, "1234567.5", true, "0.01"}, {2, "abc", true, "0.02"},  // keeps the last reading
    {3, "3", true, "4"},           {3, "9", true, "9"},  // the random limit
    {3, "0", false, "0"},          {3, "-5", true, "-4"},
};

TEST_F(DialogTest, GeometrySpinStepsAndWraps) {
  // A cylinder of radius 2 cells: 13 membrane cells, so 9 random sites.
  Type(geometry->RadiusText(), "1.00");
  Type(geometry->ResolutionText(), "0.5");
  Choose(geometry->DomainTypeRadio(), 1);
  // Selecting the second page is what fills SiteLimit, as the next test shows: 0 before the
  // selection, 5 after it.
  geometry->Notebook()->SetSelection(1);
  // 13 membrane cells allow at most 9 channels, four fewer. The table's case shows the same gap of
  // four: 317 cells and 313 sites.
  ASSERT_EQ(13, geometry->SiteLimit());
  wxSpinButton* spins[] = {geometry->RadiusSpin(), geometry->DepthSpin(),
                           geometry->ResolutionSpin(), geometry->ChannelsSpin()};
  wxTextCtrl* texts[] = {geometry->RadiusText(), geometry->DepthText(),
                         geometry->ResolutionText(), geometry->ChannelsText()};
  for (const SpinCase& c : kSpins) {
    SCOPED_TRACE(std::string(c.start) + (c.up ? " up" : " down"));
    Type(texts[c.spin], c.start);
    Press(spins[c.spin], c.up);
    EXPECT_EQ(c.shown, texts[c.spin]->GetValue());
  }
}

// Without a limit the vesicle spin does nothing: the text stays "0" and IsChanged stays false.
TEST_F(DialogTest, GeometryCountSpinsWaitForALimitAndARandomDistribution) {
  ASSERT_EQ(0, geometry->SiteLimit());
  Press(geometry->VesiclesSpin(), true);
  EXPECT_EQ("0", geometry->VesiclesText()->GetValue());
  EXPECT_FALSE(geometry->IsChanged());

  // With 0.01 in every length the domain is one cell, and SiteLimit reports 5, so one press up
  // gives 1 and marks the dialog changed.
  geometry->Notebook()->SetSelection(1);  // 0.01 in every length: one cell
  EXPECT_EQ(5, geometry->SiteLimit());
  Press(geometry->VesiclesSpin(), true);
  EXPECT_EQ("1", geometry->VesiclesText()->GetValue());
  EXPECT_TRUE(geometry->IsChanged());

  // Once the user-placed vesicle distribution is chosen, the spin stops stepping.
  Choose(geometry->VesicleDistributionRadio(), 1);
  Press(geometry->VesiclesSpin(), false);
  EXPECT_EQ("1", geometry->VesiclesText()->GetValue());
}

TEST_F(DialogTest, GeometryRefillFollowsTheParameterLayer) {
  // Layer codes sit one above the radio indices: imicro 2 selects domain index 1, and idncha 2
  // selects index 1, the user-placed distribution.
  set_geometry(2, 1234567.5f, 3.0f, 0.25f, 2, 2147483647, 1, 40);
  geometry->LoadFromEngine();
  // Shown with two decimals at full width, and the largest int count appears whole.
  EXPECT_EQ("1234567.50", geometry->RadiusText()->GetValue());  // not cut short
  EXPECT_EQ("2147483647", geometry->ChannelsText()->GetValue());
  EXPECT_EQ(1, geometry->DomainTypeRadio()->GetSelection());
  EXPECT_EQ(1, geometry->ChannelDistributionRadio()->GetSelection());
  EXPECT_FALSE(geometry->ChannelsText()->IsEnabled());
  EXPECT_FALSE(g_channelsRandom);

  // A random distribution after a user-specified one enables its text again.
  set_geometry(1, 1.0f, 1.0f, 0.5f, 1, 3, 1, 4);
  // idncha 1 and ivesi 1 map to index 0, the random distribution, in both radio boxes.
  geometry->LoadFromEngine();
  EXPECT_EQ(0, geometry->ChannelDistributionRadio()->GetSelection());
  EXPECT_TRUE(geometry->ChannelsText()->IsEnabled());
  EXPECT_TRUE(g_channelsRandom);
  EXPECT_TRUE(g_vesiclesRandom);
}

TEST_F(DialogTest, GeometryCancelAndCloseBoxRestoreTheAppliedValues) {
  geometry->Show();
  Type(geometry->RadiusText(), "5");
  Choose(geometry->ChannelDistributionRadio(), 1);
  // Cancel throws away the typed radius and the radio choice and shows the applied default 0.01
  // again. The channel text stays as the earlier radio change left it.
  Click(geometry, "Cancel");
  EXPECT_FALSE(geometry->IsShown());
  EXPECT_EQ("0.01", geometry->RadiusText()->GetValue());
  EXPECT_EQ(0, geometry->ChannelDistributionRadio()->GetSelection());
  EXPECT_FALSE(geometry->ChannelsText()->IsEnabled()) << "left as the radio box set it";

  geometry->Show();
  Type(geometry->DepthText(), "7");
  // The close box restores the fields the same way Cancel does.
  geometry->Close();
  EXPECT_FALSE(geometry->IsShown());
  EXPECT_EQ("0.01", geometry->DepthText()->GetValue());
}

}  // namespace

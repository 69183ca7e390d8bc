// The pattern every parameter dialog follows, shown on the calcium current
// dialog, and the Input Data commands that open the four dialogs.
#include <set>

#include <wx/menu.h>

#include "command_ids.h"
#include "dialog_fixture.h"
#include "dialogs/control_ids.h"

using namespace qv;
using qv::test::Dialogs;
using qv::test::PumpUntil;
using qv::test::SendCommand;

namespace {

constexpr char kPulsesNegative[] = "Number of calcium pulses must be a positive value \n";

// The engine starts with 7 pulses, as if an earlier push had left them, so a push of the dialog's
// own values shows up as a change in get_npulses.
class ParameterDialogPattern : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    set_current(7, 1.0f, 2.0f, 3.0f, 4.0f);  // what an earlier push left
    current->Show();
  }
};

// A refused Ok keeps the dialog open with the bad text, leaves the engine at 7 pulses and the
// document unmodified, but still counts the dialog as changed.
TEST_F(ParameterDialogPattern, OkWithABadValueShowsTheAdviceAndKeepsEverything) {
  Type(current->Text(0), "-1");
  Dialogs().ExpectMessage(Advice({kPulsesNegative}), "Calcium Current");
  Click(current, "Ok");
  EXPECT_TRUE(current->IsShown());
  EXPECT_EQ("-1", current->Text(0)->GetValue());
  EXPECT_EQ(7, get_npulses());
  EXPECT_FALSE(g_modified);
  EXPECT_TRUE(current->IsChanged());
}

// Apply always pushes the dialog's values, here the defaults of 0 that replace the 7. With no edit
// made, though, it neither marks the document nor adds the title marker, and Apply ends disabled.
TEST_F(ParameterDialogPattern, ApplyWithNothingChangedPushesWithoutMarker) {
  Click(current, "Apply");
  EXPECT_EQ(0, get_npulses());  // the defaults reached the parameter layer
  EXPECT_EQ(0.0f, get_tsimul());
  EXPECT_FALSE(g_modified);
  EXPECT_EQ("Quorvane", frame->GetTitle());
  EXPECT_FALSE(current->ApplyButton()->IsEnabled());
}

// The marker " [*] " is added once however many dialogs later commit edits with Apply or Ok.
TEST_F(ParameterDialogPattern, TheTitleCarriesTheMarkerOnce) {
  Type(current->Text(0), "3");
  Click(current, "Apply");
  EXPECT_TRUE(g_modified);
  EXPECT_EQ("Quorvane [*] ", frame->GetTitle());
  Type(current->Text(0), "4");
  Click(current, "Ok");
  Type(reaction->Text(0), "1");
  Click(reaction, "Ok");
  EXPECT_EQ("Quorvane [*] ", frame->GetTitle());
  EXPECT_EQ(4, get_npulses());
  EXPECT_EQ(1.0f, get_difca());
}

// Cancel restores the texts from the last Apply, reformatting "1.5" as "1.500". Zeroing the engine
// and pushing again shows the dialog's values themselves were restored.
TEST_F(ParameterDialogPattern, CancelRestoresTheAppliedValuesAndHides) {
  Type(current->Text(0), "5");
  Type(current->Text(1), "1.5");
  Click(current, "Apply");
  Type(current->Text(0), "9");
  Type(current->Text(1), "");
  Click(current, "Cancel");
  EXPECT_FALSE(current->IsShown());
  EXPECT_EQ("5", current->Text(0)->GetValue());
  EXPECT_EQ("1.500", current->Text(1)->GetValue());
  set_current(0, 0, 0, 0, 0);
  current->PushToEngine();
  EXPECT_EQ(5, get_npulses());
  EXPECT_EQ(1.5f, get_tpulse());
}

// A new document has no file; typed values still count as changes, or Ok
// and Exit would lose them without a question.
TEST_F(ParameterDialogPattern, TypedEditsCountWithoutAFile) {
  ASSERT_FALSE(g_fileAssociated);
  // The loop assumes every parameter dialog already exists under this fixture; nothing here checks
  // for null.
  for (ParameterDialog* dialog : frame->ParameterDialogs()) {
    EXPECT_FALSE(dialog->IsChanged()) << "construction leaves the dialog unchanged";
  }
  Type(geometry->RadiusText(), "2.00");
  EXPECT_TRUE(geometry->IsChanged());
  Type(current->Text(2), "50");
  EXPECT_TRUE(current->IsChanged());
  Click(current, "Ok");
  EXPECT_TRUE(g_modified);
}

// A text written with its own value raises no change.
TEST_F(ParameterDialogPattern, RewritingTheSameTextIsNoEdit) {
  // With Apply disabled, Init rewrites each text with its current value, and that raises no change
  // event.
  current->DisableApply();
  current->Init();
  EXPECT_FALSE(current->ApplyButton()->IsEnabled());
  EXPECT_FALSE(current->IsChanged());
}

// After each press the spin value must return to 0, so every press is seen as a step up; three
// presses take the text to "3".
TEST_F(ParameterDialogPattern, SpinButtonsReturnToTheMiddleSoEveryPressCounts) {
  wxSpinButton* spin = current->Spin(0);
  for (int press = 0; press < 3; ++press) {
    spin->SetValue(spin->GetValue() + 1);  // where a press leaves the toolkit's button
    Press(spin, true);
    EXPECT_TRUE(PumpUntil([spin] { return spin->GetValue() == 0; }));
  }
  EXPECT_EQ("3", current->Text(0)->GetValue());
}

// For every number in each block of kControlIdBlocks, ToolkitId must give a positive id no greater
// than 32766 and different from every other. 10019 passes through unchanged, and 999999 gives -1.
TEST(ControlIds, LargeIdsMapToDistinctToolkitIds) {
  std::set<int> seen;
  for (const ControlIdBlock& block : kControlIdBlocks) {
    for (long number = block.first; number <= block.last; ++number) {
      const int id = ToolkitId(number);
      EXPECT_GT(id, 0);
      EXPECT_LE(id, 32766);
      EXPECT_TRUE(seen.insert(id).second) << number;
    }
  }
  EXPECT_EQ(10019, ToolkitId(10019));
  EXPECT_EQ(-1, ToolkitId(999999));
}

class InputDataCommands : public MainFrameTest {};

// The menu commands create each dialog once, show it, and disable Apply on every open, even when
// it is already shown. The first two keep ID_MAIN_FRAME and the other two get ids mapped from
// 210000 and 310000. Location stays disabled throughout.
TEST_F(InputDataCommands, OpenTheirDialogsWithApplyDisabledAndCloseDialogsHidesThem) {
  BuildFrame();
  const int commands[] = {ID_MENU_GEOMETRY, ID_MENU_CALCIUM_CURRENT,
                          ID_MENU_REACTION_DIFFUSION, ID_MENU_OUTPUTS_SELECTION};
  const char* titles[] = {"Geometrical Configuration", "Calcium Current",
                          "Reaction - Diffusion parameters", "Outputs Selection"};
  const int ids[] = {ID_MAIN_FRAME, ID_MAIN_FRAME, ToolkitId(210000), ToolkitId(310000)};
  for (int k = 0; k < 4; ++k) {
    SendCommand(frame, commands[k]);
    ParameterDialog* dialog = frame->ParameterDialogs()[k];
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(titles[k], dialog->GetTitle());
    EXPECT_EQ(ids[k], dialog->GetId());
    EXPECT_FALSE(dialog->ApplyButton()->IsEnabled());
    dialog->ApplyButton()->Enable();
    SendCommand(frame, commands[k]);
    EXPECT_EQ(dialog, frame->ParameterDialogs()[k]) << "created once";
    EXPECT_FALSE(dialog->ApplyButton()->IsEnabled());
  }
  EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(ID_MENU_LOCATION));

  SendCommand(frame, ID_MENU_CLOSE_DIALOGS);
  for (ParameterDialog* dialog : frame->ParameterDialogs()) EXPECT_FALSE(dialog->IsShown());
}

// Dialogs are created lazily: none exist after BuildFrame. Created this way, all four stay hidden
// and all carry ID_MAIN_FRAME, unlike the mapped ids the menu gives two of them.
TEST_F(InputDataCommands, SavesAndRunsCreateMissingDialogsHidden) {
  BuildFrame();
  for (ParameterDialog* dialog : frame->ParameterDialogs()) EXPECT_EQ(nullptr, dialog);
  frame->CreateMissingParameterDialogs();
  for (ParameterDialog* dialog : frame->ParameterDialogs()) {
    ASSERT_NE(nullptr, dialog);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(ID_MAIN_FRAME, dialog->GetId());
    EXPECT_FALSE(dialog->ApplyButton()->IsEnabled());
  }
}

}  // namespace

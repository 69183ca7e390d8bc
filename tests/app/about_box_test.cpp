/*
 * Tests the main window's About dialog. The menu command creates and shows it with its id and
 * title, and the dialog holds a notebook of two read-only text pages with the description and the
 * credits. The Close button hides the dialog. A second command shows the same dialog object with
 * the page texts unchanged. The credits are checked only for their layout, not their wording.
 */
#include <string>

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "about_box.h"
#include "command_ids.h"
#include "main_frame_fixture.h"

using namespace qv;
using qv::test::SendCommand;

namespace {

// Must equal the description page exactly, including the double space after the colon.
const char kDescription[] =
    "Quor_Vane is a user-friendly software package for simulating "
    "exocytotic processes in neuroendocrine cells. The program uses Monte Carlo methods "
    "for the simulation of the basic processes involved:  entry of calcium into "
    "the cytoplasm, the diffusion of ions and mobile "
    "intracellular calcium buffers inside the intracellular medium and "
    "the kinetics of the reaction of calcium with these buffers and the secretory "
    "vesicles. The outputs of the simulation are: 1. calcium and buffer "
    "concentrations as a function of time and at different depths from "
    "the cellular membrane; 2. secretory events as a function of time.";

// Returns null when no window has that id or when it is not a text control; the test asserts
// against that.
wxTextCtrl* PageText(wxWindow* about, int id) {
  return dynamic_cast<wxTextCtrl*>(about->FindWindow(id));
}

void ClickClose(wxWindow* about) {
  // The event carries the Close button as its source and is handled by the dialog, as a real click
  // would be.
  wxCommandEvent click(wxEVT_BUTTON, ID_ABOUT_CLOSE);
  click.SetEventObject(about->FindWindow(ID_ABOUT_CLOSE));
  about->ProcessWindowEvent(click);
}

TEST_F(MainFrameTest, AboutShowsTwoReadOnlyPagesAndIsReusedAfterClose) {
  BuildFrame();
  SendCommand(frame, ID_MENU_ABOUT);
  About* about = frame->GetAboutDialog();
  ASSERT_NE(nullptr, about);
  EXPECT_TRUE(about->IsShown());
  EXPECT_EQ(ID_ABOUT_DIALOG, about->GetId());
  EXPECT_EQ("About Quorvane", about->GetTitle().utf8_string());

  auto* notebook = dynamic_cast<wxNotebook*>(about->FindWindow(ID_ABOUT_NOTEBOOK));
  ASSERT_NE(nullptr, notebook);
  ASSERT_EQ(2u, notebook->GetPageCount());
  EXPECT_EQ("Description", notebook->GetPageText(0).utf8_string());
  EXPECT_EQ("Credits", notebook->GetPageText(1).utf8_string());

  wxTextCtrl* description = PageText(about, ID_ABOUT_DESCRIPTION_TEXT);
  wxTextCtrl* credits = PageText(about, ID_ABOUT_CREDITS_TEXT);
  ASSERT_NE(nullptr, description);
  ASSERT_NE(nullptr, credits);
  EXPECT_EQ(kDescription, description->GetValue().utf8_string());
  EXPECT_FALSE(description->IsEditable());
  EXPECT_FALSE(credits->IsEditable());

  // Two empty lines, four entries apart by empty lines, a final line break;
  // each entry names its author with the affiliation in parentheses.
  const wxString creditText = credits->GetValue();
  ASSERT_TRUE(creditText.EndsWith("\n")) << creditText;
  // Dropping the final line break first keeps it from adding an empty tenth line; the '\0' escape
  // character turns escaping off.
  const wxArrayString lines = wxSplit(creditText.BeforeLast('\n'), '\n', '\0');
  ASSERT_EQ(9u, lines.size()) << creditText;
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool entryLine = i >= 2 && i % 2 == 0;
    EXPECT_EQ(entryLine, !lines[i].empty()) << "line " << i;
    if (entryLine) {
      // In Matches, each * stands for any run of characters, so an entry reads as a name, a space
      // and a parenthesised affiliation.
      EXPECT_TRUE(lines[i].Matches("* (*)")) << lines[i];
    }
  }

  ClickClose(about);
  EXPECT_FALSE(about->IsShown());

  SendCommand(frame, ID_MENU_ABOUT);
  // Closing only hid the dialog, so the frame hands back the same object.
  EXPECT_EQ(about, frame->GetAboutDialog());
  EXPECT_TRUE(about->IsShown());
  EXPECT_EQ(kDescription, description->GetValue().utf8_string());
  EXPECT_EQ(creditText, credits->GetValue());
}

}  // namespace

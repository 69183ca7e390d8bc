// Shared pieces of the GUI tests: a fixture that checks the dialog script
// and cleans up the windows a test opened, and helpers that act on menus the
// way the user does.
#pragma once

#include <gtest/gtest.h>

#include "event_pump.h"
#include "recording_log.h"
#include "scripted_dialogs.h"

class wxFrame;
class wxWindow;

namespace qv::test {

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Fails when an expected dialog never came, then destroys every top-level
  // window still open and waits until they are gone.
  void TearDown() override;
};

// Sends a menu or tool command, as a click on it does.
void SendCommand(wxWindow* target, int id);
// Clicks a check item of the frame's menu bar: flips it, then sends it.
void ClickCheckItem(wxFrame* frame, int id);
// Tells the frame that one of its menus is being opened.
void OpenMenu(wxFrame* frame, const wxString& menuTitle);
// The window is on the screen as far as the window system knows (mapped),
// whatever the toolkit's own shown flag says.
bool IsMapped(wxWindow* window);

// Directory made for this test program (HOME points into it); removed at exit.
const std::string& TestTempDir();

}  // namespace qv::test

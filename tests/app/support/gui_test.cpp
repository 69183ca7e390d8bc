#include "gui_test.h"

#include <dlfcn.h>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

namespace qv::test {

void GuiTest::SetUp() {
  Log().Clear();
  Dialogs().Reset();
}

void GuiTest::TearDown() {
  EXPECT_EQ(0u, Dialogs().Pending()) << "an expected dialog was never shown";
  Dialogs().Reset();
  // One at a time, oldest first: a main window takes the windows it owns
  // (such as the help window) with it.
  while (!wxTopLevelWindows.empty()) {
    wxWindow* window = wxTopLevelWindows.GetFirst()->GetData();
    window->Destroy();
    if (!PumpUntil([window] { return !wxTopLevelWindows.Find(window); })) {
      ADD_FAILURE() << "a top-level window survived the test";
      return;
    }
  }
}

bool IsMapped(wxWindow* window) {
  // Looked up in the process: the toolkit has loaded GTK, and the tests
  // build without GTK's headers.
  using Mapped = int (*)(void*);
  static const auto mapped = reinterpret_cast<Mapped>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
  return mapped != nullptr && window != nullptr && mapped(window->GetHandle()) != 0;
}

void SendCommand(wxWindow* target, int id) {
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(target);
  target->ProcessWindowEvent(event);
}

void ClickCheckItem(wxFrame* frame, int id) {
  wxMenuBar* bar = frame->GetMenuBar();
  const bool checked = !bar->IsChecked(id);
  bar->Check(id, checked);
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(frame);
  event.SetInt(checked ? 1 : 0);
  frame->ProcessWindowEvent(event);
}

void OpenMenu(wxFrame* frame, const wxString& menuTitle) {
  wxMenuBar* bar = frame->GetMenuBar();
  const int index = bar->FindMenu(menuTitle);
  ASSERT_NE(wxNOT_FOUND, index) << menuTitle;
  wxMenuEvent event(wxEVT_MENU_OPEN, 0, bar->GetMenu(index));
  event.SetEventObject(frame);
  frame->ProcessWindowEvent(event);
}

}  // namespace qv::test

// A main window as the program builds it, over a results store filled by the
// test, with helpers that act on the output data dialog as the user does.
#pragma once

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/notebook.h>

#include "command_ids.h"
#include "main_frame_fixture.h"
#include "open_windows.h"
#include "output_data_dialog.h"
#include "run/engine_reset.h"
#include "store_filling.h"

namespace qv::test {

class ResultWindowsTest : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    reset_engine();
  }
  void TearDown() override {
    MainFrameTest::TearDown();
    reset_engine();
  }

  // Builds the main window and opens Output Data > "&Output Data...".
  MyDialog4* OpenOutputData() {
    if (frame == nullptr) BuildFrame();
    SendCommand(frame, ID_MENU_OUTPUT_DATA);
    for (wxWindow* child : frame->GetChildren()) {
      if (auto* dialog = dynamic_cast<MyDialog4*>(child)) return dialog;
    }
    ADD_FAILURE() << "no output data dialog";
    return nullptr;
  }

  // Selects entry `entry` of a page and clicks one of the page's buttons
  // (0 "Plot Data", 1 "Output Data", 2 "Statistics Data").
  static void Press(MyDialog4* dialog, MyDialog4::Page page, int entry, int button) {
    dialog->GetNotebook()->SetSelection(static_cast<size_t>(page));
    if (entry >= 0) dialog->GetList(page)->SetSelection(entry);
    static const int kIds[MyDialog4::kPageCount][3] = {
        {ID_CALCIUM_PLOT, ID_CALCIUM_OUTPUT, ID_CALCIUM_STATISTICS},
        {ID_BUFFER_PLOT, ID_BUFFER_OUTPUT, ID_BUFFER_STATISTICS},
        {ID_MAP_PLOT, ID_MAP_OUTPUT, ID_MAP_STATISTICS},
        {ID_SECRETION_PLOT, ID_SECRETION_OUTPUT, ID_SECRETION_STATISTICS}};
    wxWindow* panel = dialog->GetNotebook()->GetPage(static_cast<size_t>(page));
    wxWindow* target = wxWindow::FindWindowById(kIds[page][button], panel);
    ASSERT_NE(nullptr, target);
    wxCommandEvent click(wxEVT_BUTTON, kIds[page][button]);
    click.SetEventObject(target);
    target->ProcessWindowEvent(click);
  }

  // Windows of type T under `root` (itself included) that are shown.
  template <class T>
  static int CountShown(wxWindow* root) {
    int count = dynamic_cast<T*>(root) != nullptr && root->IsShown() ? 1 : 0;
    for (wxWindow* child : root->GetChildren()) count += CountShown<T>(child);
    return count;
  }
};

}  // namespace qv::test

// A main window with its four parameter dialogs created (hidden, Apply
// disabled, as a save or a run creates them), and the user's actions on
// their controls.
#pragma once

#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/radiobox.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include "core/engine_data.h"
#include "dialogs/current_dialog.h"
#include "dialogs/geometry_dialog.h"
#include "dialogs/outputs_dialog.h"
#include "dialogs/reaction_diffusion_dialog.h"
#include "main_frame_fixture.h"
#include "parameter_layer.h"
#include "run/engine_reset.h"

class DialogTest : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    g_vesiclesRandom = false;
    qv::reset_engine();
    BuildFrame();
    frame->CreateMissingParameterDialogs();
    const auto dialogs = frame->ParameterDialogs();
    geometry = static_cast<MyDialog*>(dialogs[0]);
    current = static_cast<MyDialog1*>(dialogs[1]);
    reaction = static_cast<MyDialog2*>(dialogs[2]);
    outputs = static_cast<MyDialog3*>(dialogs[3]);
  }

  // What the advice box of a failed check shows.
  static std::string Advice(const std::vector<std::string>& lines) {
    std::string text = "List of advices: \n";
    for (const std::string& line : lines) text += line;
    return text;
  }

  MyDialog* geometry = nullptr;
  MyDialog1* current = nullptr;
  MyDialog2* reaction = nullptr;
  MyDialog3* outputs = nullptr;
};

// Typing: the text changes and its handler runs.
inline void Type(wxTextCtrl* text, const wxString& value) { text->SetValue(value); }

inline void Click(wxButton* button) {
  wxCommandEvent event(wxEVT_BUTTON, button->GetId());
  event.SetEventObject(button);
  button->ProcessWindowEvent(event);
}

// Clicks the button with this label among the dialog's children.
inline void Click(wxWindow* dialog, const wxString& label) {
  wxWindowList pending(dialog->GetChildren());
  while (!pending.empty()) {
    wxWindow* window = pending.front();
    pending.pop_front();
    if (auto* button = wxDynamicCast(window, wxButton)) {
      if (button->GetLabel() == label) {
        Click(button);
        return;
      }
    }
    for (wxWindow* child : window->GetChildren()) pending.push_back(child);
  }
  ADD_FAILURE() << "no button " << label;
}

inline void Press(wxSpinButton* spin, bool up) {
  wxSpinEvent event(up ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, spin->GetId());
  event.SetEventObject(spin);
  spin->ProcessWindowEvent(event);
}

inline void Choose(wxRadioBox* radio, int choice) {
  radio->SetSelection(choice);
  wxCommandEvent event(wxEVT_RADIOBOX, radio->GetId());
  event.SetInt(choice);
  event.SetEventObject(radio);
  radio->ProcessWindowEvent(event);
}

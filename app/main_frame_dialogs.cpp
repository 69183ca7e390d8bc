// The main window's side of the parameter dialogs: creating them on first
// use and handing them to the document and run commands.
#include "dialogs/parameter_dialog.h"
#include "main_frame.h"

void MyFrame::CreateMissingParameterDialogs() {}

std::array<ParameterDialog*, 4> MyFrame::ParameterDialogs() const {
  return {nullptr, nullptr, nullptr, nullptr};
}

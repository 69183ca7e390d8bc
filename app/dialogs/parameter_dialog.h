// What the main window asks of every parameter dialog (geometry, calcium
// current, reaction-diffusion, outputs): reset to defaults, check and take
// over what the user typed, push the taken values into the parameter layer,
// and refill the controls from the parameter layer after a file was opened.
#pragma once

#include <wx/dialog.h>

class ParameterDialog : public wxDialog {
 public:
  // Both copies of every value := the dialog's defaults; controls rewritten.
  virtual void Init() = 0;
  // Reads the controls, checks them (a failed check shows the advice box and
  // returns -1), takes the values over, pushes them, marks the document
  // modified when something was edited; 1 on success.
  virtual int Apply() = 0;
  // Reads, checks and takes the values over without pushing them; 1 or -1.
  virtual int CommitValues() = 0;
  // Passes the taken-over values to the dialog's setter of the parameter layer.
  virtual void PushToEngine() = 0;
  // Writes the parameter layer's values into the controls in their display
  // formats (the refill after a file was opened); Apply is called afterwards.
  virtual void LoadFromEngine() = 0;
  // Disables the Apply button (the main window does so each time it shows a
  // dialog).
  virtual void DisableApply() = 0;
};

// What the main window asks of every parameter dialog (geometry, calcium
// current, reaction-diffusion, outputs): reset to defaults, check and take
// over what the user typed, push the taken values into the parameter layer,
// and refill the controls from the parameter layer after a file was opened.
//
// The pattern all four share lives here: construction, the advice box, the
// Ok / Apply / Cancel buttons, the changed flag and the title marker, and the
// helpers that build texts, spin buttons and the button row. Each dialog
// keeps an edit copy of its values (what the controls held when last read)
// and an applied copy (what last passed the checks, the only values pushed).
#pragma once

#include <functional>
#include <string>

#include <wx/dialog.h>

class wxButton;
class wxSizer;
class wxSpinButton;
class wxTextCtrl;
class wxTopLevelWindow;

namespace qv {
class AdviceText;
}  // namespace qv

class ParameterDialog : public wxDialog {
 public:
  // Both copies of every value := the dialog's defaults; controls rewritten.
  virtual void Init() = 0;
  // Reads the controls, checks them (a failed check shows the advice box and
  // returns -1), takes the values over, pushes them, marks the document
  // modified when something was edited; 1 on success.
  virtual int Apply();
  // Reads, checks and takes the values over without pushing them; 1 or -1.
  virtual int CommitValues();
  // Passes the taken-over values to the dialog's setter of the parameter layer.
  virtual void PushToEngine() = 0;
  // Writes the parameter layer's values into the controls in their display
  // formats (the refill after a file was opened); Apply is called afterwards.
  virtual void LoadFromEngine() = 0;
  // Disables the Apply button (the main window does so each time it shows a
  // dialog).
  virtual void DisableApply();

  wxButton* ApplyButton() const { return m_applyButton; }
  // An edit happened since the last successful Apply.
  bool IsChanged() const { return m_changed; }
  // The advice text of the last check.
  const std::string& Advice() const { return m_advice; }

 protected:
  // `adviceCaption`: the caption of the advice box.
  explicit ParameterDialog(const wxString& adviceCaption);

  // Creates the window (command events stop at the dialog), builds the
  // controls and sets the defaults, fits the dialog to them and centres it
  // on its parent. Called by each dialog's constructor.
  void CreateDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                    const wxPoint& pos, const wxSize& size, long style);

  // --- What each dialog provides ---
  // Builds the controls and sizers, then calls Init.
  virtual void CreateControls() = 0;
  // Controls -> edit copy.
  virtual void ReadControls() = 0;
  // Checks the edit copy (and the texts); m_advice := the advice text;
  // 1 when nothing is wrong, else -1.
  virtual int CheckValues() = 0;
  // Applied copy := edit copy.
  virtual void CommitEditValues() = 0;
  // Cancel: edit copy := applied copy, controls rewritten from it.
  virtual void RestoreControls() = 0;
  // Whether Apply and CommitValues disable the Apply button themselves.
  virtual bool CommitDisablesApply() const { return true; }

  // --- Shared pieces ---
  // A text edited by the user or rewritten by the program: Apply on, changed.
  void MarkEdited();
  // Writes a text only when it differs from the shown one, so that the text
  // handler runs exactly when the text changes.
  static void WriteText(wxTextCtrl* text, const wxString& value);
  // Shows m_advice in the advice box, modal to the dialog.
  void ShowAdvice();
  // Shows one message in a box like the advice box.
  void ShowInformation(const wxString& message);
  // Sets m_advice from a finished check and returns its result.
  int TakeAdvice(const qv::AdviceText& advice);

  // A right-aligned text whose edits mark the dialog edited.
  wxTextCtrl* MakeText(wxWindow* parent, long idNumber, bool numericFilter);
  // A vertical spin button whose every press calls step(true) (up) or
  // step(false) (down). Its own position is never read: it is kept in the
  // middle of a wide range so that every press is reported.
  wxSpinButton* MakeSpin(wxWindow* parent, long idNumber,
                         std::function<void(bool up)> step);
  // A row of a text, its spin button (when not null) and a label, each with
  // a border of 5 and aligned by `align` (vertically centred by default).
  static wxSizer* MakeRow(wxWindow* parent, wxTextCtrl* text, wxSpinButton* spin,
                          const wxString& label, int align = wxALIGN_CENTER_VERTICAL);
  // A notebook at least `atLeast` large, and larger when its pages need it
  // (called once its pages are added).
  static void GrowNotebook(wxWindow* notebook, const wxSize& atLeast);
  // The row "Ok", "Cancel", "Apply" bound to the shared handlers; sets
  // m_applyButton.
  wxSizer* MakeButtonRow(wxWindow* parent, long okNumber, long cancelNumber,
                         long applyNumber);

  void OnOk(wxCommandEvent& event);
  void OnApply(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  wxTopLevelWindow* m_mainFrame = nullptr;
  wxButton* m_applyButton = nullptr;
  bool m_changed = false;
  std::string m_advice;

 private:
  // Read, check (advice box on faults), commit: 1 or -1.
  int ReadCheckCommit();

  wxString m_adviceCaption;
};

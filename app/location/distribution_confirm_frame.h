// The location window's confirmation window: a small tool window floating
// over the main window that chooses which kind of site the canvas shows and
// toggles, and commits the marked sites as the user's channel and vesicle
// positions (Ok, Apply) or drops the window without committing (Cancel).
#pragma once

#include <wx/minifram.h>
#include <wx/weakref.h>

class LocationFrame;
class MyFrame;
class wxRadioBox;

class DistributionConfirmFrame : public wxMiniFrame {
 public:
  DistributionConfirmFrame(MyFrame* mainFrame, LocationFrame* locationFrame);

  wxRadioBox* GetKindRadio() const { return m_kindRadio; }

 private:
  void CreateControls();
  // The kind shown first: channels unless their distribution is random.
  void ChooseInitialKind();
  // Commits, tells the user about sites left out, has the geometry dialog
  // show the new counts, and marks the document modified when a site was
  // toggled since the last commit.
  void Commit();

  void OnSelectKind(wxCommandEvent& event);
  void OnOk(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnApply(wxCommandEvent& event);

  MyFrame* m_mainFrame = nullptr;
  wxWeakRef<LocationFrame> m_locationFrame;
  wxRadioBox* m_kindRadio = nullptr;

  wxDECLARE_EVENT_TABLE();
};

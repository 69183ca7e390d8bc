/*
 * Implements the small confirmation window that goes with the location window. Its radio box
 * writes the chosen site kind into g_locationMode, which the canvas reads when drawing and
 * toggling. Ok and Apply commit the working marks into the position tables through CommitMarks,
 * and Ok and Cancel have the main frame close the location window. The constructor restores the
 * saved marks before the window is shown, so marks toggled but never committed earlier are
 * dropped.
 */
#include "distribution_confirm_frame.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>

#include "app_globals.h"
#include "command_ids.h"
#include "dialog_seam.h"
#include "document_title.h"
#include "location_frame.h"
#include "main_frame.h"
#include "parameter_layer.h"
#include "site_marks.h"

using namespace qv;

wxBEGIN_EVENT_TABLE(DistributionConfirmFrame, wxMiniFrame)
  EVT_RADIOBOX(ID_CONFIRM_KIND, DistributionConfirmFrame::OnSelectKind)
  EVT_BUTTON(ID_CONFIRM_OK, DistributionConfirmFrame::OnOk)
  EVT_BUTTON(ID_CONFIRM_CANCEL, DistributionConfirmFrame::OnCancel)
  EVT_BUTTON(ID_CONFIRM_APPLY, DistributionConfirmFrame::OnApply)
wxEND_EVENT_TABLE()

namespace {

const char kTitle[] = "Geometric distribution confirmation";

// Caption, simple border, no system menu and so no close box.
constexpr long kStyle = wxCAPTION | wxBORDER_SIMPLE | wxFRAME_FLOAT_ON_PARENT;

}  // namespace

DistributionConfirmFrame::DistributionConfirmFrame(MyFrame* mainFrame,
                                                   LocationFrame* locationFrame)
    : wxMiniFrame(mainFrame, wxID_ANY, kTitle, wxDefaultPosition,
                  wxDefaultSize, kStyle),
      m_mainFrame(mainFrame),
      m_locationFrame(locationFrame) {
  CreateControls();
  RestoreSavedMarks();  // toggles that were never committed are dropped
  ChooseInitialKind();
  Show();
}

void DistributionConfirmFrame::CreateControls() {
  auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxTAB_TRAVERSAL | wxNO_BORDER);
  auto* top = new wxBoxSizer(wxVERTICAL);

  // Item indices are used directly as kChannelSites and kVesicleSites by Enable and SetSelection,
  // so this order must match those values.
  const wxString kinds[] = {"&Calcium channels", "&Vesicles"};
  m_kindRadio = new wxRadioBox(panel, ID_CONFIRM_KIND, wxEmptyString,
                               wxDefaultPosition, wxDefaultSize, 2, kinds, 2,
                               wxRA_SPECIFY_COLS);
  top->Add(m_kindRadio, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(panel, ID_CONFIRM_OK, "Ok"), 0, wxALL, 5);
  buttons->Add(new wxButton(panel, ID_CONFIRM_CANCEL, "Cancel"), 0, wxALL, 5);
  buttons->Add(new wxButton(panel, ID_CONFIRM_APPLY, "Apply"), 0, wxALL, 5);
  top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  panel->SetSizerAndFit(top);
  SetClientSize(panel->GetSize());
  // Equal minimum and maximum hints fix the window at its fitted size.
  SetSizeHints(GetSize(), GetSize());
}

// A kind whose distribution flag is 1 is disabled. When both flags are 1, both items are disabled
// and the selection ends on channels, because the vesicle test runs last.
void DistributionConfirmFrame::ChooseInitialKind() {
  g_locationMode = kChannelSites;
  if (get_idncha() == 1) {  // random channels are not placed by hand
    m_kindRadio->Enable(kChannelSites, false);
    g_locationMode = kVesicleSites;
  }
  if (get_ivesi() == 1) {
    m_kindRadio->Enable(kVesicleSites, false);
    g_locationMode = kChannelSites;
  }
  m_kindRadio->SetSelection(g_locationMode);
}

void DistributionConfirmFrame::Commit() {
  // CommitMarks' overflow counts become message text; an empty string means no marked site was
  // left out.
  const std::string leftOut = CommitOverflowMessage(CommitMarks());
  if (!leftOut.empty()) {
    ShowMessage(leftOut, kTitle, wxOK | wxICON_INFORMATION, this);
  }
  m_mainFrame->ShowPlacedCounts();
  // The flag is cleared after every commit, so a later Apply with no new toggle does not mark the
  // document modified again.
  if (g_locationsModified) MarkDocumentModified(*m_mainFrame);
  g_locationsModified = false;
}

void DistributionConfirmFrame::OnSelectKind(wxCommandEvent& event) {
  // Any index other than the vesicle one falls back to channels, so g_locationMode always holds
  // one of the two kinds.
  g_locationMode = event.GetInt() == kVesicleSites ? kVesicleSites : kChannelSites;
  m_mainFrame->Refresh();
  // The weak reference is null once the location frame is gone, and the repaints are then skipped.
  if (m_locationFrame) {
    m_locationFrame->Refresh();
    m_locationFrame->RefreshCanvas();
  }
}

// Commit must come first, because closing the location window also destroys this window.
void DistributionConfirmFrame::OnOk(wxCommandEvent& /*event*/) {
  Commit();
  m_mainFrame->CloseLocationWindow();  // destroys this window too
}

void DistributionConfirmFrame::OnCancel(wxCommandEvent& /*event*/) {
  m_mainFrame->CloseLocationWindow();  // destroys this window too
}

void DistributionConfirmFrame::OnApply(wxCommandEvent& /*event*/) {
  Commit();
}

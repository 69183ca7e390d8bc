// The main window's side of the channel and vesicle location window:
// opening it (Input Data > Location) and closing it.
#include <wx/cursor.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "app_globals.h"
#include "core/location_grid.h"
#include "dialog_seam.h"
#include "dialogs/dialog_numbers.h"
#include "dialogs/geometry_dialog.h"
#include "location/distribution_confirm_frame.h"
#include "location/location_canvas.h"
#include "location/location_frame.h"
#include "location/site_marks.h"
#include "main_frame.h"
#include "parameter_layer.h"

using namespace qv;

namespace {

const char kLocationTitle[] = "Location of Channels";
constexpr int kScrollUnit = 20;           // pixels per scroll unit
constexpr int kDrawingUnits = kLocationAreaPixels / kScrollUnit;  // 50
const wxSize kWindowSize(400, 400);

}  // namespace

void MyFrame::OnLocation(wxCommandEvent& /*event*/) {
  if (g_locationFrameCount != 0) return;

  auto* frame = new LocationFrame(this, "Grid Frame", wxDefaultPosition,
                                  wxDefaultSize, wxDEFAULT_FRAME_STYLE);
  frame->SetTitle(kLocationTitle);
  frame->GetConfirmFrame()->Move(GetPosition() + wxPoint(0, 50));

  auto* canvas = new LocationCanvas(frame, wxPoint(0, 0), frame->GetClientSize());
  canvas->SetSize(kWindowSize);
  frame->SetSize(kWindowSize);
  canvas->SetCursor(wxCursor(wxCURSOR_CROSS));
  frame->SetCanvas(canvas);
  // The drawing is 1000 x 1000 pixels; the view starts left of and above
  // the centre of the disc.
  canvas->SetScrollbars(kScrollUnit, kScrollUnit, kDrawingUnits, kDrawingUnits,
                        15, 10);

  layout_location_grid();
  // Every user position of a kind the user specifies shows as a marked site.
  const std::string unplaced = UnplacedPositionsMessage(MarkUserPositions());

  canvas->Show();
  frame->Show();
  ++g_locationFrameCount;
  m_locationFrame = frame;
  m_locationCanvas = canvas;

  if (!unplaced.empty()) {
    ShowMessage(unplaced, kLocationTitle, wxOK | wxICON_INFORMATION, frame);
  }
}

void MyFrame::CloseLocationWindow() {
  g_locationFrameCount = 0;
  if (m_locationFrame) m_locationFrame->Destroy();  // takes its confirmation window
}

void MyFrame::ShowPlacedCounts() {
  if (m_geometryDialog == nullptr) return;
  // The second choice of a distribution is "&Specified by the user". The
  // texts are written without their edit handler: the count is no typed
  // edit, and the geometry dialog's commit takes it from the parameter layer.
  constexpr int kSpecifiedByUser = 1;
  if (m_geometryDialog->ChannelDistributionRadio()->GetSelection() == kSpecifiedByUser) {
    m_geometryDialog->ChannelsText()->ChangeValue(FormatInt(get_ncha()));
  }
  if (m_geometryDialog->VesicleDistributionRadio()->GetSelection() == kSpecifiedByUser) {
    m_geometryDialog->VesiclesText()->ChangeValue(FormatInt(get_nvestot()));
  }
}

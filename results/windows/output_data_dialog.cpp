/*
 * Builds and runs the Output Data dialog. CreateControls builds a notebook of four pages with
 * AddPage; each page has a list and Plot, Output and Statistics buttons. FillResultLists fills
 * each list from list_results and keeps the result codes in m_listedCodes, in step with the list
 * entries. The button handlers go through SelectedResult to the Open functions. Those check the
 * global OpenWindowFlags, so each code has at most one window of a kind. The Close functions and
 * CanRunSimulation use the same globals and g_plotFrameCount, and also switch off the main
 * toolbar's print tool.
 */
#include "output_data_dialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/mdi.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/toolbar.h>

#include "analytical.h"
#include "command_ids.h"
#include "open_windows.h"
#include "plot_frame_factory.h"
#include "result_codes.h"
#include "result_listing.h"
#include "statistics_data.h"

using namespace qv;

wxIMPLEMENT_CLASS(MyDialog4, wxDialog);

wxBEGIN_EVENT_TABLE(MyDialog4, wxDialog)
  EVT_BUTTON(ID_OUTPUT_DATA_CLOSE, MyDialog4::OnClose)
  EVT_BUTTON(ID_CALCIUM_PLOT, MyDialog4::OnPlotData)
  EVT_BUTTON(ID_BUFFER_PLOT, MyDialog4::OnPlotData)
  EVT_BUTTON(ID_MAP_PLOT, MyDialog4::OnPlotData)
  EVT_BUTTON(ID_SECRETION_PLOT, MyDialog4::OnPlotData)
  EVT_BUTTON(ID_CALCIUM_OUTPUT, MyDialog4::OnOutputData)
  EVT_BUTTON(ID_BUFFER_OUTPUT, MyDialog4::OnOutputData)
  EVT_BUTTON(ID_MAP_OUTPUT, MyDialog4::OnOutputData)
  EVT_BUTTON(ID_SECRETION_OUTPUT, MyDialog4::OnOutputData)
  EVT_BUTTON(ID_CALCIUM_STATISTICS, MyDialog4::OnStatisticsData)
  EVT_BUTTON(ID_BUFFER_STATISTICS, MyDialog4::OnStatisticsData)
  EVT_BUTTON(ID_MAP_STATISTICS, MyDialog4::OnStatisticsData)
  EVT_BUTTON(ID_SECRETION_STATISTICS, MyDialog4::OnStatisticsData)
wxEND_EVENT_TABLE()

MyDialog4::MyDialog4(wxMDIParentFrame* parent, wxWindowID id, const wxString& caption,
                     const wxPoint& pos, const wxSize& size, long style,
                     wxToolBar* toolBar) {
  // The extra style is set before the window exists. It keeps command events from propagating past
  // the dialog to the main frame.
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  wxDialog::Create(parent, id, caption, pos, size, style);
  CreateControls();
  GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  m_mainToolBar = toolBar;
  m_mainFrame = parent;
  // The plot-window count starts at 0 for this dialog.
  g_plotFrameCount = 0;
}

void MyDialog4::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* notebookRow = new wxBoxSizer(wxHORIZONTAL);
  top->Add(notebookRow, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  m_notebook = new wxNotebook(this, ID_OUTPUT_DATA_NOTEBOOK, wxDefaultPosition,
                              wxSize(265, 200), wxBK_DEFAULT);
  notebookRow->Add(m_notebook, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  // Only the secretion page passes a pointer to receive its Plot Data button, which
  // FillResultLists enables or disables.
  m_lists[kCalciumPage] =
      AddPage("Average [Ca]", ID_CALCIUM_PAGE, ID_CALCIUM_LIST,
              {ID_CALCIUM_PLOT, ID_CALCIUM_OUTPUT, ID_CALCIUM_STATISTICS}, nullptr);
  m_lists[kBufferPage] =
      AddPage("Average [B]", ID_BUFFER_PAGE, ID_BUFFER_LIST,
              {ID_BUFFER_PLOT, ID_BUFFER_OUTPUT, ID_BUFFER_STATISTICS}, nullptr);
  m_lists[kMapPage] = AddPage("Calcium Maps", ID_MAP_PAGE, ID_MAP_LIST,
                              {ID_MAP_PLOT, ID_MAP_OUTPUT, ID_MAP_STATISTICS}, nullptr);
  m_lists[kSecretionPage] =
      AddPage(" Secretion  ", ID_SECRETION_PAGE, ID_SECRETION_LIST,
              {ID_SECRETION_PLOT, ID_SECRETION_OUTPUT, ID_SECRETION_STATISTICS},
              &m_secretionPlotButton);

  // FitTabs runs after all pages are added, because it measures every tab title.
  FitTabs();

  auto* closeRow = new wxBoxSizer(wxHORIZONTAL);
  top->Add(closeRow, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  closeRow->Add(new wxButton(this, ID_OUTPUT_DATA_CLOSE, "Close"), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, 5);
  SetSizer(top);
}

wxListBox* MyDialog4::AddPage(const wxString& title, wxWindowID panelId, wxWindowID listId,
                              const std::array<wxWindowID, 3>& buttonIds,
                              wxButton** plotButton) {
  // The page panels ask for 100 by 80 (the buffer page for 130 by 100); the
  // notebook's size decides.
  const wxSize panelSize = panelId == ID_BUFFER_PAGE ? wxSize(130, 100) : wxSize(100, 80);
  auto* panel = new wxPanel(m_notebook, panelId, wxDefaultPosition, panelSize, wxTAB_TRAVERSAL);
  // Stretch spacers keep the list and its buttons in the middle of a page
  // that the tabs made wider.
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->AddStretchSpacer();
  auto* list = new wxListBox(panel, listId, wxDefaultPosition, wxSize(130, 100), 0, nullptr,
                             wxLB_SINGLE);
  // At least 130 pixels, and wide enough for the longest label.
  const int labelWidth = list->GetTextExtent("Accum. Secretory Events").x +
                         wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list) + 12;
  list->SetMinSize(wxSize(std::max(130, labelWidth), 100));
  row->Add(list, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  auto* box = new wxStaticBoxSizer(wxVERTICAL, panel, wxEmptyString);
  row->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  // The labels are matched by index to buttonIds, so the ids must come in the order Plot, Output,
  // Statistics.
  static const char* const kLabels[] = {"Plot Data", "Output Data", "Statistics Data"};
  for (size_t i = 0; i < buttonIds.size(); ++i) {
    // The buttons are children of the static box, as wxStaticBoxSizer expects for the controls
    // inside it.
    auto* button = new wxButton(box->GetStaticBox(), buttonIds[i], kLabels[i]);
    box->Add(button, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    if (i == 0 && plotButton != nullptr) *plotButton = button;
  }
  row->AddStretchSpacer();
  panel->SetSizer(row);
  // Pages are added unselected, so the notebook keeps its first page as current.
  m_notebook->AddPage(panel, title, false);
  return list;
}

void MyDialog4::FillResultLists() {
  const ResultListing listing = list_results();
  // The codes are stored per page in list order. A list selection index then maps straight to its
  // code in SelectedResult.
  m_listedCodes[kCalciumPage] = listing.calcium;
  m_listedCodes[kBufferPage] = listing.buffers;
  m_listedCodes[kMapPage] = listing.maps;
  m_listedCodes[kSecretionPage] = listing.secretion;
  for (int page = 0; page < kPageCount; ++page) {
    // Each list is cleared before it is refilled, so stale entries from an earlier run cannot stay
    // in it.
    m_lists[page]->Clear();
    for (int code : m_listedCodes[page]) {
      m_lists[page]->Append(wxString::FromUTF8(result_label(code)));
    }
  }
  // With nothing on the secretion page the button keeps its state.
  if (listing.secretionPlot != ResultListing::Plot::Keep) {
    m_secretionPlotButton->Enable(listing.secretionPlot == ResultListing::Plot::Enable);
  }
}

void MyDialog4::FitTabs() {
  // Some toolkits hide the tabs that do not fit behind scroll arrows, where
  // the user may miss them: widen the notebook until every tab shows. The
  // allowance per tab covers the theme's padding around the label.
  constexpr int kTabAllowance = 34;
  constexpr int kEdgeAllowance = 24;
  // For example, titles 70, 70, 80 and 70 pixels wide give 24 + 290 + 4 × 34 = 450. That is wider
  // than 265, so the minimum width becomes 450.
  int width = kEdgeAllowance;
  for (size_t page = 0; page < m_notebook->GetPageCount(); ++page) {
    width += m_notebook->GetTextExtent(m_notebook->GetPageText(page)).x + kTabAllowance;
  }
  const wxSize size = m_notebook->GetSize();
  // The notebook is only ever widened, never made narrower than it is.
  if (width > size.x) m_notebook->SetMinSize(wxSize(width, size.y));
}

bool MyDialog4::SelectedResult(int& code, wxString& label) const {
  const int page = m_notebook->GetSelection();
  // Only the page currently shown is consulted. A selection on another page is ignored.
  if (page < 0 || page >= kPageCount) return false;
  const int entry = m_lists[page]->GetSelection();
  const std::vector<int>& codes = m_listedCodes[page];
  // An index past the stored codes also counts as no selection, which guards against a list and
  // its codes getting out of step.
  if (entry == wxNOT_FOUND || entry >= static_cast<int>(codes.size())) return false;
  code = codes[static_cast<size_t>(entry)];
  label = m_lists[page]->GetString(static_cast<unsigned>(entry));
  return true;
}

// The dialog is only hidden. The windows it opened stay open, and it can be shown again.
void MyDialog4::OnClose(wxCommandEvent& /*event*/) { Hide(); }

void MyDialog4::OnPlotData(wxCommandEvent& /*event*/) {
  int code = 0;
  wxString label;
  if (SelectedResult(code, label)) OpenPlotFrame(code, label);
}

void MyDialog4::OnOutputData(wxCommandEvent& /*event*/) {
  int code = 0;
  wxString label;
  if (SelectedResult(code, label)) OpenTextWindow(code, label);
}

void MyDialog4::OnStatisticsData(wxCommandEvent& /*event*/) {
  int code = 0;
  wxString label;
  if (SelectedResult(code, label)) OpenStatisticsWindow(code, label);
}

void MyDialog4::OpenPlotFrame(int code, const wxString& label) {
  // An invalid code, or a code whose plot window is already open, opens nothing.
  if (!is_result_code(code) || g_plotFrameOpen[code]) return;
  wxMDIChildFrame* frame = CreatePlotFrame(m_mainFrame, m_mainToolBar, code, label);
  // The count and the flag are raised together. PlotFrameClosed undoes both when that frame goes
  // away.
  ++g_plotFrameCount;
  g_plotFrameOpen.Set(code, frame);
}

void MyDialog4::OpenTextWindow(int code, const wxString& label) {
  if (!is_result_code(code) || g_textWindowOpen[code]) return;
  // A new dialog is created for each request. This function does not set the flag itself.
  auto* window = new analytical(this, ID_TEXT_WINDOW, "analytical", wxDefaultPosition,
                                wxSize(300, 400), kResultDialogStyle);
  window->Open(code, label);
}

void MyDialog4::OpenStatisticsWindow(int code, const wxString& label) {
  if (!is_result_code(code) || g_statisticsWindowOpen[code]) return;
  auto* window = new statistics_data(this, ID_STATISTICS_WINDOW, "statistics_data",
                                     wxDefaultPosition, wxSize(400, 300), kResultDialogStyle);
  window->Open(code, label);
}

void MyDialog4::ClosePlotFrames() {
  // DestroyAll clears the flags before destroying, so PlotFrameClosed will not lower the count for
  // these frames. The count is therefore zeroed here.
  g_plotFrameOpen.DestroyAll();
  DisablePrintTool();
  g_plotFrameCount = 0;
}

void MyDialog4::CloseTextWindows() { g_textWindowOpen.DestroyAll(); }

void MyDialog4::CloseStatisticsWindows() { g_statisticsWindowOpen.DestroyAll(); }

bool MyDialog4::CanRunSimulation() {
  // With any plot window open, the caller must refuse the run. Otherwise the print tool is
  // switched off before the run starts.
  if (g_plotFrameCount > 0) return false;
  g_plotFrameCount = 0;
  DisablePrintTool();
  return true;
}

void MyDialog4::DisablePrintTool() {
  // A dialog built without a toolbar skips this step.
  if (m_mainToolBar != nullptr) m_mainToolBar->EnableTool(ID_PRINT_TOOL, false);
}

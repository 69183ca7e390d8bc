// The "Output Data" dialog: lists the results of the last run on four pages
// and opens, for the selected result, its plot window, its text window or
// its statistics window, at most one of each kind per result. The main
// window closes all those windows through it on New, Open, Close Dialogs
// and before a run, and asks it whether a run may start.
#pragma once

#include <array>
#include <vector>

#include <wx/dialog.h>

class wxButton;
class wxListBox;
class wxMDIParentFrame;
class wxNotebook;
class wxToolBar;

class MyDialog4 : public wxDialog {
 public:
  // The pages, in notebook order.
  enum Page { kCalciumPage, kBufferPage, kMapPage, kSecretionPage, kPageCount };

  MyDialog4(wxMDIParentFrame* parent, wxWindowID id, const wxString& caption,
            const wxPoint& pos, const wxSize& size, long style, wxToolBar* toolBar);

  // Lists again what the results store holds; open windows stay as they are.
  void FillResultLists();

  // Close every open window of one kind. The main window calls them in this
  // order.
  void ClosePlotFrames();
  void CloseTextWindows();
  void CloseStatisticsWindows();

  // False while a plot window is open (the caller refuses the run).
  bool CanRunSimulation();

  // Open the window of one kind for result `code`, titled `label`; nothing
  // happens while that code's window of that kind is open.
  void OpenPlotFrame(int code, const wxString& label);
  void OpenTextWindow(int code, const wxString& label);
  void OpenStatisticsWindow(int code, const wxString& label);

  wxNotebook* GetNotebook() const { return m_notebook; }
  wxListBox* GetList(Page page) const { return m_lists[page]; }
  wxButton* GetSecretionPlotButton() const { return m_secretionPlotButton; }
  // The result code of each entry of a page's list, in list order.
  const std::vector<int>& GetListedCodes(Page page) const { return m_listedCodes[page]; }

 private:
  void CreateControls();
  // One page: its list and, in an unlabelled box to its right, the buttons
  // "Plot Data", "Output Data" and "Statistics Data" (ids in this order).
  wxListBox* AddPage(const wxString& title, wxWindowID panelId, wxWindowID listId,
                     const std::array<wxWindowID, 3>& buttonIds, wxButton** plotButton);
  void FitTabs();
  // The current page's selected entry: its code and label; false when none.
  bool SelectedResult(int& code, wxString& label) const;
  void DisablePrintTool();

  void OnClose(wxCommandEvent& event);
  void OnPlotData(wxCommandEvent& event);
  void OnOutputData(wxCommandEvent& event);
  void OnStatisticsData(wxCommandEvent& event);

  std::array<wxListBox*, kPageCount> m_lists{};
  wxNotebook* m_notebook = nullptr;
  wxToolBar* m_mainToolBar = nullptr;
  std::array<std::vector<int>, kPageCount> m_listedCodes;
  wxMDIParentFrame* m_mainFrame = nullptr;
  wxButton* m_secretionPlotButton = nullptr;

  wxDECLARE_CLASS(MyDialog4);
  wxDECLARE_EVENT_TABLE();
};

namespace qv {

enum OutputDataId : int {
  ID_OUTPUT_DATA_NOTEBOOK = 10001,
  ID_CALCIUM_PAGE = 10002,
  ID_BUFFER_PAGE = 10003,
  ID_MAP_PAGE = 10004,
  ID_SECRETION_PAGE = 10002,  // the secretion page repeats the calcium page's ids
  ID_CALCIUM_LIST = 10005,
  ID_CALCIUM_PLOT = 10006,
  ID_CALCIUM_OUTPUT = 10007,
  ID_BUFFER_LIST = 10008,
  ID_BUFFER_PLOT = 10009,
  ID_BUFFER_OUTPUT = 10010,
  ID_MAP_LIST = 10011,
  ID_MAP_PLOT = 10012,
  ID_MAP_OUTPUT = 10013,
  ID_OUTPUT_DATA_CLOSE = 10014,
  ID_SECRETION_LIST = 10005,
  ID_SECRETION_PLOT = 10015,
  ID_SECRETION_OUTPUT = 10016,
  ID_CALCIUM_STATISTICS = 10018,
  ID_BUFFER_STATISTICS = 10019,
  ID_MAP_STATISTICS = 10020,
  ID_SECRETION_STATISTICS = 10021,
};

}  // namespace qv

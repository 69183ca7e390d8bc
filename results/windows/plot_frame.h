// A plot window: a child of the main window holding one PlotCanvas. The
// plot window in front counts as the maximised plot (GTK shows the main
// window's children as tabs): it is the one File > Print prints, and the
// print tool follows it.
#pragma once

#include <wx/mdi.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

class PlotCanvas;

class PlotFrame : public wxMDIChildFrame {
 public:
  PlotFrame(wxMDIParentFrame* parent, const wxString& title, const wxPoint& pos,
            const wxSize& size, long style, wxToolBar* toolBar);
  ~PlotFrame() override;

  PlotCanvas* m_canvas = nullptr;  // set by the opener; owned by the frame
  int m_code = 0;                  // result code shown, set by the opener

  int GetCode() const { return m_code; }
  PlotCanvas* GetCanvas() const { return m_canvas; }

 private:
  void OnSize(wxSizeEvent& event);
  void OnMove(wxMoveEvent& event);
  void OnActivate(wxActivateEvent& event);
  void OnCloseWindow(wxCloseEvent& event);
  // This window in front: it becomes the plot to print.
  void BecomePrintTarget();
  // This window leaves the front: nothing is printable until another plot
  // window comes to the front.
  void LeavePrintTarget();

  wxMDIParentFrame* m_mainFrame;
  // Cleared by the toolkit if the toolbar goes first (the main window
  // destroys its children in no fixed order).
  wxWeakRef<wxToolBar> m_toolBar;

  wxDECLARE_EVENT_TABLE();
};

// The plot window that shows `code` among the children of `mainFrame`, or
// null (also while it is being destroyed).
PlotFrame* FindPlotFrame(wxWindow* mainFrame, int code);

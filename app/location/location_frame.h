// The location window: a child frame of the main window holding the
// LocationCanvas, with its confirmation window beside it. The frame owns the
// confirmation window: destroying the frame destroys it.
#pragma once

#include <wx/mdi.h>
#include <wx/weakref.h>

class DistributionConfirmFrame;
class LocationCanvas;
class MyFrame;

class LocationFrame : public wxMDIChildFrame {
 public:
  LocationFrame(MyFrame* parent, const wxString& title, const wxPoint& pos,
                const wxSize& size, long style);
  ~LocationFrame() override;

  void SetCanvas(LocationCanvas* canvas) { m_canvas = canvas; }
  LocationCanvas* GetCanvas() const { return m_canvas; }
  // Null once the confirmation window is gone.
  DistributionConfirmFrame* GetConfirmFrame() const { return m_confirmFrame.get(); }

  // Repaints the canvas, when there is one.
  void RefreshCanvas();

 private:
  void OnSize(wxSizeEvent& event);
  void OnMove(wxMoveEvent& event);
  void OnMaximize(wxMaximizeEvent& event);
  void OnCloseWindow(wxCloseEvent& event);

  LocationCanvas* m_canvas = nullptr;  // a child window: goes with the frame
  MyFrame* m_mainFrame = nullptr;
  // A top-level window of its own; it may be destroyed before this frame
  // (with the main window), which the weak reference notices.
  wxWeakRef<DistributionConfirmFrame> m_confirmFrame;

  wxDECLARE_EVENT_TABLE();
};

// Building a plot window for the output data dialog.
#include <wx/cursor.h>

#include "plot_canvas.h"
#include "plot_frame.h"
#include "plot_frame_factory.h"

namespace qv {

// m_code is set on the frame before Show, because activation reads it to become the print target.
wxMDIChildFrame* CreatePlotFrame(wxMDIParentFrame* parent, wxToolBar* toolBar,
                                 int code, const wxString& label) {
  auto* frame = new PlotFrame(parent, "Plot Frame", wxDefaultPosition, wxDefaultSize,
                              wxDEFAULT_FRAME_STYLE, toolBar);
  frame->SetTitle(label);
  auto* canvas = new PlotCanvas(frame, wxPoint(0, 0), wxSize(1024, 768), code);
  frame->m_canvas = canvas;
  // The 1024x768 creation size is replaced at once: canvas and frame both start at 350x350.
  canvas->SetSize(wxSize(350, 350));
  frame->SetSize(wxSize(350, 350));
  canvas->SetCursor(wxCursor(wxCURSOR_CROSS));
  frame->m_code = code;
  canvas->LoadResult();
  canvas->Show();
  frame->Show();
  return frame;
}

}  // namespace qv

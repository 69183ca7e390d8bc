// Stand-in plot window until the real one exists: a plain child frame of the
// main window, 350 by 350 pixels, titled with the result's label, that tells
// the output data dialog when it goes.
#include <wx/mdi.h>

#include "plot_frame_factory.h"

namespace qv {

namespace {

class PlaceholderPlotFrame : public wxMDIChildFrame {
 public:
  PlaceholderPlotFrame(wxMDIParentFrame* parent, int code, const wxString& label)
      : wxMDIChildFrame(parent, wxID_ANY, label, wxDefaultPosition, wxSize(350, 350)),
        m_code(code) {
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
      PlotFrameClosed(m_code, this);
      event.Skip();  // the toolkit's own handling destroys the frame
    });
  }
  ~PlaceholderPlotFrame() override { PlotFrameClosed(m_code, this); }

 private:
  int m_code;
};

}  // namespace

wxMDIChildFrame* CreatePlotFrame(wxMDIParentFrame* parent, wxToolBar* /*toolBar*/, int code,
                                 const wxString& label) {
  auto* frame = new PlaceholderPlotFrame(parent, code, label);
  frame->Show();
  return frame;
}

}  // namespace qv

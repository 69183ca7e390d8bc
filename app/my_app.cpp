// Program entry: the application object points PLplot at the program's
// own plotting device, then creates and shows the main window.
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "dialog_seam.h"
#include "main_frame.h"
#include "plot_device.h"

class MyApp : public wxApp {
 public:
  bool OnInit() override {
    // Before any other PLplot call: the device module lies beside the
    // executable. Without it plots are not drawn; the rest of the program
    // works.
    const wxString drivers =
        wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/plplot-drivers";
    const std::string problem = qv::UsePlotDriverFolder(drivers.utf8_string());
    MyFrame* frame = qv::CreateMainFrame();
    SetTopWindow(frame);
    if (!problem.empty()) {
      qv::ShowMessage(wxString::FromUTF8(problem), "Quorvane", wxOK | wxICON_ERROR, frame);
    }
    return true;
  }
};

wxIMPLEMENT_APP(MyApp);

// Program entry: closed standard streams are opened on /dev/null before the
// toolkit opens anything (its display connection, its files), so that its
// warnings never land in a file the program opens; the application object
// then points PLplot at the program's own plotting device, and creates and
// shows the main window.
#include <cstdio>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "dialog_seam.h"
#include "main_frame.h"
#include "plot_device.h"
#include "standard_streams.h"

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

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv) {
  if (!qv::open_closed_standard_streams()) {
    std::perror("quorvane: cannot open /dev/null for a closed standard stream");
    return 1;
  }
  wxDISABLE_DEBUG_SUPPORT();
  return wxEntry(argc, argv);
}

// Program entry: the application object creates and shows the main window.
#include <wx/app.h>

#include "main_frame.h"

class MyApp : public wxApp {
 public:
  bool OnInit() override {
    SetTopWindow(qv::CreateMainFrame());
    return true;
  }
};

wxIMPLEMENT_APP(MyApp);

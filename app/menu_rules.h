// Which menu commands are available, decided afresh each time a menu of the
// main window opens. Kept apart from the window so the rules can be checked
// on their own.
#pragma once

namespace qv {

struct MenuRuleInputs {
  int locationFrameCount = 0;     // open location windows
  bool fileAssociated = false;    // a parameter file belongs to the document
  int channelDistribution = 0;    // idncha of the parameter layer
  int vesicleDistribution = 0;    // ivesi of the parameter layer
  bool geometryDialogShown = false;
  bool mainWindowMaximised = false;
  int printPlotCode = 0;          // result code of the maximised plot, 0 none
};

struct MenuRuleStates {
  bool geometryEnabled = false;   // Input Data > Geometrical Configuration
  bool locationEnabled = false;   // Input Data > Location of Channels and Vesicles
  bool saveEnabled = false;       // File > Save
  bool viewBarsEnabled = false;   // View > Toolbar and View > Logbar
  bool printEnabled = false;      // Print, Print Setup, Print Preview, print tool
};

MenuRuleStates ComputeMenuStates(const MenuRuleInputs& in);

// Printing needs a maximised plot window.
inline bool PrintCommandsEnabled(int printPlotCode) { return printPlotCode > 0; }

}  // namespace qv

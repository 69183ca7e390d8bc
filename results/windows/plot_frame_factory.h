// The one road from the output data dialog to the plot windows.
//
// The dialog keeps the bookkeeping of open plot windows (one per result code,
// their count, the open flags); the plot window itself only has to be built
// by CreatePlotFrame and to report its end through PlotFrameClosed.
#pragma once

class wxMDIChildFrame;
class wxMDIParentFrame;
class wxString;
class wxToolBar;
class wxWindow;

namespace qv {

// Creates the plot window of result `code` (1..72) as a child of the main
// window `parent`, titled `label`, with its own copy of the result taken
// from the results store now, and shows it. `toolBar` is the main window's
// toolbar, whose print tool the plot window switches. Never returns null.
// Defined by the plot window's own source file.
wxMDIChildFrame* CreatePlotFrame(wxMDIParentFrame* parent, wxToolBar* toolBar,
                                 int code, const wxString& label);

// A plot window calls this when the user closes it and again from its
// destructor (every other way it goes: Close Dialogs, New, Open, a run, the
// end of the program). Calling it more than once is harmless: the first call
// that finds the code's open flag still held by `frame` clears the flag and
// counts one open plot window less; every other call changes nothing.
// Touches only process-wide bookkeeping, so it is safe while the main window
// and its other children are being destroyed. Defined by the output data
// dialog's bookkeeping.
void PlotFrameClosed(int code, wxWindow* frame);

}  // namespace qv

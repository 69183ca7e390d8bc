// The main window's side of the result windows: what New, Open, Close
// Dialogs and the run command ask of the output data dialog and the
// animation.
#include "main_frame.h"

void MyFrame::CloseResultWindows() {}

void MyFrame::RefreshResultLists() {}

bool MyFrame::ResultWindowsAllowRun() { return true; }

void MyFrame::ResetAnimation() {}

void MyFrame::DestroyAnimation() {}

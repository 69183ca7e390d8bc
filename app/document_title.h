// The main window's title tells which parameter file is open and whether the
// document has unsaved changes.
#pragma once

#include <wx/string.h>

class wxTopLevelWindow;

namespace qv {

extern const char kProgramTitle[];     // "Quorvane"
extern const char kModifiedMarker[];   // " [*] "

// "Quorvane" without a file, "Quorvane - <fileName>" with one.
wxString DocumentTitle(const wxString& fileName);

// Records a change of the document: the first change after New, Open, Save
// or Save As sets g_modified and appends the marker to the window's title;
// later changes leave the title alone.
void MarkDocumentModified(wxTopLevelWindow& mainWindow);

}  // namespace qv

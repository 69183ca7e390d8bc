/*
 * Builds the main window's title from the program name and the open file name. It appends the
 * modified marker once per run of unsaved changes, and g_modified keeps a second change from
 * appending it again.
 */
#include "document_title.h"

#include <wx/toplevel.h>

#include "app_globals.h"

namespace qv {

const char kProgramTitle[] = "Quorvane";
const char kModifiedMarker[] = " [*] ";

wxString DocumentTitle(const wxString& fileName) {
  if (fileName.empty()) return kProgramTitle;
  return wxString(kProgramTitle) + " - " + fileName;
}

void MarkDocumentModified(wxTopLevelWindow& mainWindow) {
  if (g_modified) return;
  g_modified = true;
  mainWindow.SetTitle(mainWindow.GetTitle() + kModifiedMarker);
}

}  // namespace qv

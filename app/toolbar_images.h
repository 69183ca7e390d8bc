// Loads the toolbar's images, which live as Windows bitmap files in
// ./bitmaps beside the program.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

namespace qv {

// Registers the toolkit's image-file handlers once per process.
void RegisterImageHandlers();

// Loads a bitmap file. A missing or unreadable file must not stop the
// program: it logs a warning and returns a plain placeholder of the usual
// tool size, so the tool is still there and usable.
wxBitmap LoadToolbarImage(const wxString& path);

}  // namespace qv

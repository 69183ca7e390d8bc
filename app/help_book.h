// The program's HTML help: one book, helpfiles/testing.hhp, read by
// relative path.
#pragma once

#include <memory>

#include <wx/html/helpctrl.h>

class wxWindow;

namespace qv {

extern const char kHelpBookPath[];  // "helpfiles/testing.hhp"

// Creates the help controller with the book added. The controller keeps its
// window settings in the toolkit's configuration store. When the book cannot
// be added the user is told once and the controller is returned all the same
// (its window then simply has no book).
std::unique_ptr<wxHtmlHelpController> CreateHelpController(wxWindow* messageParent);

}  // namespace qv

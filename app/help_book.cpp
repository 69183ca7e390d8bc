#include "help_book.h"

#include <wx/config.h>
#include <wx/filesys.h>
#include <wx/fs_zip.h>
#include <wx/log.h>

#include "dialog_seam.h"

namespace qv {

const char kHelpBookPath[] = "helpfiles/testing.hhp";

namespace {

// Help books may also come zipped.
void RegisterZipFileSystemOnce() {
  static const bool registered = [] {
    wxFileSystem::AddHandler(new wxZipFSHandler);
    return true;
  }();
  (void)registered;
}

}  // namespace

std::unique_ptr<wxHtmlHelpController> CreateHelpController(wxWindow* messageParent) {
  RegisterZipFileSystemOnce();
  auto help = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE);
  help->UseConfig(wxConfigBase::Get(), wxEmptyString);
  // No temporary directory: the controller then keeps no cache files, and
  // nothing is written next to the working directory.

  bool added = false;
  {
    // The toolkit logs its own error for a missing book; the message box
    // below is the one notice the user gets.
    wxLogNull quiet;
    added = help->AddBook(wxString(kHelpBookPath), false);
  }
  if (!added) {
    ShowMessage(wxString("Failed adding book ") + kHelpBookPath, "Message",
                wxOK | wxCENTRE, messageParent);
  }
  return help;
}

}  // namespace qv

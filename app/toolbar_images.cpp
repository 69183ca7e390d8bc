#include "toolbar_images.h"

#include <wx/image.h>
#include <wx/log.h>

namespace qv {

namespace {
constexpr int kPlaceholderSide = 16;
}

void RegisterImageHandlers() {
  static const bool registered = [] {
    wxInitAllImageHandlers();
    return true;
  }();
  (void)registered;
}

wxBitmap LoadToolbarImage(const wxString& path) {
  wxBitmap bitmap;
  {
    // The toolkit reports a failed load with several lines of its own; one
    // line naming the file says all the user needs.
    wxLogNull quiet;
    bitmap.LoadFile(path, wxBITMAP_TYPE_BMP);
  }
  if (bitmap.IsOk()) return bitmap;

  wxLogWarning("Cannot load the toolbar image %s", path);
  wxImage blank(kPlaceholderSide, kPlaceholderSide);
  blank.SetRGB(wxRect(0, 0, kPlaceholderSide, kPlaceholderSide), 0xd0, 0xd0, 0xd0);
  return wxBitmap(blank);
}

}  // namespace qv

// The main window's toolbar, log bar and menu bar.
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "command_ids.h"
#include "main_frame.h"
#include "toolbar_images.h"

using namespace qv;

namespace {

// One toolbar button. BuildToolBar adds a separator for id 0 and ignores its image.
struct ToolEntry {
  int id;             // 0 marks a separator
  const char* image;  // relative to the working directory
};

// The buttons in bar order. The separators split them into file, print, editing and run groups.
const ToolEntry kTools[] = {
    {ID_TOOL_NEW, "./bitmaps/new.bmp"},
    {ID_TOOL_OPEN, "./bitmaps/open.bmp"},
    {ID_TOOL_SAVE, "./bitmaps/save.bmp"},
    {ID_TOOL_EXIT, "./bitmaps/close.bmp"},
    {0, nullptr},
    {ID_PRINT_TOOL, "./bitmaps/print.bmp"},
    {0, nullptr},
    {ID_TOOL_CUT, "./bitmaps/cut.bmp"},
    {ID_TOOL_COPY, "./bitmaps/copy.bmp"},
    {ID_TOOL_PASTE, "./bitmaps/paste.bmp"},
    {0, nullptr},
    {ID_TOOL_RUN, "./bitmaps/play.bmp"},
};

// One menu item. BuildMenus tests kind against wxITEM_SEPARATOR rather than the id to decide on a
// separator.
struct MenuItemEntry {
  int id;  // 0 marks a separator
  const char* label;
  wxItemKind kind;
  const char* help;
};

struct MenuEntry {
  const char* title;
  std::initializer_list<MenuItemEntry> items;
};

// Its label is never read, because BuildMenus appends a separator on the kind alone.
constexpr MenuItemEntry kSeparator{0, nullptr, wxITEM_SEPARATOR, ""};

// Some accelerators appear twice (Ctrl+C, Ctrl+R, Ctrl+S); the toolkit's
// accelerator table decides which item such a key reaches.
const MenuEntry kMenus[] = {
    {"File",
     {{ID_MENU_NEW, "&New...\tCtrl+N", wxITEM_NORMAL, ""},
      {ID_MENU_OPEN, "&Open...\tCtrl+O", wxITEM_NORMAL, "Opens a file"},
      kSeparator,
      {ID_MENU_SAVE, "&Save...\tCtrl+S", wxITEM_NORMAL, ""},
      {ID_MENU_SAVE_AS, "Save As...", wxITEM_NORMAL, ""},
      kSeparator,
      {ID_MENU_PRINT, "&Print...\tCtrl+P", wxITEM_NORMAL, ""},
      {ID_MENU_PRINT_OPTIONS, "&Print Options...", wxITEM_NORMAL, ""},
      {ID_MENU_PAGE_SETUP, "&Print Setup...", wxITEM_NORMAL, ""},
      {ID_MENU_PRINT_PREVIEW, "&Print Preview...", wxITEM_NORMAL, ""},
      kSeparator,
      {ID_MENU_EXIT, "&Exit...\tAlt+X", wxITEM_NORMAL, ""}}},
    {"Edit",
     {{ID_MENU_CUT, "&Cut...\tCtrl+X", wxITEM_NORMAL, ""},
      {ID_MENU_COPY, "&Copy...\tCtrl+C", wxITEM_NORMAL, ""},
      {ID_MENU_PASTE, "&Paste...\tCtrl+V", wxITEM_NORMAL, ""}}},
    {"Input Data",
     {{ID_MENU_GEOMETRY, "&Geometrical Configuration...\tCtrl+G", wxITEM_NORMAL, ""},
      {ID_MENU_CALCIUM_CURRENT, "&Calcium Current...\tCtrl+C", wxITEM_NORMAL, ""},
      {ID_MENU_REACTION_DIFFUSION, "&Reaction - Diffussion parameters...\tCtrl+R",
       wxITEM_NORMAL, ""},
      {ID_MENU_OUTPUTS_SELECTION, "&Outputs Selection...\tCtrl+S", wxITEM_NORMAL, ""},
      {ID_MENU_LOCATION, "&Location of Channels and Vesicles...\tCtrl+L",
       wxITEM_NORMAL, ""}}},
    {"Simulation", {{ID_MENU_RUN, "&Run Simulation...\tCtrl+R", wxITEM_NORMAL, ""}}},
    {"Output Data",
     {{ID_MENU_OUTPUT_DATA, "&Output Data...\tCtrl+U", wxITEM_NORMAL, ""},
      {ID_MENU_ANIMATION, "&Calcium Map Animation...\tCtrl+A", wxITEM_NORMAL, ""}}},
    {"View",
     {{ID_MENU_TOOLBAR, "&Toolbar", wxITEM_CHECK, ""},
      {ID_MENU_LOGBAR, "&Logbar", wxITEM_CHECK, ""}}},
    {"Window", {{ID_MENU_CLOSE_DIALOGS, "&Close Dialogs", wxITEM_NORMAL, ""}}},
    {"Help",
     {{ID_MENU_HELP, "&Help...\tF1", wxITEM_NORMAL, ""},
      {ID_MENU_ABOUT, "&About", wxITEM_NORMAL, ""}}},
};

}  // namespace

// Builds the toolbar from kTools. Each image path is relative to the working directory, so the
// bitmaps load only when the program is started from the folder that holds bitmaps.
void MyFrame::BuildToolBar() {
  m_toolBar = new wxToolBar(this, ID_TOOLBAR, wxDefaultPosition, wxDefaultSize,
                            wxBORDER_NONE | wxTB_FLAT | wxTB_HORIZONTAL);
  for (const ToolEntry& tool : kTools) {
    if (tool.id == 0) {
      m_toolBar->AddSeparator();
    } else {
      // The tools have no label, so only the loaded image identifies each button.
      m_toolBar->AddTool(tool.id, wxEmptyString, LoadToolbarImage(tool.image));
    }
  }
  // Realize makes the toolbar show the tools added above. SetToolBar then lets the frame reserve
  // room for the bar in its layout.
  m_toolBar->Realize();
  SetToolBar(m_toolBar);
}

void MyFrame::BuildLogBar() {
  // Created here but hidden by SetInitialStates until the View menu shows it.
  m_logBar = new wxStatusBar(this, ID_LOGBAR, wxSTB_SIZEGRIP | wxBORDER_NONE);
  m_logBar->SetFieldsCount(2);  // equal widths; the status log writes field 0
  SetStatusBar(m_logBar);
}

void MyFrame::BuildMenus() {
  auto* menuBar = new wxMenuBar;
  // Each menu table becomes one wxMenu, and menus are appended to the bar in table order.
  for (const MenuEntry& menuEntry : kMenus) {
    auto* menu = new wxMenu;
    for (const MenuItemEntry& item : menuEntry.items) {
      if (item.kind == wxITEM_SEPARATOR) {
        menu->AppendSeparator();
      } else {
        menu->Append(item.id, item.label, item.help, item.kind);
      }
    }
    menuBar->Append(menu, menuEntry.title);
  }
  SetMenuBar(menuBar);
  // The lookups go by title, so these strings must match the titles in kMenus. The pointers are
  // taken after SetMenuBar, when the bar owns the menus.
  m_fileMenu = menuBar->GetMenu(menuBar->FindMenu("File"));
  m_inputDataMenu = menuBar->GetMenu(menuBar->FindMenu("Input Data"));
  m_viewMenu = menuBar->GetMenu(menuBar->FindMenu("View"));
}

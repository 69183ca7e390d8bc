// Window and command identifiers of the main window, its toolbar and status
// bar, and the dialogs it creates. The numbers are fixed: the menus, tools and
// the windows that switch them (the plot windows switch the print tool) all
// refer to them.
#pragma once

namespace qv {

enum MainWindowId : int {
  ID_MAIN_FRAME = 10000,  // also the id of most dialogs the frame creates

  ID_MENU_NEW = 10001,
  ID_MENU_OPEN = 10002,
  ID_TOOLBAR = 10003,
  ID_TOOL_NEW = 10004,
  ID_TOOL_OPEN = 10005,
  ID_MENU_GEOMETRY = 10006,
  ID_MENU_CALCIUM_CURRENT = 10007,
  ID_MENU_REACTION_DIFFUSION = 10008,
  ID_MENU_OUTPUTS_SELECTION = 10009,
  ID_TOOL_SAVE = 10010,
  ID_TOOL_EXIT = 10011,
  ID_PRINT_TOOL = 10012,
  ID_TOOL_CUT = 10013,
  ID_TOOL_COPY = 10014,
  ID_TOOL_PASTE = 10015,
  ID_TOOL_RUN = 10016,
  ID_LOGBAR = 10018,
  ID_MENU_LOCATION = 10019,
  ID_MENU_CUT = 10020,
  ID_MENU_COPY = 10021,
  ID_MENU_PASTE = 10022,
  ID_MENU_SAVE = 10023,
  ID_MENU_SAVE_AS = 10024,
  ID_MENU_PRINT = 10025,
  ID_MENU_PRINT_OPTIONS = 10026,
  ID_MENU_EXIT = 10027,
  ID_MENU_RUN = 10028,
  ID_MENU_OUTPUT_DATA = 10029,
  ID_MENU_TOOLBAR = 10030,
  ID_MENU_LOGBAR = 10031,
  ID_MENU_CLOSE_DIALOGS = 10032,
  ID_MENU_HELP = 10033,
  ID_MENU_ABOUT = 10034,
  ID_MENU_PAGE_SETUP = 261,     // labelled "&Print Setup..."
  ID_MENU_PRINT_PREVIEW = 262,
  ID_MENU_ANIMATION = 291,
  // Ctrl+F4 (no menu item): closes the child window in front.
  ID_CLOSE_CHILD_IN_FRONT = 10035,
};

// The toolkit accepts window ids only up to 32766, so the About box's
// family of ids lives at 26000.
enum AboutBoxId : int {
  ID_ABOUT_DIALOG = 26000,
  ID_ABOUT_NOTEBOOK = 26001,
  ID_ABOUT_DESCRIPTION_PAGE = 26002,
  ID_ABOUT_DESCRIPTION_TEXT = 26003,
  ID_ABOUT_CREDITS_PAGE = 26004,
  ID_ABOUT_CREDITS_TEXT = 26005,
  ID_ABOUT_CLOSE = 26006,
};

// The location window's confirmation window, for the same reason at 27000.
enum LocationWindowId : int {
  ID_CONFIRM_OK = 27001,
  ID_CONFIRM_CANCEL = 27002,
  ID_CONFIRM_APPLY = 27003,
  ID_CONFIRM_KIND = 27004,
};

}  // namespace qv

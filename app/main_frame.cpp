/*
 * Builds the main multiple-document window and routes its commands. The constructor creates the
 * native frame, then the toolbar, log bar, menus, startup states, the print settings objects and
 * the help controller, in that order. The event table sends menu, toolbar and accelerator commands
 * to handlers, many of them in the other main_frame files. Menu states are worked out again from
 * process-wide state each time a menu opens. The print settings globals belong to the frame: they
 * are created with its controls and deleted, then nulled, when it is destroyed.
 */
#include "main_frame.h"

#include <csignal>
#include <cstdio>

#include <wx/accel.h>
#include <wx/cmndata.h>
#include <wx/html/helpctrl.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "about_box.h"
#include "dialogs/current_dialog.h"
#include "dialogs/geometry_dialog.h"
#include "dialogs/outputs_dialog.h"
#include "dialogs/reaction_diffusion_dialog.h"
#include "app_globals.h"
#include "command_ids.h"
#include "document_title.h"
#include "help_book.h"
#include "menu_rules.h"
#include "parameter_layer.h"
#include "toolbar_images.h"

#include "app_icon.xpm"

using namespace qv;

// Lets the toolkit create a MyFrame by class name through the default constructor, which builds no
// controls.
wxIMPLEMENT_DYNAMIC_CLASS(MyFrame, wxMDIParentFrame);

// The menu item and the tool for New, Open, Exit, Run and Print reach the same handler, while the
// Save tool has its own handler. Cut, Copy and Paste have no entry, so they do nothing.
wxBEGIN_EVENT_TABLE(MyFrame, wxMDIParentFrame)
  EVT_MENU(ID_MENU_NEW, MyFrame::OnNew)
  EVT_MENU(ID_TOOL_NEW, MyFrame::OnNew)
  EVT_MENU(ID_MENU_OPEN, MyFrame::OnOpen)
  EVT_MENU(ID_TOOL_OPEN, MyFrame::OnOpen)
  EVT_MENU(ID_MENU_SAVE, MyFrame::OnSave)
  EVT_MENU(ID_MENU_SAVE_AS, MyFrame::OnSaveAs)
  EVT_MENU(ID_TOOL_SAVE, MyFrame::OnSaveTool)
  EVT_MENU(ID_MENU_PRINT, MyFrame::OnPrint)
  EVT_MENU(ID_PRINT_TOOL, MyFrame::OnPrint)
  EVT_MENU(ID_MENU_PRINT_OPTIONS, MyFrame::OnPrintSetup)
  EVT_MENU(ID_MENU_PAGE_SETUP, MyFrame::OnPageSetup)
  EVT_MENU(ID_MENU_PRINT_PREVIEW, MyFrame::OnPrintPreview)
  EVT_MENU(ID_MENU_EXIT, MyFrame::OnExit)
  EVT_MENU(ID_TOOL_EXIT, MyFrame::OnExit)
  EVT_MENU(ID_MENU_RUN, MyFrame::OnRunSimulation)
  EVT_MENU(ID_TOOL_RUN, MyFrame::OnRunSimulation)
  EVT_MENU(ID_MENU_TOOLBAR, MyFrame::OnToggleToolbar)
  EVT_MENU(ID_MENU_LOGBAR, MyFrame::OnToggleLogbar)
  EVT_MENU(ID_MENU_CLOSE_DIALOGS, MyFrame::OnCloseDialogs)
  EVT_MENU(ID_MENU_ANIMATION, MyFrame::OnCalciumMapAnimation)
  EVT_MENU(ID_MENU_GEOMETRY, MyFrame::OnGeometricalConfiguration)
  EVT_MENU(ID_MENU_CALCIUM_CURRENT, MyFrame::OnCalciumCurrent)
  EVT_MENU(ID_MENU_REACTION_DIFFUSION, MyFrame::OnReactionDiffusion)
  EVT_MENU(ID_MENU_OUTPUTS_SELECTION, MyFrame::OnOutputsSelection)
  EVT_MENU(ID_MENU_OUTPUT_DATA, MyFrame::OnOutputData)
  EVT_MENU(ID_MENU_HELP, MyFrame::OnHelp)
  EVT_MENU(ID_MENU_ABOUT, MyFrame::OnAbout)
  EVT_MENU(ID_MENU_LOCATION, MyFrame::OnLocation)
  EVT_MENU(ID_CLOSE_CHILD_IN_FRONT, MyFrame::OnCloseChildInFront)
  EVT_MENU_OPEN(MyFrame::OnMenuOpen)
  EVT_CLOSE(MyFrame::OnCloseWindow)
wxEND_EVENT_TABLE()

MyFrame::MyFrame() = default;

// Create must come first because the bars and menus need the native frame as their parent.
// Centring comes last, once the bars and menus are in place.
MyFrame::MyFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                 const wxPoint& pos, const wxSize& size, long style) {
  wxMDIParentFrame::Create(parent, id, title, pos, size, style, "frame");
  CreateControls();
  Centre(wxBOTH);
}

// Each print global is nulled after it is deleted, so anything that checks it later finds null
// rather than a freed object.
MyFrame::~MyFrame() {
  m_help.reset();  // closes the help window and stores its settings
  delete g_printData;
  g_printData = nullptr;
  delete g_pageSetupData;
  g_pageSetupData = nullptr;
}

// Image handlers are registered before BuildToolBar loads the tool bitmaps. SetInitialStates must
// come after all three Build calls, because it uses m_toolBar, the menu bar and m_viewMenu.
void MyFrame::CreateControls() {
  RegisterImageHandlers();
  SetIcon(wxICON(icon));
  BuildToolBar();
  BuildLogBar();
  BuildMenus();
  // GTK shows the plot and location windows as tabs without a close box:
  // Ctrl+F4 closes the one in front, as multiple-document programs do.
  wxAcceleratorEntry closeChild(wxACCEL_CTRL, WXK_F4, ID_CLOSE_CHILD_IN_FRONT);
  SetAcceleratorTable(wxAcceleratorTable(1, &closeChild));
  SetInitialStates();

  g_printData = new wxPrintData;
  g_pageSetupData = new wxPageSetupDialogData;

  m_help = CreateHelpController(this);
}

// Sets the startup states. Save and Location start disabled until OnMenuOpen applies its rules.
// Both bars start hidden, with their View items unchecked so the check marks match what is shown.
void MyFrame::SetInitialStates() {
  for (int tool : {ID_TOOL_CUT, ID_TOOL_COPY, ID_TOOL_PASTE}) {
    m_toolBar->EnableTool(tool, false);
  }
  wxMenuBar* menuBar = GetMenuBar();
  for (int item : {ID_MENU_CUT, ID_MENU_COPY, ID_MENU_PASTE, ID_MENU_SAVE,
                   ID_MENU_LOCATION}) {
    menuBar->Enable(item, false);
  }
  EnablePrintCommands(PrintCommandsEnabled(g_printPlotCode));
  m_simulationFinished = false;
  g_channelsRandom = true;

  m_toolBar->Hide();
  m_logBar->Hide();
  m_viewMenu->Check(ID_MENU_TOOLBAR, false);
  m_viewMenu->Check(ID_MENU_LOGBAR, false);
}

// The menu items and the print tool are switched together so they never disagree.
void MyFrame::EnablePrintCommands(bool enable) {
  wxMenuBar* menuBar = GetMenuBar();
  for (int item : {ID_MENU_PRINT, ID_MENU_PAGE_SETUP, ID_MENU_PRINT_PREVIEW}) {
    menuBar->Enable(item, enable);
  }
  m_toolBar->EnableTool(ID_PRINT_TOOL, enable);
}

// Takes a fresh snapshot of the globals and dialog state each time any menu opens. The rule
// results therefore always reflect the current state, not the state at the last command.
void MyFrame::OnMenuOpen(wxMenuEvent& /*event*/) {
  MenuRuleInputs in;
  in.locationFrameCount = g_locationFrameCount;
  in.fileAssociated = g_fileAssociated;
  in.channelDistribution = get_idncha();
  in.vesicleDistribution = get_ivesi();
  in.geometryDialogShown = m_geometryDialog != nullptr && m_geometryDialog->IsShown();
  in.mainWindowMaximised = IsMaximized();
  in.printPlotCode = g_printPlotCode;

  std::printf("IDNCHA------------:%d\n", in.channelDistribution);
  std::printf("IVESI----------------:%d\n", in.vesicleDistribution);
  std::fflush(stdout);

  const MenuRuleStates states = ComputeMenuStates(in);
  wxMenuBar* menuBar = GetMenuBar();
  // Only these items follow the rules. Cut, Copy and Paste stay as SetInitialStates left them.
  menuBar->Enable(ID_MENU_GEOMETRY, states.geometryEnabled);
  menuBar->Enable(ID_MENU_LOCATION, states.locationEnabled);
  menuBar->Enable(ID_MENU_SAVE, states.saveEnabled);
  menuBar->Enable(ID_MENU_TOOLBAR, states.viewBarsEnabled);
  menuBar->Enable(ID_MENU_LOGBAR, states.viewBarsEnabled);
  EnablePrintCommands(states.printEnabled);
  // Not skipped: the rules above are the whole answer to a menu opening.
}

void MyFrame::OnExit(wxCommandEvent& /*event*/) {
  Close();  // the close event decides whether the program really ends
}

void MyFrame::OnToggleToolbar(wxCommandEvent& /*event*/) {
  ShowBar(m_toolBar, m_viewMenu->IsChecked(ID_MENU_TOOLBAR));
}

void MyFrame::OnToggleLogbar(wxCommandEvent& /*event*/) {
  ShowBar(m_logBar, m_viewMenu->IsChecked(ID_MENU_LOGBAR));
}

void MyFrame::ShowBar(wxWindow* bar, bool show) {
  bar->Show(show);
  // The client area changed; a size round trip makes the frame lay it out
  // again without moving the window.
  const wxSize size = GetSize();
  SetSize(wxSize(size.x - 1, size.y - 1));
  SetSize(size);
}

// Hides the dialogs rather than destroying them, so their values are kept. The location window is
// closed only when a location frame is counted.
void MyFrame::OnCloseDialogs(wxCommandEvent& /*event*/) {
  wxDialog* const dialogs[] = {m_geometryDialog, m_currentDialog,
                               m_reactionDiffusionDialog, m_outputsDialog,
                               m_outputDataDialog, m_animationDialog,
                               m_aboutDialog};
  for (wxDialog* dialog : dialogs) {
    if (dialog != nullptr) dialog->Hide();
  }
  if (g_locationFrameCount == 1) CloseLocationWindow();
  CloseResultWindows();
  ResetAnimation();
}

void MyFrame::OnCloseChildInFront(wxCommandEvent& /*event*/) {
  // Through the child's own close handler, exactly as its close box would.
  if (wxMDIChildFrame* child = GetActiveChild()) child->Close();
}

void MyFrame::OnHelp(wxCommandEvent& /*event*/) {
  m_help->DisplayContents();
}

// Created on first use and kept. Later calls only show it again and give it the focus.
void MyFrame::OnAbout(wxCommandEvent& /*event*/) {
  if (m_aboutDialog == nullptr) {
    m_aboutDialog = new About(this, ID_ABOUT_DIALOG, "About Quorvane",
                              wxDefaultPosition, wxSize(400, 300), kDialogStyle);
  }
  m_aboutDialog->Show();
  m_aboutDialog->SetFocus();
}

namespace qv {

MyFrame* CreateMainFrame() {
  // Beyond a file-size limit a write must fail and be reported, not end the
  // program with the temporary file of a save left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  constexpr long kMainFrameStyle = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX |
                                   wxMAXIMIZE_BOX | wxCLOSE_BOX |
                                   wxRESIZE_BORDER | wxFRAME_NO_WINDOW_MENU;
  // Has no parent, so it is the program's top-level window.
  auto* frame = new MyFrame(nullptr, ID_MAIN_FRAME, kProgramTitle,
                            wxDefaultPosition, wxSize(580, 580), kMainFrameStyle);
  frame->Show(true);
  return frame;
}

}  // namespace qv

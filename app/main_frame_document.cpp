// The main window's document commands: New, Open, Save, Save As, the save
// tool, Exit and the close event, the question that offers to save unsaved
// changes, and the refill of the parameter dialogs after a file was opened.
#include <cstdio>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "app_globals.h"
#include "command_ids.h"
#include "core/engine_data.h"
#include "dialog_seam.h"
#include "dialogs/parameter_dialog.h"
#include "file_replacement.h"
#include "document_title.h"
#include "file_system_path.h"
#include "main_frame.h"
#include "parameter_file.h"
#include "parameter_layer.h"
#include "open_parameter_file.h"
#include "run/engine_reset.h"
#include "run/run_driver.h"

using namespace qv;

namespace {

constexpr char kOpenCaption[] = "Open File";
constexpr char kSaveCaption[] = "Save File";

void PrintLine(const char* text) {
  std::printf("%s\n", text);
  std::fflush(stdout);
}

void PrintCounts() {
  std::printf("NCHA-----------------------------:%d\n", get_ncha());
  std::printf("NVESTOT--------------------------:%d\n", get_nvestot());
  std::fflush(stdout);
}

}  // namespace

// --- Save question ------------------------------------------------------------

bool MyFrame::AskToSaveChanges(const wxString& caption) {
  if (!g_modified) return true;
  const int answer =
      ShowMessage("Do you want to save the current modifications?", caption,
                  wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_INFORMATION);
  if (answer == wxYES) {
    // Unsaved changes are discarded only once they are safely written.
    const bool saved = DoSave();
    wxLogStatus(this, "You pressed \"Yes\"");
    return saved;
  }
  if (answer == wxNO) {
    wxLogStatus(this, "You pressed \"No\"");
    return true;
  }
  wxLogStatus(this, "You pressed \"Cancel\"");
  return false;
}

// --- New ----------------------------------------------------------------------

void MyFrame::OnNew(wxCommandEvent& /*event*/) {
  if (!AskToSaveChanges("New Dialog")) return;
  if (g_locationFrameCount == 1) CloseLocationWindow();
  CloseResultWindows();
  ResetAnimation();
  reset_engine();
  clear_positions();
  for (ParameterDialog* dialog : ParameterDialogs()) {
    if (dialog != nullptr) dialog->Init();
  }
  GetMenuBar()->Enable(ID_MENU_LOCATION, false);
  RefreshResultLists();
  SetTitle(DocumentTitle(wxString()));
  g_modified = false;
  g_fileAssociated = false;
  ShowMessage("The last values have been erased", "New Dialog", wxOK, this);
}

// --- Open ---------------------------------------------------------------------

void MyFrame::OnOpen(wxCommandEvent& /*event*/) {
  if (!AskToSaveChanges("Open Dialog")) return;
  const wxString path =
      AskFilePath(this, "Choose a file to open",
                  "Input patterns (*.xml)|*.xml|All files (*.*)|*.*",
                  wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (path.empty()) return;
  OpenParameterFile(path);
}

void MyFrame::OpenParameterFile(const wxString& path) {
  CloseResultWindows();
  ResetAnimation();

  std::string refusal;
  const OpenOutcome outcome = load_parameter_document(FileSystemPath(path), refusal);
  if (outcome == OpenOutcome::Refused) {
    ShowMessage(wxString(refusal.c_str(), *wxConvFileName), kOpenCaption, wxOK | wxICON_ERROR, this);
    return;
  }
  if (outcome == OpenOutcome::NotWellFormed) {
    ShowMessage("The <XML> inputs file is not well formed, and can't be opened.",
                kOpenCaption, wxOK | wxICON_ERROR, this);
    return;
  }
  // The engine was reset: its results are gone, whatever the load gave.
  RefreshResultLists();

  if (outcome == OpenOutcome::BadElements) {
    ShowMessage(parse_error_list(), kOpenCaption, wxOK | wxICON_ERROR, this);
  } else {
    ShowMessage("The <XML> inputs file was successfully openened", kOpenCaption,
                wxOK, this);
    ShowNotices(map_time_notices(), kOpenCaption, this);
    LoadDialogsFromEngine();
    // A dialog whose loaded values break its rules shows its own advices.
    for (ParameterDialog* dialog : ParameterDialogs()) {
      if (dialog != nullptr) dialog->Apply();
    }
    AdoptFile(path);
    SetFocus();
  }
  if (g_locationFrameCount == 1) CloseLocationWindow();
  RefreshResultLists();
}

bool MyFrame::LoadDialogsFromEngine() {
  CreateMissingParameterDialogs();
  const std::array<ParameterDialog*, 4> dialogs = ParameterDialogs();
  if (dialogs[0] != nullptr) dialogs[0]->LoadFromEngine();
  // The calcium current, reaction-diffusion and outputs refills run with the
  // toolkit's logging suspended.
  wxLogNull quiet;
  for (size_t i = 1; i < dialogs.size(); ++i) {
    if (dialogs[i] != nullptr) dialogs[i]->LoadFromEngine();
  }
  return true;
}

// --- Save and Save As ---------------------------------------------------------

void MyFrame::OnSave(wxCommandEvent& /*event*/) { DoSave(); }

void MyFrame::OnSaveAs(wxCommandEvent& /*event*/) { DoSaveAs(); }

void MyFrame::OnSaveTool(wxCommandEvent& /*event*/) {
  if (g_modified) {
    DoSave();
  } else {
    DoSaveAs();
  }
}

wxString MyFrame::AskSavePath() {
  return AskFilePath(this, "Save File", "XML files (*.xml)|*.xml",
                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxString(), "input.xml");
}

bool MyFrame::DoSave() {
  const bool fromDialog = !g_fileAssociated;
  const wxString target = fromDialog ? AskSavePath() : m_filePath;
  if (target.empty()) return false;
  CreateMissingParameterDialogs();
  if (!CommitParameterDialogs()) return false;
  PushParameterDialogs();
  PrintLine(fromDialog ? "WRITEDOC1" : "WRITEDOC2");
  PrintCounts();
  return WriteParameterFile(target);
}

bool MyFrame::DoSaveAs() {
  const wxString target = AskSavePath();
  if (target.empty()) return false;
  CreateMissingParameterDialogs();
  PrintLine("WRITEDOC3");
  if (!CommitParameterDialogs()) return false;
  PushParameterDialogs();
  PrintCounts();
  PrintLine("WRITEDOC3");
  return WriteParameterFile(target);
}

// On a failed save the document keeps its path, its title and its unsaved
// state, and the message gives the system's reason, and what became of the
// old file, on its second line.
bool MyFrame::WriteParameterFile(const wxString& path) {
  const std::string fsPath = FileSystemPath(path);
  SaveError error;
  if (save_parameter_file(fsPath.c_str(), &error) != 1) {
    ShowMessage(wxString::Format("Can't write the parameter file %s.\n%s", path,
                                 wxString(save_error_text(error).c_str(), *wxConvCurrent)),
                kSaveCaption, wxOK | wxICON_ERROR, this);
    return false;
  }
  AdoptFile(path);
  return true;
}

void MyFrame::AdoptFile(const wxString& path) {
  m_filePath = path;
  m_fileName = wxFileName(path).GetFullName();
  g_fileAssociated = true;
  g_modified = false;
  SetTitle(DocumentTitle(m_fileName));
}

bool MyFrame::CommitParameterDialogs() {
  for (ParameterDialog* dialog : ParameterDialogs()) {
    if (dialog != nullptr && dialog->CommitValues() < 0) return false;
  }
  return true;
}

void MyFrame::PushParameterDialogs() {
  for (ParameterDialog* dialog : ParameterDialogs()) {
    if (dialog != nullptr) dialog->PushToEngine();
  }
}

// --- Exit ---------------------------------------------------------------------

void MyFrame::OnCloseWindow(wxCloseEvent& event) {
  if (m_runInProgress) {
    // Only the window manager's close box can get here during a run (every
    // window of the program is disabled). The run command still owns the
    // engine: stop the run, wait for the worker, and close once the command
    // has unwound.
    request_stop();
    WaitForWorker();
    m_closeAfterRun = true;
    if (event.CanVeto()) event.Veto();
    return;
  }
  if (!AskToSaveChanges("Exit Dialog") && event.CanVeto()) {
    event.Veto();
    return;
  }
  DestroyOwnedDialogs();
  Destroy();
}

void MyFrame::DestroyOwnedDialogs() {
  CloseResultWindows();
  DestroyAnimation();
  for (ParameterDialog* dialog : ParameterDialogs()) {
    if (dialog != nullptr) dialog->Destroy();
  }
  m_geometryDialog = nullptr;
  m_currentDialog = nullptr;
  m_reactionDiffusionDialog = nullptr;
  m_outputsDialog = nullptr;
  // The output data dialog, a child of this window, goes with it.
}

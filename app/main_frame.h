// The main window: a multiple-document frame with the program's menus, its
// toolbar and its status bar (the log bar), and the dialogs it opens.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>

#include <wx/dialog.h>
#include <wx/mdi.h>
#include <wx/weakref.h>

class wxHtmlHelpController;
class wxMenu;
class wxStatusBar;
class wxToolBar;
class About;
class ParameterDialog;
class MyDialog;
class MyDialog1;
class MyDialog2;
class MyDialog3;
class PlotCanvas;

class MyFrame : public wxMDIParentFrame {
 public:
  MyFrame();  // for creation by class name; builds nothing
  MyFrame(wxWindow* parent, wxWindowID id, const wxString& title,
          const wxPoint& pos, const wxSize& size, long style);
  ~MyFrame() override;

  wxToolBar* GetMainToolBar() const { return m_toolBar; }
  wxStatusBar* GetLogBar() const { return m_logBar; }
  wxHtmlHelpController* GetHelpController() const { return m_help.get(); }
  About* GetAboutDialog() const { return m_aboutDialog; }

  // Set by the simulation worker when the engine returns; polled and
  // cleared by the main thread.
  std::atomic<bool> m_simulationFinished{false};
  // What stopped a failed run, written by the worker before it sets the
  // finished flag; empty after a run that ended normally.
  std::string m_simulationFailure;

  // Parameter dialogs (main_frame_dialogs.cpp). Creates, hidden and with
  // Apply disabled, each of the four that does not exist yet.
  void CreateMissingParameterDialogs();
  // Geometry, calcium current, reaction-diffusion, outputs, in this order
  // (the order of every save and run); null where not created yet.
  std::array<ParameterDialog*, 4> ParameterDialogs() const;

  // Result windows (main_frame_results.cpp); each does nothing while the
  // window it concerns does not exist.
  // Closes every plot, text and statistics window of the output data dialog.
  void CloseResultWindows();
  // Has the output data dialog list the results of the store again.
  void RefreshResultLists();
  // False when the output data dialog refuses a run (plot windows open);
  // it has then told the user why.
  bool ResultWindowsAllowRun();
  // Stops the calcium map animation, waits for its worker, hides it and
  // unloads its frames (New, Open, Close Dialogs).
  void ResetAnimation();
  // Stops the animation, waits for its worker and destroys the dialog (the
  // start of every run, Exit).
  void DestroyAnimation();
  // The animation dialog, null until the first Calcium Map Animation command.
  wxDialog* GetAnimationDialog() const { return m_animationDialog; }

  // Location window (main_frame_location.cpp). Destroys the channel and
  // vesicle location window, when one is open, with its confirmation window,
  // committing nothing (New, Open, Close Dialogs, the window's Ok and Cancel).
  void CloseLocationWindow();
  // After a commit of the location window: the geometry dialog's count
  // texts of the distributions it shows as specified by the user show the
  // committed numbers of channels and vesicles.
  void ShowPlacedCounts();
  // The open location window; null when none is.
  wxMDIChildFrame* GetLocationFrame() const { return m_locationFrame.get(); }

  // Document commands (main_frame_document.cpp).
  // Writes the parameter block into the four dialogs' controls, creating the
  // dialogs that do not exist yet; returns true.
  bool LoadDialogsFromEngine();
  // Path of the associated parameter file (meaningful while one is).
  const wxString& GetFilePath() const { return m_filePath; }

 private:
  void CreateControls();
  void BuildToolBar();
  void BuildLogBar();
  void BuildMenus();
  void SetInitialStates();
  void EnablePrintCommands(bool enable);
  // Shows or hides a bar and lays the client area out again.
  void ShowBar(wxWindow* bar, bool show);

  // Printing (main_frame_printing.cpp).
  // The canvas of the plot window in front, or null.
  PlotCanvas* PrintCanvas() const;
  void OnPrint(wxCommandEvent& event);
  void OnPrintPreview(wxCommandEvent& event);
  void OnPrintSetup(wxCommandEvent& event);
  void OnPageSetup(wxCommandEvent& event);

  void OnMenuOpen(wxMenuEvent& event);
  void OnExit(wxCommandEvent& event);

  // Document commands (main_frame_document.cpp).
  void OnNew(wxCommandEvent& event);
  void OnOpen(wxCommandEvent& event);
  void OnSave(wxCommandEvent& event);
  void OnSaveAs(wxCommandEvent& event);
  void OnSaveTool(wxCommandEvent& event);
  void OnCloseWindow(wxCloseEvent& event);
  // Offers to save unsaved changes; false when the command must stop
  // (Cancel, or a save that was cancelled or failed).
  bool AskToSaveChanges(const wxString& caption);
  // Each returns true when the file was written.
  bool DoSave();
  bool DoSaveAs();
  wxString AskSavePath();
  bool WriteParameterFile(const wxString& path);
  // The written or opened file becomes the document's: path, name, title.
  void AdoptFile(const wxString& path);
  void OpenParameterFile(const wxString& path);
  // CommitValues of the four dialogs in order; false at the first failure
  // (that dialog has shown its advices).
  bool CommitParameterDialogs();
  void PushParameterDialogs();
  void DestroyOwnedDialogs();

  // Run command (main_frame_run.cpp).
  void OnRunSimulation(wxCommandEvent& event);
  void DoRunSimulation();
  int WaitForEstimate();
  int ShowSimulationProgress();
  // True once the main thread has seen the worker's finished flag (which it
  // then clears); stays true until the next run starts.
  bool WorkerFinished();
  void WaitForWorker();
  // Stops the run, waits for the worker, drops the partial results and
  // pushes the dialogs' values again.
  void StopRunAndRestore();
  // After a run that stopped or failed: drops the partial results and
  // pushes the dialogs' values again (the reset clears the parameter block).
  void RestoreAfterRun();
  // A run that failed: restores the document and says what stopped it.
  void EndFailedRun();
  bool RunFailed() { return WorkerFinished() && !m_simulationFailure.empty(); }
  void OnToggleToolbar(wxCommandEvent& event);
  void OnToggleLogbar(wxCommandEvent& event);
  void OnCloseDialogs(wxCommandEvent& event);
  // Ctrl+F4: closes the plot or location window in front.
  void OnCloseChildInFront(wxCommandEvent& event);
  // Output Data > Calcium Map Animation (main_frame_results.cpp).
  void OnCalciumMapAnimation(wxCommandEvent& event);
  // Input Data: create the dialog on first use, disable its Apply button,
  // show it and give it the focus (main_frame_dialogs.cpp).
  void OnGeometricalConfiguration(wxCommandEvent& event);
  void OnCalciumCurrent(wxCommandEvent& event);
  void OnReactionDiffusion(wxCommandEvent& event);
  void OnOutputsSelection(wxCommandEvent& event);
  // Disables Apply, shows the dialog and gives it the focus.
  static void PresentDialog(ParameterDialog* dialog);
  void OnOutputData(wxCommandEvent& event);
  void OnHelp(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  void OnLocation(wxCommandEvent& event);

  int m_progressMax = 0;
  wxToolBar* m_toolBar = nullptr;
  wxStatusBar* m_logBar = nullptr;
  wxMenu* m_fileMenu = nullptr;
  wxMenu* m_inputDataMenu = nullptr;
  wxMenu* m_viewMenu = nullptr;
  // The windows below are created on first use by their commands.
  MyDialog* m_geometryDialog = nullptr;
  MyDialog1* m_currentDialog = nullptr;
  MyDialog2* m_reactionDiffusionDialog = nullptr;
  MyDialog3* m_outputsDialog = nullptr;
  wxDialog* m_outputDataDialog = nullptr;
  wxDialog* m_animationDialog = nullptr;
  About* m_aboutDialog = nullptr;
  wxString m_filePath;
  wxString m_fileName;
  // The location window and its canvas destroy themselves (Ok, Cancel, the
  // close box); the weak references notice.
  wxWeakRef<wxMDIChildFrame> m_locationFrame;
  wxWeakRef<wxWindow> m_locationCanvas;
  std::unique_ptr<wxHtmlHelpController> m_help;
  // Main-thread state of a run: the worker exists, its end was seen, the
  // window was asked to close while it ran.
  bool m_runInProgress = false;
  bool m_workerEndSeen = false;
  bool m_closeAfterRun = false;

  wxDECLARE_DYNAMIC_CLASS(MyFrame);
  wxDECLARE_EVENT_TABLE();
};

namespace qv {

// Builds, shows and returns the main window as the program starts it:
// "Quorvane", 580 by 580, centred, without the automatic window menu.
// Also sets the process to ignore SIGXFSZ, as the headless runner does.
MyFrame* CreateMainFrame();

}  // namespace qv

namespace qv {
// Style of the modeless dialogs the main window opens.
constexpr long kDialogStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
}  // namespace qv

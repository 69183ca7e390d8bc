// The main window's print commands: print and preview the plot window in
// front, and the printer and page settings kept between commands.
#include <wx/display.h>
#include <wx/log.h>
#include <wx/printdlg.h>

#include "app_globals.h"
#include "dialog_seam.h"
#include "main_frame.h"
#include "plot_frame.h"
#include "printing.h"

PlotCanvas* MyFrame::PrintCanvas() const {
  PlotFrame* frame = FindPlotFrame(const_cast<MyFrame*>(this), g_printPlotCode);
  return frame != nullptr ? frame->GetCanvas() : nullptr;
}

void MyFrame::OnPrint(wxCommandEvent& /*event*/) {
  PlotCanvas* canvas = PrintCanvas();
  if (canvas == nullptr) return;
  wxPrintDialogData printDialogData(*g_printData);
  wxPrinter printer(&printDialogData);
  MyPrintout printout("My printout", canvas);
  bool printed = false;
  {
    // A failed job is told by the "Printing" box below, not also by the
    // toolkit's own error box.
    const wxLogNull quiet;
    printed = printer.Print(this, &printout, true);
  }
  if (printed) {
    *g_printData = printer.GetPrintDialogData().GetPrintData();
  } else if (wxPrinter::GetLastError() == wxPRINTER_ERROR) {
    qv::ShowMessage("There was a problem printing.\nPerhaps your current printer is not set correctly?",
                    "Printing", wxOK);
  }
}

void MyFrame::OnPrintPreview(wxCommandEvent& /*event*/) {
  PlotCanvas* canvas = PrintCanvas();
  if (canvas == nullptr) return;
  wxPrintDialogData printDialogData(*g_printData);
  auto* preview = new wxPrintPreview(new MyPrintout("My printout", canvas),
                                     new MyPrintout("My printout", canvas),
                                     &printDialogData);
  if (!preview->IsOk()) {
    delete preview;
    qv::ShowMessage("There was a problem previewing.\nPerhaps your current printer is not set correctly?",
                    "Previewing", wxOK);
    return;
  }
  auto* frame = new wxPreviewFrame(preview, this, "Quorvane Print Preview",
                                   wxDefaultPosition, wxDefaultSize,
                                   wxDEFAULT_FRAME_STYLE, "frame");
  frame->Initialize();
  // Initialize gives the frame the size of the page; only then can it be
  // centred, on the screen the main window is on and within it.
  const int display = wxDisplay::GetFromWindow(this);
  const wxRect screen =
      wxDisplay(display != wxNOT_FOUND ? static_cast<unsigned>(display) : 0u).GetClientArea();
  frame->SetSize(qv::CentredWithin(screen, frame->GetSize()));
  frame->Show();
}

void MyFrame::OnPrintSetup(wxCommandEvent& /*event*/) {
  wxPrintDialogData printDialogData(*g_printData);
  wxPrintDialog dialog(this, &printDialogData);
  dialog.ShowModal();
  // Also after Cancel, as the dialog leaves them.
  *g_printData = dialog.GetPrintDialogData().GetPrintData();
}

void MyFrame::OnPageSetup(wxCommandEvent& /*event*/) {
  *g_pageSetupData = *g_printData;
  wxPageSetupDialog dialog(this, g_pageSetupData);
  dialog.ShowModal();
  *g_printData = dialog.GetPageSetupDialogData().GetPrintData();
  *g_pageSetupData = dialog.GetPageSetupDialogData();
}

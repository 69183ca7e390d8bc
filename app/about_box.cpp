/*
 * Builds the About dialog: a notebook with a Description page and a Credits page, each holding one
 * read-only multi-line text, above a Close button. Create runs the base dialog's creation first.
 * CreateControls then lays out the sizers and pages and calls FillTexts to fill both texts, and
 * only after that is the dialog fitted and centred. The event table sends the Close button to
 * OnClose, which only hides the dialog, so the same object and its texts can be shown again.
 */
#include "about_box.h"

#include <cstddef>

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "command_ids.h"

using namespace qv;

wxIMPLEMENT_DYNAMIC_CLASS(About, wxDialog);

wxBEGIN_EVENT_TABLE(About, wxDialog)
  EVT_BUTTON(ID_ABOUT_CLOSE, About::OnClose)
wxEND_EVENT_TABLE()

namespace {

// One size for the notebook, each page panel and each text, so every text fills its page.
const wxSize kPageSize(240, 240);

const char* const kDescriptionLines[] = {
    "Quor_Vane is a user-friendly software package for simulating",
    "exocytotic processes in neuroendocrine cells. The program uses Monte Carlo methods",
    "for the simulation of the basic processes involved:  entry of calcium into",
    "the cytoplasm, the diffusion of ions and mobile",
    "intracellular calcium buffers inside the intracellular medium and",
    "the kinetics of the reaction of calcium with these buffers and the secretory",
    "vesicles. The outputs of the simulation are: 1. calcium and buffer",
    "concentrations as a function of time and at different depths from",
    "the cellular membrane; 2. secretory events as a function of time.",
};

const char* const kCreditEntries[] = {
    "The simulation engine team (Quorvane project, open source)",
    "The parameter file team (Quorvane project, open source)",
    "The main window and dialogs team (Quorvane project, open source)",
    "The result windows team (Quorvane project, open source)",
};

// N is the array's length, deduced through the reference. The separator goes only between items:
// {"a","b","c"} with ", " gives "a, b, c", with no leading or trailing separator.
template <std::size_t N>
wxString JoinTexts(const char* const (&texts)[N], const wxString& separator) {
  wxString joined;
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) joined += separator;
    joined += texts[i];
  }
  return joined;
}

// One notebook page holding a single read-only text.
wxTextCtrl* AddTextPage(wxNotebook* notebook, int panelId, int textId,
                        const wxString& title) {
  // The panel's parent is the notebook, which AddPage needs. The text and the sizers belong to the
  // panel and are destroyed with it.
  auto* panel = new wxPanel(notebook, panelId, wxDefaultPosition, kPageSize,
                            wxTAB_TRAVERSAL);
  auto* pageSizer = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  pageSizer->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* text = new wxTextCtrl(panel, textId, wxEmptyString, wxDefaultPosition,
                              kPageSize,
                              wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH);
  row->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  panel->SetSizer(pageSizer);
  notebook->AddPage(panel, title);
  return text;
}

}  // namespace

About::About(wxWindow* parent, wxWindowID id, const wxString& caption,
             const wxPoint& pos, const wxSize& size, long style) {
  // The full two-step creation runs here; the default constructor leaves it to a later Create
  // call.
  Create(parent, id, caption, pos, size, style);
}

bool About::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                   const wxPoint& pos, const wxSize& size, long style) {
  // Keeps events from the dialog's controls from travelling up to the parent window.
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!wxDialog::Create(parent, id, caption, pos, size, style)) return false;
  CreateControls();
  // GetSizer returns the sizer CreateControls set, so that call must come first. Fit sizes the
  // dialog to its content, and SetSizeHints makes that size the minimum.
  GetSizer()->Fit(this);
  GetSizer()->SetSizeHints(this);
  Centre();
  return true;
}

void About::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  top->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  auto* notebook = new wxNotebook(this, ID_ABOUT_NOTEBOOK, wxDefaultPosition,
                                  kPageSize, 0, "notebook");
  m_descriptionText = AddTextPage(notebook, ID_ABOUT_DESCRIPTION_PAGE,
                                  ID_ABOUT_DESCRIPTION_TEXT, "Description");
  m_creditsText = AddTextPage(notebook, ID_ABOUT_CREDITS_PAGE,
                              ID_ABOUT_CREDITS_TEXT, "Credits");
  row->Add(notebook, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  top->Add(new wxButton(this, ID_ABOUT_CLOSE, "Close"), 0,
           wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  SetSizer(top);

  // Needs both text pointers assigned above. It runs once per creation, so showing the hidden
  // dialog again never appends the texts twice.
  FillTexts();
}

void About::FillTexts() {
  // One paragraph: the control wraps it to its width.
  m_descriptionText->AppendText(JoinTexts(kDescriptionLines, " "));
  // AppendText leaves the caret at the end; moving it to 0 shows the text from its first line.
  m_descriptionText->SetInsertionPoint(0);
  // Two empty lines, the entries apart by an empty line, a final line break.
  m_creditsText->AppendText("\n\n" + JoinTexts(kCreditEntries, "\n\n") + "\n");
  m_creditsText->SetInsertionPoint(0);
}

void About::OnClose(wxCommandEvent& /*event*/) {
  // Hiding keeps the dialog and its filled texts for the next time it is shown.
  Hide();
}

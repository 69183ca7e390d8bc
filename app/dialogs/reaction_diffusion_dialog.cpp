/*
 * Builds the reaction-diffusion parameter dialog as a three-page notebook of fourteen text rows.
 * It moves the values between those texts, two value copies and the engine. kRows gives each row's
 * label and trailing spacers, and kPages groups runs of rows into captioned boxes. Rows are
 * indexed exactly like kReactionDiffusionRules, so the two tables must list rows in the same
 * order. ReadControls fills m_edit, CheckValues judges it, CommitEditValues copies it to
 * m_applied, and PushToEngine sends m_applied. Init and RestoreControls refill the texts from a
 * value copy, and LoadFromEngine only writes the engine's values into the texts.
 */
#include "reaction_diffusion_dialog.h"

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "control_ids.h"
#include "dialog_numbers.h"
#include "parameter_layer.h"

using namespace qv;

wxIMPLEMENT_CLASS(MyDialog2, wxDialog);

namespace {

// Look of one text row; its index in kRows is its index in kReactionDiffusionRules and in m_texts.
struct RowLook {
  long textId;  // the four rows of the Vesicles page share one
  const char* label;
  int spacers;  // empty 5 x 5 spacers after the label
};

// By the ranges in kPages, rows 0-6 go on the first page, 7-9 on the second and 10-13 on the
// third; row 10 is the integer nbst at kBindingSitesRow.
constexpr RowLook kRows[kReactionDiffusionRows] = {
    {210004, "Diffusion coefficient of ions (in micron^2/s)", 6},
    {210006, "Diffusion coefficient of buffer 1 (in micron^2/s)", 0},
    {210008, "Diffusion coefficient of buffer 2 (in micron^2/s)", 0},
    {210010, "Forward binding rate of the buffer 1 (in Mol^-1s^-1)", 0},
    {210012, "Dissociation constant of the buffer 1 (in microMol)", 0},
    {210014, "Forward binding rate of the buffer 2 (in Mol^-1s^-1)", 0},
    {210025, "Dissociation constant of the buffer 2 (in microMol)", 0},
    {210016, "Basal concentration of calcium (in microMol)", 5},
    {210018, "Concentration of buffer 1 (in microMol)", 1},
    {210020, "Concentration of buffer 2 (in microMol)", 1},
    {210027, "Number of binding sites of the secretory vesicles", 0},
    {210027, "Forward binding rate of the secretory sensor (in Mol**-1s**-1)", 0},
    {210027, "Dissociation constant of the secretory sensor  (in microMol)", 0},
    {210027, "Fusion rate (in s**-1)", 0},
};

// A captioned box holding rows firstRow to lastRow, both ends included.
struct GroupLook {
  const char* caption;
  int firstRow, lastRow;
};

// One notebook page: its boxes in top-to-bottom order and the vertical alignment passed to MakeRow
// for every row on it.
struct PageLook {
  long panelId;
  const char* title;
  std::initializer_list<GroupLook> groups;
  int rowAlign;
};

// Page order here is the tab order; the Vesicles box has an empty caption, so its frame shows no
// title.
const PageLook kPages[] = {
    {210002, "Calcium and Buffers",
     {{"Diffusion coefficients", 0, 2}, {"Kinetic constants", 3, 6}},
     wxALIGN_CENTER_VERTICAL},
    {210003, "Initial Conditions", {{"Calcium concentration", 7, 9}}, wxALIGN_CENTER_VERTICAL},
    {210003, "Vesicles", {{"", 10, 13}}, wxALIGN_TOP},
};

constexpr long ID_NOTEBOOK = 210001;
constexpr long ID_OK = 210022;
constexpr long ID_CANCEL = 210023;
constexpr long ID_APPLY = 210024;

// Six decimals, or every digit a value needs to stay what it is.
wxString FormatRow(const ReactionDiffusionValues& values, int row) {
  // nbst has no float member in its rule, so it is formatted as an integer; every other row reads
  // its float through the rule's member pointer, e.g. row 0 reads values.difca.
  return row == kBindingSitesRow
             ? FormatInt(values.nbst)
             : FormatKeepingValue(values.*kReactionDiffusionRules[row].member, 6);
}

}  // namespace

MyDialog2::MyDialog2(wxWindow* parent, wxWindowID id, const wxString& caption,
                     const wxPoint& pos, const wxSize& size, long style)
    : ParameterDialog("Reaction Diffusion") {
  CreateDialog(parent, id, caption, pos, size, style);
}

// The ranges in kPages cover rows 0 to 13 without gaps, which is what fills every slot of m_texts;
// a gap would leave a null text that the read and write loops would dereference.
void MyDialog2::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* column = new wxBoxSizer(wxVERTICAL);
  top->Add(column, 0, wxALL, 5);
  auto* notebookRow = new wxBoxSizer(wxHORIZONTAL);
  column->Add(notebookRow, 0, wxALL, 5);
  m_notebook = new wxNotebook(this, ToolkitId(ID_NOTEBOOK));
  notebookRow->Add(m_notebook, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  for (const PageLook& pageLook : kPages) {
    auto* page = new wxPanel(m_notebook, ToolkitId(pageLook.panelId), wxDefaultPosition,
                             wxDefaultSize, wxTAB_TRAVERSAL);
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);
    page->SetSizer(pageSizer);
    for (const GroupLook& group : pageLook.groups) {
      auto* box = new wxStaticBoxSizer(wxVERTICAL, page, group.caption);
      pageSizer->Add(box, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
      // Rows are created as children of the static box rather than the page, as a static-box sizer
      // expects.
      wxWindow* boxWindow = box->GetStaticBox();
      for (int row = group.firstRow; row <= group.lastRow; ++row) {
        m_texts[row] = MakeText(boxWindow, kRows[row].textId, false);
        wxSizer* rowSizer =
            MakeRow(boxWindow, m_texts[row], nullptr, kRows[row].label, pageLook.rowAlign);
        // Each spacer is a 5 x 5 item with a 5-pixel border all round, so it takes 15 pixels of
        // width; row 0's six spacers add 90 pixels after its label.
        for (int i = 0; i < kRows[row].spacers; ++i) rowSizer->Add(5, 5, 0, wxALL, 5);
        box->Add(rowSizer, 0, wxALIGN_LEFT | wxALL, 5);
      }
    }
    m_notebook->AddPage(page, pageLook.title);
  }
  // Called only after every page has been added, so all rows exist when the notebook is sized.
  GrowNotebook(m_notebook, wxSize(500, 400));
  column->Add(MakeButtonRow(this, ID_OK, ID_CANCEL, ID_APPLY), 0,
              wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  // Init writes through m_texts, so it can only run once every row has been created.
  Init();
}

void MyDialog2::Init() {
  // Both copies start from the zero defaults of ReactionDiffusionValues, so restoring straight
  // after creation also shows zeros.
  m_edit = m_applied = ReactionDiffusionValues{};
  WriteControls(m_edit);
}

void MyDialog2::WriteControls(const ReactionDiffusionValues& values) {
  for (int row = 0; row < kReactionDiffusionRows; ++row) {
    WriteText(m_texts[row], FormatRow(values, row));
  }
}

// A row with a member pointer is parsed as a float into that member; the one null rule, row 10, is
// parsed as an integer into nbst.
void MyDialog2::ReadControls() {
  for (int row = 0; row < kReactionDiffusionRows; ++row) {
    const wxString text = m_texts[row]->GetValue();
    if (const auto member = kReactionDiffusionRules[row].member) {
      m_edit.*member = LeadingFloat(text);
    } else {
      m_edit.nbst = LeadingInt(text);
    }
  }
}

// Emptiness is taken from the texts themselves, because m_edit cannot show whether a text was
// empty; the advice lines go to TakeAdvice and its result is returned.
int MyDialog2::CheckValues() {
  std::array<bool, kReactionDiffusionRows> blanks{};
  for (int row = 0; row < kReactionDiffusionRows; ++row) blanks[row] = m_texts[row]->IsEmpty();
  return TakeAdvice(CheckReactionDiffusion(m_edit, blanks));
}

void MyDialog2::RestoreControls() {
  // Drops edits that were never committed: the texts go back to the last committed values.
  m_edit = m_applied;
  WriteControls(m_edit);
}

// Sends the committed copy, not m_edit, so uncommitted edits never reach the engine; arguments are
// passed in the struct's field order.
void MyDialog2::PushToEngine() {
  const ReactionDiffusionValues& a = m_applied;
  set_reaction_diffusion(a.difca, a.difbf, a.difbm, a.dkbf, a.dkdf, a.dkbm, a.dkdm, a.caini,
                         a.bfixed, a.bmobil, a.nbst, a.dkbs, a.dkds, a.fusrat);
}

// Shows the engine's values in the texts without changing m_edit or m_applied; those change only
// when the texts are read and committed.
void MyDialog2::LoadFromEngine() {
  ReactionDiffusionValues loaded;
  loaded.difca = get_difca();
  loaded.difbf = get_difbf();
  loaded.difbm = get_difbm();
  loaded.dkbf = get_dkbf();
  loaded.dkdf = get_dkdf();
  loaded.dkbm = get_dkbm();
  loaded.dkdm = get_dkdm();
  loaded.caini = get_caini();
  loaded.bfixed = get_bfixed();
  loaded.bmobil = get_bmobil();
  loaded.nbst = get_nbst();
  loaded.dkbs = get_dkbs();
  loaded.dkds = get_dkds();
  loaded.fusrat = get_fusrat();
  WriteControls(loaded);
}

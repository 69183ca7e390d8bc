/*
 * Builds and runs the Geometrical Configuration dialog on two pages. The Grid Data page holds the
 * domain type and three lengths. On the Grid Configuration page, the channel and vesicle
 * distributions, random or placed by the user, decide whether their counts can be typed and
 * stepped. Each edit member has an applied twin, and ForEachValue runs one copy step over every
 * pair to commit or restore. The site limit from SiteLimitFor is refreshed on each page switch and
 * in CheckValues, and it bounds both the count spin steps and the check. SetDistribution keeps the
 * radio, the count text's enabled state and the shared random flags in step.
 */
#include "geometry_dialog.h"

#include <cstdio>

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "app_globals.h"
#include "control_ids.h"
#include "dialog_numbers.h"
#include "parameter_layer.h"

using namespace qv;

wxIMPLEMENT_DYNAMIC_CLASS(MyDialog, wxDialog);

namespace {

enum GeometryControl : long {
  ID_NOTEBOOK = 10001,
  ID_GRID_DATA_PAGE = 10002,
  ID_DOMAIN_TYPE = 10003,
  ID_RADIUS_TEXT = 10004,
  ID_RESOLUTION_TEXT = 10005,
  ID_GRID_CONFIGURATION_PAGE = 10006,
  ID_OK = 10007,
  ID_CANCEL = 10008,
  ID_APPLY = 10009,
  ID_RADIUS_SPIN = 10010,
  ID_DEPTH_SPIN = 10011,
  ID_RESOLUTION_SPIN = 10012,
  ID_DEPTH_TEXT = 10013,
  ID_CHANNEL_DISTRIBUTION = 10014,
  ID_CHANNELS_SPIN = 10015,
  // 100016 and 100018 are above the toolkit's largest id, 32766; ToolkitId maps them through
  // kControlIdBlocks to 27016 and 27018.
  ID_CHANNELS_TEXT = 100016,
  ID_VESICLE_DISTRIBUTION = 10017,
  ID_VESICLES_TEXT = 100018,
  ID_VESICLES_SPIN = 10019,
};

constexpr char kCaption[] = "Geometrical Configuration";

wxRadioBox* MakeRadio(wxWindow* parent, long idNumber, const wxString& label,
                      const wxString& first, const wxString& second) {
  // Two choices in two columns, so the buttons sit side by side; selection 0 is the first choice.
  const wxString choices[] = {first, second};
  return new wxRadioBox(parent, ToolkitId(idNumber), label, wxDefaultPosition,
                        wxDefaultSize, 2, choices, 2, wxRA_SPECIFY_COLS);
}

// 1 for the first choice, 2 for the second.
int ChoiceOf(const wxRadioBox* radio) { return radio->GetSelection() == 0 ? 1 : 2; }
// Inverse of ChoiceOf: 1 selects button 0, and any other value selects button 1.
int SelectionOf(int value) { return value == 1 ? 0 : 1; }

// A spin step shows its result in the display format; values the program
// writes keep every digit the format would lose.
wxString FormatLength(float value) { return FormatFixed(value, 2); }
wxString ShowLength(float value) { return FormatKeepingValue(value, 2); }

}  // namespace

// For creation by class name; it builds no controls.
MyDialog::MyDialog() : ParameterDialog(kCaption) {}

MyDialog::MyDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                   const wxPoint& pos, const wxSize& size, long style)
    : ParameterDialog(kCaption) {
  CreateDialog(parent, id, caption, pos, size, style);
  // Closing goes to OnCloseWindow, which hides the dialog instead of destroying it, so the dialog
  // and its values survive.
  Bind(wxEVT_CLOSE_WINDOW, &MyDialog::OnCloseWindow, this);
}

void MyDialog::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);

  m_notebook = new wxNotebook(this, ToolkitId(ID_NOTEBOOK), wxDefaultPosition,
                              wxDefaultSize, 0, "notebook");
  BuildGridDataPage();
  BuildGridConfigurationPage();
  GrowNotebook(m_notebook, wxSize(400, 350));
  top->Add(m_notebook, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  top->Add(MakeButtonRow(this, ID_OK, ID_CANCEL, ID_APPLY), 0,
           wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  // Init needs every control, so it runs after both pages and the button row exist.
  Init();
  // Bound once the pages exist: adding them may already switch pages.
  m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &MyDialog::OnPageChanged, this);
}

void MyDialog::BuildGridDataPage() {
  auto* page = new wxPanel(m_notebook, ToolkitId(ID_GRID_DATA_PAGE), wxDefaultPosition,
                           wxDefaultSize, wxTAB_TRAVERSAL);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  page->SetSizer(sizer);

  m_domainTypeRadio = MakeRadio(page, ID_DOMAIN_TYPE, "Type of domain", "&Conical",
                                "&Cylindrical");
  m_domainTypeRadio->Bind(wxEVT_RADIOBOX, &MyDialog::OnDomainTypeRadio, this);
  sizer->Add(m_domainTypeRadio, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  auto* box = new wxStaticBoxSizer(wxVERTICAL, page, "Geometrical Data");
  sizer->Add(box, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  wxWindow* boxWindow = box->GetStaticBox();

  // References to the members let one loop fill the three text and spin pointers and tie each spin
  // to its value and rule.
  struct LengthRow {
    wxTextCtrl*& text;
    wxSpinButton*& spin;
    long textId, spinId;
    const char* label;
    float& value;
    const FloatSpinRule& rule;
  };
  // Radius and depth share kLengthSpin; resolution steps by kResolutionSpin.
  const LengthRow rows[] = {
      {m_radiusText, m_radiusSpin, ID_RADIUS_TEXT, ID_RADIUS_SPIN,
       "Radius of the base of the domain (in microns)", m_radius, kLengthSpin},
      {m_depthText, m_depthSpin, ID_DEPTH_TEXT, ID_DEPTH_SPIN,
       "Depth of the domain (in microns)", m_depth, kLengthSpin},
      {m_resolutionText, m_resolutionSpin, ID_RESOLUTION_TEXT, ID_RESOLUTION_SPIN,
       "Spatial resolution (in microns)", m_resolution, kResolutionSpin},
  };
  for (const LengthRow& row : rows) {
    wxTextCtrl* text = MakeText(boxWindow, row.textId, true);
    // The lambda captures pointers to the referenced member and rule, not the row, because rows is
    // gone once this function returns, while the members and spin rules outlive it.
    float* value = &row.value;
    const FloatSpinRule* rule = &row.rule;
    row.text = text;
    row.spin = MakeSpin(boxWindow, row.spinId, [this, text, value, rule](bool up) {
      StepLengthText(text, *value, *rule, up);
    });
    box->Add(MakeRow(boxWindow, row.text, row.spin, row.label), 0, wxALIGN_LEFT | wxALL, 5);
  }
  m_notebook->AddPage(page, "Grid Data");
}

void MyDialog::BuildGridConfigurationPage() {
  auto* page = new wxPanel(m_notebook, ToolkitId(ID_GRID_CONFIGURATION_PAGE),
                           wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  page->SetSizer(sizer);

  struct CountRow {
    wxRadioBox*& radio;
    wxTextCtrl*& text;
    wxSpinButton*& spin;
    long radioId, textId, spinId;
    const char* radioLabel;
    const char* label;
    int& count;
    const bool& random;
    void (MyDialog::*onRadio)(wxCommandEvent&);
  };
  const CountRow rows[] = {
      {m_channelDistributionRadio, m_channelsText, m_channelsSpin, ID_CHANNEL_DISTRIBUTION,
       ID_CHANNELS_TEXT, ID_CHANNELS_SPIN, "Distribution of calcium channels",
       "Number of calcium channels", m_channelCount, g_channelsRandom,
       &MyDialog::OnChannelDistributionRadio},
      {m_vesicleDistributionRadio, m_vesiclesText, m_vesiclesSpin, ID_VESICLE_DISTRIBUTION,
       ID_VESICLES_TEXT, ID_VESICLES_SPIN, "Distribution of vesicles",
       "Number of vesicles        ", m_vesicleCount, g_vesiclesRandom,
       &MyDialog::OnVesicleDistributionRadio},
  };
  for (const CountRow& row : rows) {
    row.radio = MakeRadio(page, row.radioId, row.radioLabel, "&Random",
                          "&Specified by the user");
    row.radio->Bind(wxEVT_RADIOBOX, row.onRadio, this);
    sizer->Add(row.radio, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* box = new wxStaticBoxSizer(wxVERTICAL, page, wxEmptyString);
    sizer->Add(box, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    wxWindow* boxWindow = box->GetStaticBox();
    wxTextCtrl* text = MakeText(boxWindow, row.textId, true);
    int* count = &row.count;
    // A pointer to the global flag, so each step sees the flag as SetDistribution last set it.
    const bool* random = &row.random;
    row.text = text;
    row.spin = MakeSpin(boxWindow, row.spinId, [this, text, count, random](bool up) {
      StepCountText(text, *count, *random, up);
    });
    box->Add(MakeRow(boxWindow, text, row.spin, row.label), 0,
             wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  }
  m_notebook->AddPage(page, "Grid Configuration");
}

void MyDialog::Init() {
  const GeometryValues defaults;
  m_domainType = defaults.domainType;
  m_radius = defaults.radius;
  m_depth = defaults.depth;
  m_resolution = defaults.resolution;
  m_channelDistribution = defaults.channelDistribution;
  m_channelCount = defaults.channelCount;
  m_vesicleDistribution = defaults.vesicleDistribution;
  m_vesicleCount = defaults.vesicleCount;
  // The applied copies start equal to the defaults.
  ForEachValue([](auto& edit, auto& applied) { applied = edit; });
  WriteControls(defaults);
  // Both distributions start random, whatever the defaults hold; this also enables both count
  // texts and sets both random flags.
  SetDistribution(m_channelDistributionRadio, m_channelsText, g_channelsRandom, 1);
  SetDistribution(m_vesicleDistributionRadio, m_vesiclesText, g_vesiclesRandom, 1);
}

GeometryValues MyDialog::EditValues() const {
  // Aggregate initialisation, so the order must follow GeometryValues' fields.
  return {m_domainType,          m_radius,       m_depth,
          m_resolution,          m_channelDistribution, m_channelCount,
          m_vesicleDistribution, m_vesicleCount};
}

void MyDialog::WriteControls(const GeometryValues& v) {
  WriteText(m_radiusText, ShowLength(v.radius));
  WriteText(m_depthText, ShowLength(v.depth));
  WriteText(m_resolutionText, ShowLength(v.resolution));
  WriteText(m_channelsText, FormatInt(v.channelCount));
  WriteText(m_vesiclesText, FormatInt(v.vesicleCount));
  m_domainTypeRadio->SetSelection(SelectionOf(v.domainType));
  m_channelDistributionRadio->SetSelection(SelectionOf(v.channelDistribution));
  m_vesicleDistributionRadio->SetSelection(SelectionOf(v.vesicleDistribution));
}

void MyDialog::SetDistribution(wxRadioBox* radio, wxTextCtrl* text, bool& randomFlag,
                               int distribution) {
  // 1 means random, and only then can the count be typed; a count placed by the user is taken in
  // CommitEditValues.
  const bool random = distribution == 1;
  radio->SetSelection(random ? 0 : 1);
  text->Enable(random);
  randomFlag = random;
}

void MyDialog::ReadLengths() {
  // A text that does not parse keeps the previous value, so "abc" leaves m_radius as it was. An
  // empty text does too, which is why CheckValues reports blanks separately.
  m_radius = ScanFloat(m_radiusText->GetValue()).value_or(m_radius);
  m_depth = ScanFloat(m_depthText->GetValue()).value_or(m_depth);
  m_resolution = ScanFloat(m_resolutionText->GetValue()).value_or(m_resolution);
  m_domainType = ChoiceOf(m_domainTypeRadio);
}

void MyDialog::ReadControls() {
  // ReadLengths is shared with OnPageChanged, which needs the geometry but not the counts.
  ReadLengths();
  m_channelDistribution = ChoiceOf(m_channelDistributionRadio);
  m_vesicleDistribution = ChoiceOf(m_vesicleDistributionRadio);
  m_channelCount = ScanInt(m_channelsText->GetValue()).value_or(m_channelCount);
  m_vesicleCount = ScanInt(m_vesiclesText->GetValue()).value_or(m_vesicleCount);
}

int MyDialog::CheckValues() {
  // The limit is recomputed only when a count is random; otherwise the last computed limit is
  // passed on.
  if (m_channelDistribution == 1 || m_vesicleDistribution == 1) {
    m_siteLimit = SiteLimitFor(m_domainType, m_radius, m_depth, m_resolution);
  }
  GeometryBlanks blanks;
  blanks.radius = m_radiusText->IsEmpty();
  blanks.depth = m_depthText->IsEmpty();
  blanks.resolution = m_resolutionText->IsEmpty();
  blanks.channels = m_channelsText->IsEmpty();
  blanks.vesicles = m_vesiclesText->IsEmpty();
  return TakeAdvice(CheckGeometry(EditValues(), blanks, m_siteLimit));
}

void MyDialog::CommitEditValues() {
  // Every edit value is copied to its twin first, so the count overrides below take precedence.
  ForEachValue([](auto& edit, auto& applied) { applied = edit; });
  // A count placed by the user comes from the location window, through the
  // parameter layer.
  if (m_channelDistribution != 1) m_appliedChannelCount = get_ncha();
  if (m_vesicleDistribution != 1) m_appliedVesicleCount = get_nvestot();
}

int MyDialog::CommitValues() {
  const int result = ParameterDialog::CommitValues();
  // Counts are printed only when the base commit returns 1, and only for distributions placed by
  // the user. fflush makes the lines appear at once, even when stdout is buffered.
  if (result == 1) {
    if (m_channelDistribution != 1) {
      std::printf("NCHA-------------------------:%d\n", m_appliedChannelCount);
    }
    if (m_vesicleDistribution != 1) {
      std::printf("NVESTOT-------------------------:%d\n", m_appliedVesicleCount);
    }
    std::fflush(stdout);
  }
  return result;
}

void MyDialog::PushToEngine() {
  // Applied values only, including any counts CommitEditValues took from the engine.
  set_geometry(m_appliedDomainType, m_appliedRadius, m_appliedDepth, m_appliedResolution,
               m_appliedChannelDistribution, m_appliedChannelCount,
               m_appliedVesicleDistribution, m_appliedVesicleCount);
}

void MyDialog::RestoreControls() {
  ForEachValue([](auto& edit, auto& applied) { edit = applied; });
  // The count texts' enabled state and the random flags stay as they are.
  WriteControls(EditValues());
}

// Only the controls, the random flags and the enabled states change; the edit and applied members
// keep their values until ReadControls runs.
void MyDialog::LoadFromEngine() {
  WriteText(m_radiusText, ShowLength(get_rbas()));
  WriteText(m_depthText, ShowLength(get_rdepth()));
  WriteText(m_resolutionText, ShowLength(get_deltax()));
  WriteText(m_channelsText, FormatInt(get_ncha()));
  WriteText(m_vesiclesText, FormatInt(get_nvestot()));
  // Engine domain type 1 is button 0, Conical, matching ChoiceOf.
  m_domainTypeRadio->SetSelection(get_imicro() == 1 ? 0 : 1);
  SetDistribution(m_channelDistributionRadio, m_channelsText, g_channelsRandom,
                  get_idncha());
  SetDistribution(m_vesicleDistributionRadio, m_vesiclesText, g_vesiclesRandom,
                  get_ivesi());
}

void MyDialog::StepLengthText(wxTextCtrl* text, float& value, const FloatSpinRule& rule,
                          bool up) {
  // Reads the text, shows the 2-decimal form, then steps from the value read, not the rounded one:
  // "3.14159" shows "3.14", and StepFloat starts from 3.14159.
  value = ScanFloat(text->GetValue()).value_or(value);
  WriteText(text, FormatLength(value));
  value = StepFloat(value, up, rule);
  WriteText(text, FormatLength(value));
  MarkEdited();
}

void MyDialog::StepCountText(wxTextCtrl* text, int& count, bool random, bool up) {
  // No step while the distribution is placed by the user.
  if (!random) return;
  count = ScanInt(text->GetValue()).value_or(count);
  WriteText(text, FormatInt(count));
  const std::optional<int> next = qv::StepCount(count, up, m_siteLimit);
  // When StepCount, bounded by m_siteLimit, gives no value, the reformatted count stays and the
  // dialog is not marked edited.
  if (!next) return;
  count = *next;
  WriteText(text, FormatInt(count));
  MarkEdited();
}

void MyDialog::OnPageChanged(wxBookCtrlEvent& event) {
  ReadLengths();
  // A page switch refreshes the limit from the lengths as typed, so count steps on the
  // configuration page follow the current geometry. Skip lets the notebook finish the switch.
  m_siteLimit = SiteLimitFor(m_domainType, m_radius, m_depth, m_resolution);
  std::printf("NCHALIMIT--------------------:%d\n", m_siteLimit);
  std::fflush(stdout);
  event.Skip();
}

void MyDialog::OnDomainTypeRadio(wxCommandEvent& /*event*/) {
  m_domainType = ChoiceOf(m_domainTypeRadio);
  MarkEdited();
}

void MyDialog::OnChannelDistributionRadio(wxCommandEvent& /*event*/) {
  m_channelDistribution = ChoiceOf(m_channelDistributionRadio);
  SetDistribution(m_channelDistributionRadio, m_channelsText, g_channelsRandom,
                  m_channelDistribution);
  MarkEdited();
}

void MyDialog::OnVesicleDistributionRadio(wxCommandEvent& /*event*/) {
  m_vesicleDistribution = ChoiceOf(m_vesicleDistributionRadio);
  SetDistribution(m_vesicleDistributionRadio, m_vesiclesText, g_vesiclesRandom,
                  m_vesicleDistribution);
  MarkEdited();
}

void MyDialog::OnCloseWindow(wxCloseEvent& /*event*/) {
  // No Skip or Destroy, so the window survives; edits that were not applied are dropped.
  Hide();
  RestoreControls();
}

/*
 * Builds and fills the statistics window. CreateControls lays out two columns of four
 * label-and-field rows inside a box from a fixed table, and stores each text control in m_fields
 * under its Field value. ComputeStatistics runs through Fill when the dialog opens. It copies the
 * result, formats its statistics as text and writes each text into the field with the same Field.
 * The Close button dismisses the window, so it is hidden and its open flag released.
 */
#include "statistics_data.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "statistics.h"

using namespace qv;

wxIMPLEMENT_DYNAMIC_CLASS(statistics_data, wxDialog);

wxBEGIN_EVENT_TABLE(statistics_data, ResultDialog)
  EVT_BUTTON(ID_STATISTICS_CLOSE, statistics_data::OnClose)
wxEND_EVENT_TABLE()

statistics_data::statistics_data() : ResultDialog(g_statisticsWindowOpen) {}

statistics_data::statistics_data(wxWindow* parent, wxWindowID id, const wxString& caption,
                                 const wxPoint& pos, const wxSize& size, long style)
    : ResultDialog(g_statisticsWindowOpen) {
  CreateResultDialog(parent, id, caption, pos, size, style);
}

void statistics_data::CreateControls() {
  // Each row ties a Field slot to its label, its window id and whether typing is refused.
  struct Row {
    Field field;
    const char* label;
    int id;
    bool readOnly;
  };
  // Left column, then right column. Only the variance can be typed over;
  // nothing reads it back.
  static const Row kColumns[2][4] = {
      {{kCount, "Number of Data Points", ID_STATISTICS_COUNT, true},
       {kMean, "Mean (Average)", ID_STATISTICS_MEAN, true},
       {kVariance, "Variance", ID_STATISTICS_VARIANCE, false},
       {kSkewness, "Skewness", ID_STATISTICS_SKEWNESS, true}},
      {{kMax, "Max", ID_STATISTICS_MAX, true},
       {kMin, "Min", ID_STATISTICS_MIN, true},
       {kStandardDeviation, "Standard Deviation", ID_STATISTICS_STANDARD_DEVIATION, true},
       {kKurtosis, "Kurtosis", ID_STATISTICS_KURTOSIS, true}},
  };

  // Wide enough for a figure of 16 characters (e.g. -12345678.123456).
  const wxSize valueSize(GetTextExtent("-00000000.000000").x + 16, -1);

  auto* top = new wxBoxSizer(wxVERTICAL);
  // The labels and value fields below are children of the box's static box, not of the dialog
  // itself.
  auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, wxEmptyString);
  top->Add(box, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  for (const auto& rows : kColumns) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    box->Add(column, 0, wxALL, 5);
    for (const Row& row : rows) {
      auto* line = new wxBoxSizer(wxHORIZONTAL);
      column->Add(line, 0, wxALIGN_RIGHT | wxALL, 5);
      line->Add(new wxStaticText(box->GetStaticBox(), wxID_STATIC, row.label), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, 5);
      const long style = wxTE_RIGHT | (row.readOnly ? wxTE_READONLY : 0);
      // m_fields is indexed by the enum rather than by build order, so ComputeStatistics finds
      // each control whichever column it sits in.
      m_fields[row.field] = new wxTextCtrl(box->GetStaticBox(), row.id, wxEmptyString,
                                           wxDefaultPosition, valueSize, style);
      line->Add(m_fields[row.field], 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }
  }

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  buttons->Add(new wxButton(this, ID_STATISTICS_CLOSE, "Close"), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, 5);
  SetSizer(top);
}

void statistics_data::ComputeStatistics() {
  m_result = copy_result(m_code);
  const StatisticsTexts t = statistics_texts(m_result);
  // The pointers into t stay valid through the loop because t lives until the function returns.
  const std::pair<Field, const std::string*> values[] = {
      {kCount, &t.count},       {kMax, &t.max},
      {kMin, &t.min},           {kMean, &t.mean},
      {kVariance, &t.variance}, {kSkewness, &t.skewness},
      {kStandardDeviation, &t.standardDeviation}, {kKurtosis, &t.kurtosis}};
  // ChangeValue replaces the text without sending a text-changed event.
  for (const auto& [field, text] : values) m_fields[field]->ChangeValue(*text);
}

// The Close button takes the same path as the close box.
void statistics_data::OnClose(wxCommandEvent& /*event*/) { Dismiss(); }

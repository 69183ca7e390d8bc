// The statistics window of one result: count, mean, variance, standard
// deviation, skewness, kurtosis, largest and smallest value.
#pragma once

#include <array>

#include "result_copy.h"
#include "result_dialog.h"

class wxTextCtrl;

class statistics_data : public qv::ResultDialog {
 public:
  // The value fields, in the order the window builds them.
  enum Field { kCount, kMax, kMin, kMean, kVariance, kSkewness, kStandardDeviation,
               kKurtosis, kFieldCount };

  statistics_data();
  statistics_data(wxWindow* parent, wxWindowID id, const wxString& caption,
                  const wxPoint& pos, const wxSize& size, long style);

  // Copies the result of m_code out of the store, computes its statistics
  // and fills the value fields. Runs once per window.
  void ComputeStatistics();

  wxTextCtrl* GetField(Field field) const { return m_fields[field]; }

 private:
  void CreateControls() override;
  void Fill() override { ComputeStatistics(); }
  void OnClose(wxCommandEvent& event);

  qv::ResultCopy m_result;
  std::array<wxTextCtrl*, kFieldCount> m_fields{};

  wxDECLARE_DYNAMIC_CLASS(statistics_data);
  wxDECLARE_EVENT_TABLE();
};

namespace qv {

// The toolkit takes window ids only up to 32766; the window's family of ids
// lives at 25000.
enum StatisticsWindowId : int {
  ID_STATISTICS_COUNT = 25000,
  ID_STATISTICS_MEAN = 25001,
  ID_STATISTICS_VARIANCE = 25002,
  ID_STATISTICS_SKEWNESS = 25004,
  ID_STATISTICS_MAX = 25005,
  ID_STATISTICS_MIN = 25006,
  ID_STATISTICS_STANDARD_DEVIATION = 25007,
  ID_STATISTICS_KURTOSIS = 25009,
  ID_STATISTICS_WINDOW = 25030,
  ID_STATISTICS_CLOSE = 25031,
};

}  // namespace qv

// Descriptive statistics of one result's values, as the statistics window
// shows them.
#pragma once

#include <string>

#include "result_copy.h"

namespace qv {

// The five statistics of x[0..n-1] in single precision: the mean, the
// sample variance (divisor n - 1), its square root, the skewness m3 / m2^1.5
// and the kurtosis m4 / m2^2 (moments with divisor n; nothing subtracted).
// Nothing is tested: a division by zero gives infinity or not-a-number
// (one value; all values equal).
void compute_statistics(int n, const float x[], float* mean, float* variance,
                        float* standardDeviation, float* skewness, float* kurtosis);

// The texts of the statistics window's eight value fields.
struct StatisticsTexts {
  std::string count;  // "%d"
  std::string max;    // the rest "%f"
  std::string min;
  std::string mean;
  std::string variance;
  std::string skewness;
  std::string standardDeviation;
  std::string kurtosis;
};

// The sample is the result's values (concentrations, cell concentrations or
// fusion counts); Max and Min are the extents the results store gives.
StatisticsTexts statistics_texts(const ResultCopy& result);

}  // namespace qv

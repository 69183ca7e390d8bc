/*
 * Computes descriptive statistics of a result's values in single precision. It formats them,
 * together with the store's extents, as the statistics window's texts.
 */
#include "statistics.h"

#include <cmath>

#include "number_text.h"

namespace qv {

void compute_statistics(int n, const float x[], float* mean, float* variance,
                        float* standardDeviation, float* skewness, float* kurtosis) {
  // Every sum is a single-precision float rounded after each addition; the
  // powers are taken in double precision.
  float sum = 0.0f;
  for (int i = 0; i < n; ++i) sum += x[i];
  const float count = static_cast<float>(n);
  *mean = sum / count;

  float s2 = 0.0f;
  float s3 = 0.0f;
  float s4 = 0.0f;
  for (int i = 0; i < n; ++i) {
    // Example: values 1, 2, 3 give mean 2, s2 2, s3 0 and s4 2. That makes variance 1, m2 2/3,
    // skewness 0 and kurtosis (2/3) / (4/9) = 1.5.
    const double d = static_cast<double>(x[i] - *mean);
    s2 = static_cast<float>(s2 + std::pow(d, 2.0));
    s3 = static_cast<float>(s3 + std::pow(d, 3.0));
    s4 = static_cast<float>(s4 + std::pow(d, 4.0));
  }
  *variance = s2 / static_cast<float>(n - 1);
  *standardDeviation = std::sqrt(*variance);

  const float m2 = s2 / count;
  const float m3 = s3 / count;
  const float m4 = s4 / count;
  *skewness = static_cast<float>(m3 / std::pow(static_cast<double>(m2), 1.5));
  *kurtosis = m4 / (m2 * m2);
}

StatisticsTexts statistics_texts(const ResultCopy& result) {
  float mean = 0, variance = 0, sd = 0, skewness = 0, kurtosis = 0;
  compute_statistics(result.PointCount(), result.values.data(), &mean, &variance, &sd,
                     &skewness, &kurtosis);
  // Each real prints with six decimals through number_text, so the decimal point is the "C"
  // locale's whatever the desktop uses.
  auto f = [](float v) { return number_text("%f", static_cast<double>(v)); };
  StatisticsTexts t;
  t.count = number_text("%d", result.PointCount());
  t.max = f(result.maxValue);
  t.min = f(result.minValue);
  t.mean = f(mean);
  t.variance = f(variance);
  t.skewness = f(skewness);
  t.standardDeviation = f(sd);
  t.kurtosis = f(kurtosis);
  return t;
}

}  // namespace qv

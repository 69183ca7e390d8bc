/*
 * Decides what the output data dialog lists by probing the store for one point of each series. It
 * checks calcium slices, then user maps, then the four buffer quantities, then both secretion
 * series. A reader returning 1 means the asked point exists. Codes are appended in probe order,
 * which is the order each page lists them.
 */
#include "result_listing.h"

#include "core/engine_data.h"
#include "result_codes.h"
#include "run/results_store.h"

namespace qv {

namespace {

using PointReader = int (*)(float&, float&, int, int);

void list_slices(std::vector<int>& codes, SliceQuantity quantity, PointReader reader) {
  for (int k = 1; k <= kMaxSlices; ++k) {
    float time = 0;
    float value = 0;
    // Example: for free buffer 1, whose first code is 10, slice 4 gives code 10 + 4 - 1 = 13.
    if (reader(time, value, 1, k) == 1) codes.push_back(first_code_of(quantity) + k - 1);
  }
}

using SecretionReader = int (*)(float&, int&, int);

void list_secretion(ResultListing& listing, int code, SecretionReader reader,
                    int (*any)()) {
  float time = 0;
  int count = 0;
  // Without point 1, both the list and the plot state stay as they were.
  if (reader(time, count, 1) != 1) return;
  // The plot state follows the series' own any-fusion test, not merely that the series has points.
  listing.secretionPlot = any() != 0 ? ResultListing::Plot::Enable : ResultListing::Plot::Disable;
  listing.secretion.push_back(code);
}

}  // namespace

ResultListing list_results() {
  ResultListing listing;
  list_slices(listing.calcium, SliceQuantity::Calcium, get_ca_slice_point);
  for (int i = 1; i <= kMaxMaps; ++i) {
    int x = 0;
    int y = 0;
    float value = 0;
    // Map i's code is kFirstMapSeries + i, so map 1 is code 46; the probe asks for cell 2.
    if (get_map_cell(x, y, value, 2, i) == 1) listing.maps.push_back(kFirstMapSeries + i);
  }
  list_slices(listing.buffers, SliceQuantity::FreeBuffer1, get_b1_free_point);
  list_slices(listing.buffers, SliceQuantity::BoundBuffer1, get_b1_bound_point);
  list_slices(listing.buffers, SliceQuantity::FreeBuffer2, get_b2_free_point);
  list_slices(listing.buffers, SliceQuantity::BoundBuffer2, get_b2_bound_point);
  // The accumulated series is tested last, so its answer decides the plot.
  list_secretion(listing, kSecretionCode, get_secretion_point, any_secretion);
  list_secretion(listing, kSecretionTotalCode, get_secretion_total_point, any_secretion_total);
  return listing;
}

}  // namespace qv

// Which results of the store the output data dialog lists, page by page.
#pragma once

#include <vector>

namespace qv {

struct ResultListing {
  // Result codes in list order, one list per page of the dialog:
  // "Average [Ca]", "Average [B]", "Calcium Maps", " Secretion  ".
  std::vector<int> calcium;
  std::vector<int> buffers;
  std::vector<int> maps;
  std::vector<int> secretion;
  // Whether the secretion page offers a plot: set when a secretion series
  // is listed (some time step had a fusion), unknown when none is, in which
  // case the page keeps the state it had.
  enum class Plot { Keep, Enable, Disable } secretionPlot = Plot::Keep;
};

// A slice or secretion series is listed when it has at least two points, a
// user map when it has at least three cells. The buffer page lists free and
// bound buffer 1, then free and bound buffer 2, slices 1 to 9 each.
ResultListing list_results();

}  // namespace qv

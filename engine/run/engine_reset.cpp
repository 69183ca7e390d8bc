/*
 * Clears the engine data, then empties the results store, and returns 1.
 */
#include "run/engine_reset.h"

#include "core/engine_data.h"
#include "run/results_store.h"

namespace qv {

int reset_engine() {
  clear_engine_data();
  free_results();
  return 1;
}

}  // namespace qv

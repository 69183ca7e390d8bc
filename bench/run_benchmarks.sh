#!/usr/bin/env bash
# Runs the headless runner on the sample parameter files with one thread and
# with every core, printing the time per cell and step and the peak memory.
# Usage: bench/run_benchmarks.sh [BUILD_DIR] [PARAMS_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
PARAMS_DIR=${2:-../shared/params}
RUNNER="$BUILD_DIR/bench/qv-headless"
[ -x "$RUNNER" ] || { echo "build first: $RUNNER not found" >&2; exit 1; }
for file in tiny medium bench; do
  for threads in 1 0; do
    label=$([ "$threads" = 0 ] && echo "all cores" || echo "1 thread")
    out=$( { /usr/bin/time -f "peak_rss_kb: %M" "$RUNNER" "$PARAMS_DIR/$file.xml" --threads "$threads"; } 2>&1 )
    ns=$(grep ns_per_cell_step <<<"$out" | awk '{print $2}')
    rss=$(grep peak_rss_kb <<<"$out" | awk '{print $2}')
    printf "%-7s %-10s %8s ns/cell/step  %6d MB\n" "$file" "$label" "$ns" "$((rss / 1024))"
  done
done

#!/usr/bin/env bash
# Runs the headless runner under a full background load: as many busy
# processes as the machine has cores, started here and ended by their ids
# when the script ends. Runs medium.xml and bench.xml with the default
# thread count and with one thread in turn, REPS times each (default 5),
# and prints the median time per cell and step of each and their ratio.
# Usage: [REPS=n] [BUSY=n] bench/run_under_load.sh [BUILD_DIR] [PARAMS_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
PARAMS_DIR=${2:-examples}
REPS=${REPS:-5}
BUSY=${BUSY:-$(nproc)}
RUNNER="$BUILD_DIR/bench/qv-headless"
[ -x "$RUNNER" ] || { echo "build first: $RUNNER not found" >&2; exit 1; }

busy_pids=()
stop_busy() {
  for pid in "${busy_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_busy EXIT
for _ in $(seq "$BUSY"); do
  ( while :; do :; done ) &
  busy_pids+=($!)
done
sleep 1  # let the scheduler spread the load

median() { sort -g | sed -n "$(( (REPS + 1) / 2 ))p"; }

echo "background: $BUSY busy processes on $(nproc) cores"
printf "%-7s %14s %14s %7s\n" file "default ns" "1 thread ns" ratio
for file in medium bench; do
  default_times=() single_times=()
  for _ in $(seq "$REPS"); do
    # Without --threads the runner takes the default thread count.
    default_times+=("$("$RUNNER" "$PARAMS_DIR/$file.xml" | awk '/^ns_per_cell_step:/ {print $2}')")
    single_times+=("$("$RUNNER" "$PARAMS_DIR/$file.xml" --threads 1 | awk '/^ns_per_cell_step:/ {print $2}')")
  done
  default_median=$(printf "%s\n" "${default_times[@]}" | median)
  single_median=$(printf "%s\n" "${single_times[@]}" | median)
  ratio=$(awk -v a="$default_median" -v b="$single_median" 'BEGIN { printf "%.2f", a / b }')
  printf "%-7s %14s %14s %7s\n" "$file" "$default_median" "$single_median" "$ratio"
done

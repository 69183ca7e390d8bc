#!/usr/bin/env bash
# Runs the headless runner on the sample parameter files with one thread and
# with every core, printing the best and the median time per cell and step
# over REPS runs (default 3; shared machines vary from run to run) and the
# largest peak memory.
# Usage: [REPS=n] bench/run_benchmarks.sh [BUILD_DIR] [PARAMS_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
PARAMS_DIR=${2:-examples}
REPS=${REPS:-3}
RUNNER="$BUILD_DIR/bench/qv-headless"
[ -x "$RUNNER" ] || { echo "build first: $RUNNER not found" >&2; exit 1; }
printf "%-7s %-10s %10s %10s %8s\n" file threads "best ns" "median ns" "peak MB"
for file in tiny medium bench; do
  for threads in 1 0; do
    label=$([ "$threads" = 0 ] && echo "all cores" || echo "1 thread")
    times=() peak=0
    for _ in $(seq "$REPS"); do
      # Without --threads the runner uses every core.
      thread_option=()
      [ "$threads" = 0 ] || thread_option=(--threads "$threads")
      out=$( { /usr/bin/time -f "peak_rss_kb: %M" "$RUNNER" "$PARAMS_DIR/$file.xml" "${thread_option[@]}"; } 2>&1 )
      times+=("$(awk '/^ns_per_cell_step:/ {print $2}' <<<"$out")")
      rss=$(awk '/^peak_rss_kb:/ {print $2}' <<<"$out")
      peak=$((rss > peak ? rss : peak))
    done
    sorted=$(printf "%s\n" "${times[@]}" | sort -g)
    best=$(head -n1 <<<"$sorted")
    median=$(sed -n "$(( (REPS + 1) / 2 ))p" <<<"$sorted")
    printf "%-7s %-10s %10s %10s %8d\n" "$file" "$label" "$best" "$median" "$((peak / 1024))"
  done
done

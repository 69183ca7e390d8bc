#!/usr/bin/env bash
# Runs the headless runner on the sample parameter files with one thread and
# with the default thread count, printing the best and the median time per
# cell and step over REPS runs (default 3; shared machines vary from run to
# run), the median wall and processor seconds of a run and the largest peak
# memory; medium.xml again held to one core (as in a container with one
# processor), with one thread and with the default; then heavy.xml against
# the literal reaction sweep (cell by cell, as in engine/literal/), and the
# start-up time of a small file (load without running).
# Usage: [REPS=n] bench/run_benchmarks.sh [BUILD_DIR] [PARAMS_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
PARAMS_DIR=${2:-examples}
REPS=${REPS:-3}
RUNNER="$BUILD_DIR/bench/qv-headless"
[ -x "$RUNNER" ] || { echo "build first: $RUNNER not found" >&2; exit 1; }

# best and median of the numbers on stdin
best_and_median() {
  local sorted
  sorted=$(sort -g)
  printf "%s %s\n" "$(head -n1 <<<"$sorted")" "$(sed -n "$(( (REPS + 1) / 2 ))p" <<<"$sorted")"
}
median() { best_and_median | awk '{print $2}'; }

# The first processor this process may run on, to hold runs to one core.
first_processor=$(taskset -pc $$ | sed 's/.*: *//; s/[-,].*//')

# bench FILE LABEL ARGS...: one line of figures; PIN=1 holds the runs to one core
bench() {
  local file=$1 label=$2 times=() walls=() cpus=() peak=0 out rss pin=()
  shift 2
  [ "${PIN:-0}" = 1 ] && pin=(taskset -c "$first_processor")
  for _ in $(seq "$REPS"); do
    out=$( { /usr/bin/time -f "peak_rss_kb: %M
wall_seconds: %e
cpu_seconds: %U %S" "${pin[@]}" "$RUNNER" "$PARAMS_DIR/$file.xml" "$@"; } 2>&1 )
    times+=("$(awk '/^ns_per_cell_step:/ {print $2}' <<<"$out")")
    walls+=("$(awk '/^wall_seconds:/ {print $2}' <<<"$out")")
    cpus+=("$(awk '/^cpu_seconds:/ {printf "%.2f", $2 + $3}' <<<"$out")")
    rss=$(awk '/^peak_rss_kb:/ {print $2}' <<<"$out")
    peak=$((rss > peak ? rss : peak))
  done
  read -r best median_ns < <(printf "%s\n" "${times[@]}" | best_and_median)
  printf "%-7s %-20s %10s %10s %8s %8s %8d\n" "$file" "$label" "$best" "$median_ns" \
    "$(printf "%s\n" "${walls[@]}" | median)" "$(printf "%s\n" "${cpus[@]}" | median)" \
    "$((peak / 1024))"
}

printf "%-7s %-20s %10s %10s %8s %8s %8s\n" file threads "best ns" "median ns" "wall s" "cpu s" \
  "peak MB"
for file in tiny medium bench; do
  bench "$file" "1 thread" --threads 1
  bench "$file" "default threads"  # the processors this process may use that others leave free
done
PIN=1 bench medium "1 thread, 1 core" --threads 1
PIN=1 bench medium "default, 1 core"
bench heavy "1 thread" --threads 1
bench heavy "literal reactions" --threads 1 --literal-reactions

startup=()
for _ in $(seq "$REPS"); do
  start=$(date +%s%N)
  "$RUNNER" "$PARAMS_DIR/tiny.xml" --no-run >/dev/null
  startup+=("$(( ($(date +%s%N) - start) / 1000000 ))")
done
read -r best median_ms < <(printf "%s\n" "${startup[@]}" | best_and_median)
printf "start-up (tiny.xml --no-run): best %s ms, median %s ms\n" "$best" "$median_ms"

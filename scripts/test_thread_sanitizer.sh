#!/usr/bin/env bash
# Builds the engine tests, the application tests and qv-headless with
# ThreadSanitizer in a build folder of their own, then runs the engine tests,
# the run-command and document tests (under Xvfb) and a multi-threaded
# qv-headless run. Any data race reported fails the job: the toolkit's system
# libraries are muted in scripts/tsan.supp, each entry with its reason. A
# canary with a deliberate race first proves that those suppressions leave a
# race between a worker thread and a main-loop callback reported.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${TSAN_BUILD_DIR:-build-tsan}
JOBS=$(nproc)
SANITIZE="-fsanitize=thread"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS="$SANITIZE -g1" -DCMAKE_CXX_FLAGS="$SANITIZE -g1" \
  -DCMAKE_EXE_LINKER_FLAGS="$SANITIZE" -DCMAKE_SHARED_LINKER_FLAGS="$SANITIZE" >/dev/null
cmake --build "$BUILD_DIR" -j"$JOBS" --target qv_engine_tests app_tests qv-headless

# A report makes the program exit with 66 even when its tests pass.
export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp second_deadlock_stack=1 exitcode=66"
HEADLESS_LOG="$BUILD_DIR/tsan-headless.log"
CANARY="$BUILD_DIR/tsan-canary"
CANARY_LOG="$BUILD_DIR/tsan-canary.log"

# The canary's worker writes an int that a GLib timeout reads, unordered: the
# sanitizer must report it (exit code 66) under the project's suppressions.
${CC:-cc} $SANITIZE -g1 -O3 tests/tsan_canary/race_in_main_loop_callback.c \
  $(pkg-config --cflags --libs glib-2.0) -pthread -o "$CANARY"
canary_status=0
"$CANARY" >"$CANARY_LOG" 2>&1 || canary_status=$?
if [ "$canary_status" != 66 ] || ! grep -q "WARNING: ThreadSanitizer: data race" "$CANARY_LOG" \
   || ! grep -q "read_in_main_loop_callback" "$CANARY_LOG"; then
  echo "ThreadSanitizer did not report the canary's race (exit status $canary_status): under"
  echo "scripts/tsan.supp the job cannot see a worker's write read in a GLib main-loop callback."
  cat "$CANARY_LOG"
  exit 1
fi
echo "canary: a worker's write read in a GLib main-loop callback is reported"

# The headless run goes beside the engine tests; ctest run inside a test
# folder of the build runs that folder's tests only, one process each.
"$BUILD_DIR/bench/qv-headless" examples/medium.xml --threads 4 >"$HEADLESS_LOG" 2>&1 &
headless=$!
engine_ok=1
(cd "$BUILD_DIR/tests/engine" && ctest --output-on-failure -j"$JOBS") || engine_ok=0
if ! wait "$headless"; then
  echo "qv-headless failed under ThreadSanitizer:"
  cat "$HEADLESS_LOG"
  exit 1
fi
[ "$engine_ok" = 1 ]
# On a machine with fewer usable processors qv-headless lowers --threads and
# says so; what ran is the count it reports.
ran_threads=$(sed -n 's/^threads: //p' "$HEADLESS_LOG")
if [ -z "$ran_threads" ]; then
  echo "qv-headless did not report how many threads it ran:"
  cat "$HEADLESS_LOG"
  exit 1
fi
sed -n 's/^qv-headless: \(--threads .* lowered to .*\)/\1/p' "$HEADLESS_LOG"
echo "qv-headless examples/medium.xml ran with $ran_threads thread(s): no data race reported"

# The window tests need a display; they start the simulation thread and the
# engine's pool from the run command.
cd "$BUILD_DIR/tests/app"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --output-on-failure -j"$JOBS" -R '^(RunCommandTest|DocumentTest)\.'

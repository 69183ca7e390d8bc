#!/usr/bin/env bash
# Builds the engine and parameter-file tests and qv-headless with
# AddressSanitizer and UndefinedBehaviorSanitizer in a build folder of their
# own (no GUI), runs them, and runs qv-headless on a sample file. The standard
# library's own checks are on too: an index past a vector's end, which ASan
# misses while it stays within the vector's capacity, stops the test.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${SANITIZER_BUILD_DIR:-build-sanitizers}
SANITIZE="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_GUI=OFF \
  -DCMAKE_C_FLAGS="$SANITIZE -g1" -DCMAKE_CXX_FLAGS="$SANITIZE -g1" \
  -DCMAKE_EXE_LINKER_FLAGS="$SANITIZE" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$BUILD_DIR" && ctest --output-on-failure -j"$(nproc)")
"$BUILD_DIR/bench/qv-headless" examples/tiny.xml --dump "$BUILD_DIR/tiny.dump" >/dev/null

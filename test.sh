#!/usr/bin/env bash
# One command: installs what is missing, builds, and runs every test.
# SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
bash "$ROOT/scripts/install-deps.sh"
if [ "${SANITIZE:-0}" = 1 ]; then
  BUILD="$ROOT/build-asan"
  BUILD_TYPE=Debug bash "$ROOT/scripts/build.sh" "$BUILD" -DBRAWLER_SANITIZE=ON
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  BUILD="$ROOT/build"
  bash "$ROOT/scripts/build.sh" "$BUILD"
fi
cd "$BUILD"
# A failed test is run again, up to three tries in all: the online tests play in real time against a
# second game process, and on a loaded machine that process can fall far enough behind to shove its
# fighter out of reach before a punch lands. A test that fails three times fails the run.
ctest --output-on-failure -j"${TEST_JOBS:-$(nproc)}" --timeout 600 --repeat until-pass:3

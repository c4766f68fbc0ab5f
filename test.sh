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
source "$ROOT/scripts/jobs.sh"
cd "$BUILD"
# Each test runs once: a test that fails now and then is a fault to find, not to retry.
ctest --output-on-failure -j"$JOBS_TEST" --timeout 600

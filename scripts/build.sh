#!/usr/bin/env bash
# Configures and builds the project. Usage: scripts/build.sh [BUILD_DIR] [extra cmake args...]
# A new build directory uses Ninja, with as many compiles and links at once as the machine's cores and memory
# allow (scripts/jobs.sh); a directory configured before keeps its generator.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${1:-$ROOT/build}"; shift || true
source "$ROOT/scripts/jobs.sh"
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1 CCACHE_COMPRESS=1
GENERATOR=()
if [ ! -f "$BUILD/CMakeCache.txt" ] && command -v ninja >/dev/null; then GENERATOR=(-G Ninja); fi
cmake -S "$ROOT" -B "$BUILD" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
  -DCMAKE_JOB_POOLS="compile=$JOBS_COMPILE;link=$JOBS_LINK" -DCMAKE_JOB_POOL_COMPILE=compile \
  -DCMAKE_JOB_POOL_LINK=link "$@" >/dev/null
if grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$BUILD/CMakeCache.txt"; then
  cmake --build "$BUILD" -j"$JOBS_COMPILE"
else
  # Make knows no pools: every job may be a link.
  cmake --build "$BUILD" -j"$(( JOBS_LINK * 2 < JOBS_COMPILE ? JOBS_LINK * 2 : JOBS_COMPILE ))"
fi

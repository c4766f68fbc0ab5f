#!/usr/bin/env bash
# Builds the room service's message-decoder fuzzer with clang (libFuzzer, ASan, UBSan) and runs it.
# Usage: scripts/fuzz-net.sh [SECONDS (default 60)] [BUILD_DIR (default build-fuzz)]
# Exits non-zero when the fuzzer finds a crash; the input that caused it is left in BUILD_DIR.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SECONDS_TO_RUN="${1:-60}"
BUILD="${2:-$ROOT/build-fuzz}"
source "$ROOT/scripts/jobs.sh"
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
cmake -S "$ROOT/platform/net/fuzz" -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$JOBS_COMPILE" >/dev/null
mkdir -p "$BUILD/corpus"
"$BUILD/net_fuzz_seeds" "$BUILD/corpus"
"$BUILD/net_message_fuzzer" -max_total_time="$SECONDS_TO_RUN" -max_len=20000 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$BUILD/" "$BUILD/corpus"

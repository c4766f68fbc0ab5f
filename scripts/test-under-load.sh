#!/usr/bin/env bash
# Runs the whole suite N times beside a CPU burner on each of the given CPUs, with the tests pinned to
# the same CPUs, so that every test shares its core with a busy loop. No test is retried: each run's
# failures are kept for reading.
#
# Usage: scripts/test-under-load.sh CPUS RUNS [BUILD_DIR]
#   CPUS       a taskset CPU list, e.g. 10-14 or 0,2,4
#   RUNS       how many whole-suite runs
#   BUILD_DIR  a built tree (default: build/)
# Environment: LOAD_LOGS (where the logs go; default BUILD_DIR/load-runs), TEST_TIMEOUT (default 900 s),
#   NO_BURNERS=1 (the same pinned runs without burners, to compare).
# Each run writes run-K.log (ctest's output: the failures' own output and the summary); a run with failures
# also keeps run-K.failed (the failed tests' names). summary.txt holds one line a run and the totals.
# Exit status: 0 when every run passed.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -lt 2 ]; then
  sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
CPUS="$1"
RUNS="$2"
BUILD="$(cd "${3:-$ROOT/build}" && pwd)"
LOGS="${LOAD_LOGS:-$BUILD/load-runs}"
TIMEOUT="${TEST_TIMEOUT:-900}"
case "$RUNS" in '' | *[!0-9]*) echo "RUNS must be a number: $RUNS" >&2; exit 2 ;; esac
[ -f "$BUILD/CTestTestfile.cmake" ] || { echo "not a built tree: $BUILD" >&2; exit 2; }

# The CPU list, expanded (10-12,14 -> 10 11 12 14).
cpu_ids=()
IFS=',' read -r -a parts <<<"$CPUS"
for part in "${parts[@]}"; do
  case "$part" in
    *-*) for ((c = ${part%-*}; c <= ${part#*-}; c++)); do cpu_ids+=("$c"); done ;;
    *[!0-9]* | '') echo "bad CPU list: $CPUS" >&2; exit 2 ;;
    *) cpu_ids+=("$part") ;;
  esac
done
JOBS=${#cpu_ids[@]}

burners=()
stop_burners() {
  local pid
  for pid in "${burners[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${burners[@]}"; do wait "$pid" 2>/dev/null || true; done
  burners=()
}
trap stop_burners EXIT
trap 'exit 130' INT TERM

mkdir -p "$LOGS"
commit="$(git -C "$BUILD" rev-parse --short HEAD 2>/dev/null || git -C "$ROOT" rev-parse --short HEAD 2>/dev/null || echo unknown)"
summary="$LOGS/summary.txt"
echo "$(date -u +%FT%TZ) commit $commit, CPUs $CPUS (${JOBS} jobs), burners: $([ "${NO_BURNERS:-0}" = 1 ] && echo no || echo yes), $RUNS runs" >>"$summary"

if [ "${NO_BURNERS:-0}" != 1 ]; then
  for c in "${cpu_ids[@]}"; do
    taskset -c "$c" sh -c 'while :; do :; done' &
    burners+=("$!")
  done
fi

failed_runs=0
failed_tests=0
cd "$BUILD"
for ((k = 1; k <= RUNS; k++)); do
  log="$LOGS/run-$k.log"
  start=$(date +%s)
  status=0
  taskset -c "$CPUS" ctest -j"$JOBS" --timeout "$TIMEOUT" --output-on-failure >"$log" 2>&1 || status=$?
  took=$(($(date +%s) - start))
  if [ "$status" = 0 ]; then
    line="run $k: passed in ${took} s"
    rm -f "$LOGS/run-$k.failed"
  else
    # ctest lists the failed tests as "  NNN - Name (Failed|Timeout|...)" after its summary.
    sed -n '/^The following tests FAILED:/,$p' "$log" | sed -n 's/^[[:space:]]*[0-9]* - //p' >"$LOGS/run-$k.failed"
    n=$(wc -l <"$LOGS/run-$k.failed")
    failed_runs=$((failed_runs + 1))
    failed_tests=$((failed_tests + n))
    line="run $k: $n failed in ${took} s (status $status): $(tr '\n' ';' <"$LOGS/run-$k.failed")"
  fi
  echo "$line" | tee -a "$summary"
done
stop_burners
echo "$(date -u +%FT%TZ) total: $RUNS runs, $failed_runs with failures, $failed_tests failed tests" | tee -a "$summary"
[ "$failed_runs" = 0 ]

#!/usr/bin/env bash
# How many compile, link and test jobs this machine can run at once, from its cores and its free memory.
# Sourced by build.sh, test.sh and fuzz-net.sh; sets JOBS_CPUS, JOBS_COMPILE, JOBS_LINK and JOBS_TEST.
# A container may show the host's cores and memory: a cgroup limit (v2 or v1) is honoured where one is set.
# Per job: a compile takes up to about 1 GB, a link of a test program with debug information or the sanitizers
# up to about 3 GB, a test process under the sanitizers up to about 1 GB. Too many at once and the kernel kills
# the linker, which fails the build. So: a job per 1.5 GB free, of which a link per 4 GB, and a test per 1 GB.

jobs_read_number() { # prints the file's first word if it is a positive number
  local v
  [ -r "$1" ] && read -r v _ < "$1" 2>/dev/null && [[ "$v" =~ ^[0-9]+$ ]] && [ "$v" -gt 0 ] && echo "$v"
}

jobs_detect() {
  local cpus mem_kb quota period limit
  cpus="$(nproc 2>/dev/null || echo 1)"
  if read -r quota period 2>/dev/null < /sys/fs/cgroup/cpu.max && [[ "$quota" =~ ^[0-9]+$ ]] && [ "${period:-0}" -gt 0 ]; then
    [ $(( (quota + period - 1) / period )) -lt "$cpus" ] && cpus=$(( (quota + period - 1) / period ))
  elif quota="$(jobs_read_number /sys/fs/cgroup/cpu/cpu.cfs_quota_us)" \
       && period="$(jobs_read_number /sys/fs/cgroup/cpu/cpu.cfs_period_us)"; then
    [ $(( (quota + period - 1) / period )) -lt "$cpus" ] && cpus=$(( (quota + period - 1) / period ))
  fi
  mem_kb="$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null)"
  mem_kb="${mem_kb:-4194304}"
  for f in /sys/fs/cgroup/memory.max /sys/fs/cgroup/memory/memory.limit_in_bytes; do
    if limit="$(jobs_read_number "$f")" && [ $((limit / 1024)) -lt "$mem_kb" ]; then mem_kb=$((limit / 1024)); fi
  done
  local mem_gb=$((mem_kb / 1048576))
  [ "$cpus" -lt 1 ] && cpus=1
  JOBS_CPUS="$cpus"
  JOBS_COMPILE=$(( mem_gb * 2 / 3 < cpus ? mem_gb * 2 / 3 : cpus ))
  JOBS_LINK=$(( mem_gb / 4 ))
  JOBS_TEST=$(( mem_gb < cpus ? mem_gb : cpus ))
  [ "$JOBS_COMPILE" -lt 1 ] && JOBS_COMPILE=1
  [ "$JOBS_LINK" -lt 1 ] && JOBS_LINK=1
  [ "$JOBS_LINK" -gt "$JOBS_COMPILE" ] && JOBS_LINK="$JOBS_COMPILE"
  [ "$JOBS_TEST" -lt 1 ] && JOBS_TEST=1
  # BUILD_JOBS and TEST_JOBS, when set, cap these further.
  if [ -n "${BUILD_JOBS:-}" ]; then
    [ "$BUILD_JOBS" -lt "$JOBS_COMPILE" ] && JOBS_COMPILE="$BUILD_JOBS"
    [ "$BUILD_JOBS" -lt "$JOBS_LINK" ] && JOBS_LINK="$BUILD_JOBS"
  fi
  if [ -n "${TEST_JOBS:-}" ] && [ "$TEST_JOBS" -lt "$JOBS_TEST" ]; then JOBS_TEST="$TEST_JOBS"; fi
  return 0
}

jobs_detect

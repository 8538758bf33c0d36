#!/bin/sh
# Builds the benchmarks (release, no tests) and runs them on one core, five times each, printing
# the medians. The figures of the README's speed table come from here.
#
#   scripts/bench.sh [PROGRAM... ] [-- FILTER]   (default: every program in bench/)
#   scripts/bench.sh activity_bench -- 'Touch.*activity:1$'
#
# BENCH_CPU picks the core to run on (default 0), BENCH_JOBS the compile jobs (default: every core).
set -eu
cd "$(dirname "$0")/.."
build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DDAYLOOP_TESTS=OFF -DDAYLOOP_JVM=OFF \
  -DDAYLOOP_DESKTOP=OFF >/dev/null
cmake --build "$build" -j"${BENCH_JOBS:-$(nproc 2>/dev/null || echo 2)}" >/dev/null

programs=""
filter="."
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then
    filter=${2:-.}
    break
  fi
  programs="$programs $1"
  shift
done
[ -n "$programs" ] || programs=$(cd "$build/bench" && ls -- *_bench)

pin=""
command -v taskset >/dev/null 2>&1 && pin="taskset -c ${BENCH_CPU:-0}"
for program in $programs; do
  # shellcheck disable=SC2086
  $pin "$build/bench/$program" --benchmark_filter="$filter" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '^Benchmark|_median'
done

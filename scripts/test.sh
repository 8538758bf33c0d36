#!/bin/sh
# Installs what is missing, builds everything with warnings as errors and runs every test: the
# release build (engine, game, runners, desktop and JVM hosts), the arm64 cross build under qemu
# (its tests, and the runner's scenarios compared with this machine's runner), the browser build
# in headless chromium (its traces compared with this machine's runner), an
# address/undefined-behaviour sanitizer build, the host inbox under the thread sanitizer, and a
# clang build that runs the engine tests under clang's sanitizers and a bounded fuzzing run of
# every input the game reads.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
# Every tree here keeps only line tables for debug information (DAYLOOP_LINE_TABLES): enough for
# a failing test's backtrace or a sanitizer's report, at half the compiling.

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDAYLOOP_WERROR=ON -DDAYLOOP_LINE_TABLES=ON
cmake --build build/release -j"$jobs"
ctest --test-dir build/release --output-on-failure -j"$jobs"

# The phone's processor: skipped (saying why) only where this machine cannot build or run it.
arm64=0
scripts/test-arm64.sh "$(pwd)/build/release/hosts/headless/dayloop-headless" || arm64=$?
if [ "$arm64" -eq 77 ]; then
  echo "NOTE: the arm64 tests did not run on this machine (see the reason above)"
elif [ "$arm64" -ne 0 ]; then
  exit "$arm64"
fi

# The browser: skipped (saying why) only where emscripten, chromium or playwright-core cannot be had.
web=0
scripts/web.sh test "$(pwd)/build/release/hosts/headless/dayloop-headless" || web=$?
if [ "$web" -eq 77 ]; then
  echo "NOTE: the browser tests did not run on this machine (see the reason above)"
elif [ "$web" -ne 0 ]; then
  exit "$web"
fi

# The JVM cannot load a sanitized library without preloading the runtime; the release run covers it.
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DDAYLOOP_WERROR=ON -DDAYLOOP_LINE_TABLES=ON -DDAYLOOP_SANITIZE=ON \
  -DDAYLOOP_JVM=OFF -DDAYLOOP_BENCH=OFF
cmake --build build/sanitize -j"$jobs"
ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

# Host messages come in from other threads: that path again under the thread sanitizer.
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDAYLOOP_WERROR=ON -DDAYLOOP_LINE_TABLES=ON -DDAYLOOP_TSAN=ON \
  -DDAYLOOP_JVM=OFF -DDAYLOOP_DESKTOP=OFF -DDAYLOOP_BENCH=OFF
cmake --build build/tsan -j"$jobs" --target host_inbox_tests
build/tsan/tests/game/bridge/host_inbox_tests

# The clang build: the engine tests under clang's address and undefined-behaviour sanitizers (with
# the checks GCC lacks), then a bounded libFuzzer run of every input the game reads: host
# messages, node files, particle files, pictures, the settings file, sound files' lengths and
# runner scripts, and drawing.
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DDAYLOOP_FUZZ=ON -DDAYLOOP_WERROR=ON -DDAYLOOP_LINE_TABLES=ON \
  -DDAYLOOP_JVM=OFF -DDAYLOOP_DESKTOP=OFF -DDAYLOOP_BENCH=OFF
cmake --build build/fuzz -j"$jobs" --target engine_tests fuzzers
build/fuzz/tests/engine_tests --gtest_brief=1
ctest --test-dir build/fuzz -L '^fuzz$' --output-on-failure -j"$jobs"
echo "all tests passed"

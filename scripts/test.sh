#!/bin/sh
# Installs what is missing, builds everything with warnings as errors and runs every test: the
# release build (engine, game, runners, desktop and JVM hosts), an address/undefined-behaviour
# sanitizer build and a bounded fuzzing run of the host message entry.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDAYLOOP_WERROR=ON
cmake --build build/release -j"$jobs"
ctest --test-dir build/release --output-on-failure -j"$jobs"

# The JVM cannot load a sanitized library without preloading the runtime; the release run covers it.
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DDAYLOOP_WERROR=ON -DDAYLOOP_SANITIZE=ON \
  -DDAYLOOP_JVM=OFF -DDAYLOOP_BENCH=OFF
cmake --build build/sanitize -j"$jobs"
ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

# Host messages come in from other threads: that path again under the thread sanitizer.
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDAYLOOP_WERROR=ON -DDAYLOOP_TSAN=ON \
  -DDAYLOOP_JVM=OFF -DDAYLOOP_DESKTOP=OFF -DDAYLOOP_BENCH=OFF
cmake --build build/tsan -j"$jobs" --target host_inbox_tests
build/tsan/tests/bridge/host_inbox_tests

# A bounded libFuzzer run over the host message entry (clang only builds the fuzz target).
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DDAYLOOP_FUZZ=ON -DDAYLOOP_WERROR=ON \
  -DDAYLOOP_JVM=OFF -DDAYLOOP_DESKTOP=OFF -DDAYLOOP_BENCH=OFF
cmake --build build/fuzz -j"$jobs" --target host_message_fuzz
ctest --test-dir build/fuzz -R '^host_message_fuzz$' --output-on-failure
echo "all tests passed"

#!/bin/sh
# Installs what is missing, builds everything with warnings as errors and runs every test: the
# release build (engine, game, runner, JVM host) and an address/undefined-behaviour sanitizer build.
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
echo "all tests passed"

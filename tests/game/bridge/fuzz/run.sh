#!/bin/sh
# Fuzzes the host message entry for a while (default 60 s) in a clang build of its own.
#   tests/game/bridge/fuzz/run.sh [SECONDS] [BUILD_DIR]
# New inputs go to BUILD_DIR/fuzz-corpus; a crash leaves crash-* in the current folder, which
# `host_message_fuzz crash-...` replays with the full report.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../../.." && pwd)
seconds=${1:-60}
build=${2:-$root/build-fuzz}

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DDAYLOOP_FUZZ=ON -DDAYLOOP_JVM=OFF -DDAYLOOP_DESKTOP=OFF \
    -DDAYLOOP_BENCH=OFF
fi
cmake --build "$build" --target host_message_fuzz -j2
mkdir -p "$build/fuzz-corpus"
exec "$build/tests/game/bridge/host_message_fuzz" -max_total_time="$seconds" -max_len=4096 -close_fd_mask=2 \
  -dict="$here/host-message.dict" "$build/fuzz-corpus" "$here/corpus"

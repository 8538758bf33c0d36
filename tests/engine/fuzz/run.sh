#!/bin/sh
# Runs one of the file fuzzers for a while (default 60 s) in the clang fuzz build.
#   tests/engine/fuzz/run.sh NAME [SECONDS] [BUILD_DIR]
# NAME: node_file_fuzz, particle_file_fuzz, picture_fuzz, settings_file_fuzz, sound_length_fuzz,
# draw_fuzz or script_fuzz (host messages: tests/game/bridge/fuzz/run.sh).
# New inputs go to BUILD_DIR/.../NAME-corpus; a crash leaves crash-* in the current folder, which
# `NAME crash-...` replays with the full report. Keep what it finds as a fixture of a regular test.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
name=${1:?usage: run.sh NAME [SECONDS] [BUILD_DIR]}
seconds=${2:-60}
build=${3:-$root/build/fuzz}

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DDAYLOOP_FUZZ=ON -DDAYLOOP_JVM=OFF -DDAYLOOP_DESKTOP=OFF \
    -DDAYLOOP_BENCH=OFF
fi
cmake --build "$build" --target "$name" -j2
case "$name" in
  script_fuzz) dir="$build/tests/hosts/headless/fuzz"; src="$root/tests/hosts/headless/fuzz" ;;
  *) dir="$build/tests/engine/fuzz"; src="$here" ;;
esac
dict=$(ls "$src"/*.dict 2>/dev/null | grep -F "$(echo "$name" | sed 's/_fuzz$//; s/_/-/g')" || true)
exec "$dir/$name" -max_total_time="$seconds" -max_len=65536 -timeout=10 ${dict:+-dict="$dict"} \
  "$dir/$name-corpus" "$dir/$name-seeds"

#!/bin/sh
# Installs what is missing, builds only what playing needs (the game library, the headless runner
# and the desktop window: no tests, no benchmarks) and plays: in a desktop window where there is a
# display, otherwise headless, printing the trace of scripts/demo.txt and writing its screenshots.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh

# A tree of its own, optimised and without debug information: the quickest to build from nothing.
# (scripts/test.sh builds everything, with debug information, in build/release.)
build=build/play
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DDAYLOOP_TESTS=OFF -DDAYLOOP_BENCH=OFF -DDAYLOOP_JVM=OFF \
  >/dev/null
cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" --target dayloop dayloop-headless dayloop-desktop

desktop=$build/hosts/desktop/dayloop
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$desktop" ]; then
  exec "$desktop" --assets assets "$@"
fi

demo=scripts/demo.txt
shots=build/shots
mkdir -p "$shots"
status=0
"$build/hosts/headless/dayloop-headless" --assets assets --strict-assets --script "$demo" --trace - \
  --shots "$shots" "$@" || status=$?
echo
if [ "$status" -ne 0 ]; then
  echo "no display, so $demo was played headless; it stopped with status $status" >&2
  exit "$status"
fi
echo "No display, so $demo was played headless, the trace above: $(sed -n '1s/^# *//p' "$demo")"
echo "Its screenshots are in $(pwd)/$shots/: $(awk '$1 == "shot" { printf "%s.png ", $2 }' "$demo")"

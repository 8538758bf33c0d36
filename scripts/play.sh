#!/bin/sh
# Installs what is missing, builds the game and plays it: in a desktop window where there is a
# display, otherwise headless, printing the trace of the start-up and writing screenshots.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j"$(nproc 2>/dev/null || echo 2)"

desktop=build/release/hosts/desktop/dayloop
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$desktop" ]; then
  exec "$desktop" --assets assets "$@"
fi
mkdir -p build/shots
exec build/release/hosts/headless/dayloop-headless --assets assets --strict-assets \
  --script scripts/demo.txt --trace - --shots build/shots "$@"

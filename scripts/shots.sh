#!/bin/sh
# Makes the README's pictures of the game's screens with the headless runner: plays every
# scripts/shots/*.script from launch and writes their shots (640x960 PNG) into docs/shots/.
#
#   scripts/shots.sh [BUILD_DIR]     (default: build/release; the runner is built there if needed)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build/release"}
runner="$build/hosts/headless/dayloop-headless"

if [ ! -x "$runner" ]; then
  cmake -S "$root" -B "$build" >/dev/null
  cmake --build "$build" --target dayloop-headless -j2
fi

out="$root/docs/shots"
mkdir -p "$out"
# A fixed seed so that the pictures come out the same on every run.
# A script whose name ends in "-2x" takes its shots at twice the size, as a phone's screen shows them.
for script in "$root"/scripts/shots/*.script; do
  scale=1
  case $script in *-2x.script) scale=2 ;; esac
  "$runner" --assets "$root/assets" --seed 1 --strict-assets --script "$script" --shots "$out" --shot-scale "$scale"
done
ls "$out"

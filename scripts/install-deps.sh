#!/bin/sh
# Installs what building, playing and testing Day Loop need on Debian (idempotent: only missing
# packages are fetched). Other systems: install the same libraries with their package manager.
set -eu

packages="build-essential cmake pkg-config git
  libjansson-dev libsimdjson-dev libpng-dev libsdl2-dev libsdl2-mixer-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  default-jdk-headless xvfb xauth
  clang libclang-rt-dev"

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

echo "installing:$missing"
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
log=$(mktemp)
# shellcheck disable=SC2086
if ! { $sudo_cmd apt-get update -qq &&
       DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends $missing; } >"$log" 2>&1; then
  tail -n 30 "$log"
  echo "installing packages failed (full log: $log)" >&2
  exit 1
fi
rm -f "$log"

#!/bin/sh
# Installs what building, playing and testing Day Loop need on Debian (idempotent: only missing
# packages are fetched). Other systems: install the same libraries with their package manager.
#
# Besides the native build it installs the arm64 cross build and its runner: Debian's
# g++-aarch64-linux-gnu, the arm64 builds of Jansson, simdjson, libpng and GoogleTest through
# multiarch (the arm64 architecture is added to dpkg when missing), and qemu-user-static, which
# runs the arm64 tests here (scripts/test-arm64.sh) on Debian's arm64 C and C++ runtime
# (libstdc++6:arm64). libandroid-json-java is org.json, which the Java host class reads its
# messages with (Android has it built in). The OpenGL ES renderer is built against the headers of
# libegl-dev and libgles-dev and drawn headless by Mesa (libegl-mesa0, and llvmpipe in
# libgl1-mesa-dri) on its surfaceless platform. Set DAYLOOP_NO_ARM64=1 to leave the arm64 part out.
#
# The browser build and its tests (scripts/web.sh) take Debian's emscripten and chromium, large
# both, and playwright-core from the npm registry (the version and checksum in
# tests/hosts/web/browser/package-lock.json) to drive chromium; DAYLOOP_NO_WEB=1 leaves them out.
# DAYLOOP_BENCH_PEERS=1 adds what the peer benchmark (scripts/bench-peers.sh) runs beside the
# engine: Godot 3's headless server build (godot3-server, some 30 MB; no test needs it).
set -eu
cd "$(dirname "$0")/.."

packages="build-essential cmake pkg-config git
  libjansson-dev libsimdjson-dev libpng-dev libsdl2-dev libsdl2-mixer-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  default-jdk-headless libandroid-json-java xvfb xauth
  clang libclang-rt-dev binutils"

arm64=""
if [ "${DAYLOOP_NO_ARM64:-0}" != 1 ] && [ "$(dpkg --print-architecture)" = amd64 ]; then
  # The runtime libraries (libjansson4:arm64, ...) come with the -dev packages.
  # libsimdjson-dev cannot stand beside its amd64 self (installing it would remove that): the
  # arm64 build takes the arm64 shared library and the (shared) header of the native package.
  arm64="g++-aarch64-linux-gnu qemu-user-static libstdc++6:arm64 libjansson-dev:arm64
    libsimdjson14:arm64 libpng-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64"
  packages="$packages $arm64"
fi

web=""
if [ "${DAYLOOP_NO_WEB:-0}" != 1 ]; then
  # curl, dpkg-dev, xz and bzip2 fetch and unpack the libraries' Debian sources. Node.js and npm
  # come from Debian where the machine has none of its own.
  web="emscripten chromium python3 curl dpkg-dev xz-utils bzip2"
  command -v node >/dev/null 2>&1 || web="$web nodejs"
  command -v npm >/dev/null 2>&1 || web="$web npm"
  packages="$packages $web"
fi
[ "${DAYLOOP_BENCH_PEERS:-0}" = 1 ] && packages="$packages godot3-server"

sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"

# playwright-core for the browser tests, as tests/hosts/web/browser/package-lock.json pins it (npm ci
# checks its checksum).
npm_modules() {
  [ -n "$web" ] || return 0
  wanted=$(sed -n 's/.*"playwright-core": "\(.*\)".*/\1/p' tests/hosts/web/browser/package.json)
  have=$(sed -n 's/^  "version": "\(.*\)",$/\1/p' tests/hosts/web/browser/node_modules/playwright-core/package.json 2>/dev/null || true)
  [ "$wanted" = "$have" ] && return 0
  echo "installing playwright-core $wanted for the browser tests (npm ci)"
  (cd tests/hosts/web/browser && npm ci --no-audit --no-fund --loglevel=error) ||
    echo "npm could not install playwright-core: the browser tests will be skipped" >&2
}

add_arch=""
if [ -n "$arm64" ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  add_arch=arm64
fi

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -z "$missing" ] && [ -z "$add_arch" ]; then
  npm_modules
  exit 0
fi

echo "installing:$missing${add_arch:+ (adding the $add_arch architecture)}"
log=$(mktemp)
# shellcheck disable=SC2086
if ! { { [ -z "$add_arch" ] || $sudo_cmd dpkg --add-architecture "$add_arch"; } &&
       $sudo_cmd apt-get update -qq &&
       DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends $missing; } >"$log" 2>&1; then
  tail -n 30 "$log"
  echo "installing packages failed (full log: $log)" >&2
  exit 1
fi
rm -f "$log"
npm_modules

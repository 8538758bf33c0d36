#!/bin/sh
# Cross-builds the library, the runner and the tests for arm64 Linux (no desktop window, no JVM)
# into build/arm64 and runs the whole test suite there under qemu-aarch64, on Debian's arm64
# libraries and C and C++ runtime. The runner's scenarios are part of it: every screenshot
# script, the demo, the start-up and a monkey's play must give byte-identical traces and frame
# digests on arm64 and on this machine's own runner.
#
#   scripts/test-arm64.sh [NATIVE_RUNNER]   (default: build/release's, built there if needed)
#
# Exit status 77 when this machine cannot run it (the reason is printed), else ctest's.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)

skip() {
  echo "arm64 run skipped: $*"
  exit 77
}
[ "$(uname -m)" = x86_64 ] || skip "it cross-builds from x86-64, and this machine is $(uname -m)"
command -v aarch64-linux-gnu-g++ >/dev/null || skip "no aarch64-linux-gnu-g++ (scripts/install-deps.sh installs it)"
qemu=$(command -v qemu-aarch64-static || command -v qemu-aarch64 || true)
[ -n "$qemu" ] || skip "no qemu-aarch64 (scripts/install-deps.sh installs qemu-user-static)"
for pc in jansson libpng; do
  [ -f "/usr/lib/aarch64-linux-gnu/pkgconfig/$pc.pc" ] ||
    skip "no arm64 $pc (scripts/install-deps.sh installs it through multiarch)"
done
ls /usr/lib/aarch64-linux-gnu/libsimdjson.so.* >/dev/null 2>&1 ||
  skip "no arm64 simdjson (scripts/install-deps.sh installs libsimdjson14:arm64)"
[ -d /usr/lib/aarch64-linux-gnu/cmake/GTest ] || skip "no arm64 GoogleTest (scripts/install-deps.sh installs it)"
[ -e /lib/ld-linux-aarch64.so.1 ] && [ -e /usr/lib/aarch64-linux-gnu/libstdc++.so.6 ] ||
  skip "no arm64 C and C++ runtime (scripts/install-deps.sh installs libstdc++6:arm64)"
# A program that cannot start under the emulator, or start a thread there (a kernel or sandbox
# that refuses it), is no test: the emulator runs the tests as in cmake/aarch64-linux-gnu.cmake.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf '#include <thread>\nint main() { int n = 0; std::thread([&n] { n = 1; }).join(); return 1 - n; }\n' \
  >"$probe/probe.cpp"
aarch64-linux-gnu-g++ -pthread "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null ||
  skip "the cross compiler cannot build a program"
timeout 60 "$qemu" -L / "$probe/probe" 2>/dev/null || skip "$qemu cannot run a threaded arm64 program here"

jobs=$(nproc 2>/dev/null || echo 2)
native=${1:-"$root/build/release/hosts/headless/dayloop-headless"}
if [ ! -x "$native" ]; then
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build/release --target dayloop-headless -j"$jobs"
fi

start=$(date +%s)
cmake -S . -B build/arm64 --toolchain "$root/cmake/aarch64-linux-gnu.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDAYLOOP_WERROR=ON -DDAYLOOP_LINE_TABLES=ON -DDAYLOOP_DESKTOP=OFF -DDAYLOOP_JVM=OFF -DDAYLOOP_BENCH=OFF \
  -DDAYLOOP_REFERENCE_RUNNER="$native"
cmake --build build/arm64 -j"$jobs"
# A test hung in the emulator fails after five minutes instead of taking the whole run with it.
ctest --test-dir build/arm64 --output-on-failure -j"$jobs" --timeout 300
echo "arm64 build and tests under $(basename "$qemu"): $(($(date +%s) - start)) s"

#!/bin/sh
# The game in a browser: builds the library and the web host with Debian's emscripten into
# build/web/ (index.html, dayloop.js and .wasm, the node files in dayloop.data, the pictures and
# sounds as files of their own, fetched when a screen first needs them, and a copy of scripts/).
#
#   scripts/web.sh [build]      build (the default)
#   scripts/web.sh serve [PORT] serve build/web/ on 127.0.0.1 (default port 8030)
#   scripts/web.sh bench        build, then measure the page (bench/web/page_bench.mjs)
#   scripts/web.sh test [RUNNER] build, then run the browser tests (tests/hosts/web/browser/) in
#                               headless chromium against the native runner RUNNER (default
#                               build/release/hosts/headless/dayloop-headless, built if missing).
#                               Exit status 77, with one line saying why, where they cannot run.
#
# The libraries the game links (Jansson, simdjson, libpng and zlib) are built for the browser from
# Debian's source packages, the versions Debian 12 ships natively, each file checked against its
# SHA-256 below before it is unpacked. Emscripten's own ports would download code at build time.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)

# Debian's emscripten runs its JavaScript tools with node and finds their modules here when node
# is not Debian's own.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

deps="$root/build/web-deps"
prefix="$deps/prefix"
out="$root/build/web"
mirror="${DAYLOOP_DEBIAN_MIRROR:-https://deb.debian.org}"
# Same optimisation and arithmetic for the libraries as for the game.
dep_cflags="-O2 -ffp-contract=off"

# Source package files: name, SHA-256, folder under the mirror.
sources() {
  cat <<'EOF'
jansson_2.14-2.dsc 6296ddd9c0a022bd1b70074aefb171cfcdf5694a04ffd32b35fd66097621af87 debian/pool/main/j/jansson
jansson_2.14.orig.tar.gz c739578bf6b764aa0752db9a2fdadcfe921c78f1228c7ec0bb47fa804c55d17b debian/pool/main/j/jansson
jansson_2.14-2.debian.tar.xz e89fe4fd8221f6934ddb50f2e7f8404311928d0e23e49a5599f3d3d14ee8cb88 debian/pool/main/j/jansson
simdjson_3.0.1-1.dsc 83aae46d3ab6729f8dffe0755e3e780f5052120bc9dadf012898b6c2fb9b574b debian/pool/main/s/simdjson
simdjson_3.0.1.orig.tar.gz 156b1bc5eb0561b2bd166b46d191fd3d95a3e709cc63761477d3b7aec2b6e9ed debian/pool/main/s/simdjson
simdjson_3.0.1-1.debian.tar.xz e80e602a3e37211e841017af3c4e2cfa0b2894ad2a259de97dfd047ce8e4b008 debian/pool/main/s/simdjson
zlib_1.2.13.dfsg-1+deb12u1.dsc 6c230384154d40549de3514d9eb4456def3dc65e9fe24ff07449f5fa72ac1907 debian-security/pool/updates/main/z/zlib
zlib_1.2.13.dfsg.orig.tar.bz2 71feb7947e3c00ef125f83b79a4e529bde31171e5babe48b391f06758d1ab0a1 debian-security/pool/updates/main/z/zlib
zlib_1.2.13.dfsg-1+deb12u1.debian.tar.xz 8d7b05728c8c4274e910c2d5a462f8aecf9e97c9445700b28c7e390ee4ccbe25 debian-security/pool/updates/main/z/zlib
libpng1.6_1.6.39-2+deb12u6.dsc efd9099f7f74c7bcd4f1540a97be3ce1cb9bc4ff97dfc2062ea66117b17ce686 debian-security/pool/updates/main/libp/libpng1.6
libpng1.6_1.6.39.orig.tar.gz a00e9d2f2f664186e4202db9299397f851aea71b36a35e74910b8820e380d441 debian-security/pool/updates/main/libp/libpng1.6
libpng1.6_1.6.39-2+deb12u6.debian.tar.xz bfb66eb5c000c6ce8dc4d6a146c2a81627143b8869f1e9ac9c1e5a286af3dc36 debian-security/pool/updates/main/libp/libpng1.6
EOF
}

need_tools() {
  for tool in emcc em++ emar emcmake; do
    command -v "$tool" >/dev/null 2>&1 || {
      echo "web.sh: $tool not found: scripts/install-deps.sh installs Debian's emscripten" >&2
      exit 1
    }
  done
}

fetch_sources() {
  mkdir -p "$deps/downloads"
  sources | while read -r file sum folder; do
    target="$deps/downloads/$file"
    if [ ! -f "$target" ] || ! echo "$sum  $target" | sha256sum -c --status; then
      curl -fsSL --retry 2 -o "$target.part" "$mirror/$folder/$file" || {
        echo "web.sh: cannot download $mirror/$folder/$file" >&2
        exit 1
      }
      mv "$target.part" "$target"
    fi
    if ! echo "$sum  $target" | sha256sum -c --status; then
      echo "web.sh: $file does not have the pinned SHA-256 ($sum); not used" >&2
      rm -f "$target"
      exit 1
    fi
  done
}

# Unpacks a source package (its Debian patches applied) into build/web-deps/src/NAME.
unpack() { # NAME DSC
  if [ ! -d "$deps/src/$1" ]; then
    mkdir -p "$deps/src"
    rm -rf "$deps/src/$1.part"
    # The files were checked against their pinned sums above.
    (cd "$deps/downloads" && dpkg-source --no-check -x "$2" "$deps/src/$1.part" >/dev/null)
    mv "$deps/src/$1.part" "$deps/src/$1"
  fi
}

# Compiles C or C++ files into a static library in the prefix.
archive() { # LIBRARY COMPILER FLAGS FILE...
  lib=$1 compiler=$2 flags=$3
  shift 3
  objects="$deps/obj/$lib"
  rm -rf "$objects" && mkdir -p "$objects"
  for source in "$@"; do
    # shellcheck disable=SC2086
    $compiler $dep_cflags $flags -c "$source" -o "$objects/$(basename "$source").o"
  done
  rm -f "$prefix/lib/$lib.a"
  emar rcs "$prefix/lib/$lib.a" "$objects"/*.o
}

pkg_file() { # NAME VERSION LIBS [CFLAGS]
  cat >"$prefix/lib/pkgconfig/$1.pc" <<EOF
prefix=$prefix
Name: $1
Description: $1 built for the browser
Version: $2
Cflags: -I\${prefix}/include ${4:-}
Libs: -L\${prefix}/lib $3
EOF
}

build_deps() {
  stamp="$prefix/built"
  # Built again when the pins or this script change.
  wanted=$(cat "$0" | sha256sum | cut -c1-16)
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
    return
  fi
  fetch_sources
  unpack zlib zlib_1.2.13.dfsg-1+deb12u1.dsc
  unpack libpng libpng1.6_1.6.39-2+deb12u6.dsc
  unpack jansson jansson_2.14-2.dsc
  unpack simdjson simdjson_3.0.1-1.dsc
  rm -rf "$prefix" && mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"

  z="$deps/src/zlib"
  archive libz emcc "" "$z"/adler32.c "$z"/compress.c "$z"/crc32.c "$z"/deflate.c "$z"/infback.c \
    "$z"/inffast.c "$z"/inflate.c "$z"/inftrees.c "$z"/trees.c "$z"/uncompr.c "$z"/zutil.c
  cp "$z/zlib.h" "$z/zconf.h" "$prefix/include/"
  pkg_file zlib 1.2.13 -lz

  p="$deps/src/libpng"
  cp "$p/scripts/pnglibconf.h.prebuilt" "$p/pnglibconf.h"
  archive libpng16 emcc "-I$prefix/include -DPNG_ARM_NEON_OPT=0" "$p"/png.c "$p"/pngerror.c \
    "$p"/pngget.c "$p"/pngmem.c "$p"/pngpread.c "$p"/pngread.c "$p"/pngrio.c "$p"/pngrtran.c \
    "$p"/pngrutil.c "$p"/pngset.c "$p"/pngtrans.c "$p"/pngwio.c "$p"/pngwrite.c "$p"/pngwtran.c \
    "$p"/pngwutil.c
  cp "$p/png.h" "$p/pngconf.h" "$p/pnglibconf.h" "$prefix/include/"
  pkg_file libpng 1.6.39 "-lpng16 -lz"

  j="$deps/src/jansson"
  sed -e 's/@json_inline@/inline/' -e 's/@json_have_long_long@/1/' -e 's/@json_have_localeconv@/1/' \
    -e 's/@json_have_atomic_builtins@/1/' -e 's/@json_have_sync_builtins@/1/' \
    "$j/src/jansson_config.h.in" >"$j/src/jansson_config.h"
  # What jansson's configure would find in emscripten's C library (the hash seed reads /dev/urandom,
  # which the browser's crypto.getRandomValues serves).
  for have in ENDIAN_H FCNTL_H SCHED_H UNISTD_H SYS_PARAM_H SYS_STAT_H SYS_TIME_H SYS_TYPES_H STDINT_H \
    CLOSE GETPID GETTIMEOFDAY OPEN READ SCHED_YIELD SYNC_BUILTINS ATOMIC_BUILTINS LOCALE_H SETLOCALE \
    INT32_T UINT32_T UINT16_T UINT8_T SSIZE_T; do
    echo "#define HAVE_$have 1"
  done >"$j/src/jansson_private_config.h"
  printf '#define USE_URANDOM 1\n#define INITIAL_HASHTABLE_ORDER 3\n' >>"$j/src/jansson_private_config.h"
  archive libjansson emcc "-I$j/src -DHAVE_CONFIG_H" \
    "$j"/src/dump.c "$j"/src/error.c "$j"/src/hashtable.c "$j"/src/hashtable_seed.c "$j"/src/load.c \
    "$j"/src/memory.c "$j"/src/pack_unpack.c "$j"/src/strbuffer.c "$j"/src/strconv.c "$j"/src/utf.c \
    "$j"/src/value.c "$j"/src/version.c
  cp "$j/src/jansson.h" "$j/src/jansson_config.h" "$prefix/include/"
  pkg_file jansson 2.14 -ljansson

  s="$deps/src/simdjson/singleheader"
  archive libsimdjson em++ "-std=c++17 -fexceptions -DSIMDJSON_NO_PORTABILITY_WARNING" "$s/simdjson.cpp"
  cp "$s/simdjson.h" "$prefix/include/"
  pkg_file simdjson 3.0.1 -lsimdjson "-DSIMDJSON_NO_PORTABILITY_WARNING"

  echo "$wanted" >"$stamp"
}

build() {
  need_tools
  build_deps
  tree="$root/build/web-cmake"
  # Only the libraries built here: none of the machine's own. Warnings are errors, as in the native
  # builds: this clang warns of things GCC does not.
  PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH="" emcmake cmake -S "$root" -B "$tree" -DCMAKE_BUILD_TYPE=Release \
    -DDAYLOOP_WERROR=ON -DDAYLOOP_TESTS=OFF -DDAYLOOP_BENCH=OFF -DDAYLOOP_DESKTOP=OFF -DDAYLOOP_JVM=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON \
    -DCMAKE_FIND_ROOT_PATH="$prefix" >/dev/null
  cmake --build "$tree" --target dayloop-web -j"$(nproc 2>/dev/null || echo 2)"

  rm -rf "$out.part" && mkdir -p "$out.part"
  cp "$tree/hosts/web/dayloop.js" "$tree/hosts/web/dayloop.wasm" "$root"/hosts/web/page/* "$out.part/"
  python3 "$root/hosts/web/pack_assets.py" "$root/assets" "$out.part"
  cp -R "$root/scripts" "$out.part/scripts"
  rm -rf "$out" && mv "$out.part" "$out"
  echo "web.sh: the page is in $out (scripts/web.sh serve)"
}

serve() {
  port=${1:-8030}
  case $port in *[!0-9]* | "") echo "web.sh: serve takes a port number" >&2; exit 2 ;; esac
  [ -f "$out/index.html" ] || build
  echo "web.sh: the game is at http://127.0.0.1:$port/ (a script: http://127.0.0.1:$port/?script=scripts/demo.txt&seed=1); Ctrl-C stops"
  exec python3 -m http.server --bind 127.0.0.1 --directory "$out" "$port"
}

skip() {
  echo "browser tests skipped: $1"
  exit 77
}

browser_tests() {
  [ "${DAYLOOP_NO_WEB:-0}" != 1 ] || skip "DAYLOOP_NO_WEB=1"
  command -v emcc >/dev/null 2>&1 || skip "no emscripten (emcc); scripts/install-deps.sh installs it"
  chromium=${DAYLOOP_CHROMIUM:-$(command -v chromium || true)}
  [ -n "$chromium" ] || skip "no chromium; scripts/install-deps.sh installs it"
  [ -f tests/hosts/web/browser/node_modules/playwright-core/package.json ] ||
    skip "no playwright-core in tests/hosts/web/browser (npm could not install it)"
  runner=${1:-$root/build/release/hosts/headless/dayloop-headless}
  if [ ! -x "$runner" ]; then
    cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$root/build/release" --target dayloop-headless -j"$(nproc 2>/dev/null || echo 2)"
  fi
  build
  DAYLOOP_RUNNER="$runner" DAYLOOP_CHROMIUM="$chromium" DAYLOOP_WEB_ROOT="$out" \
    node --test --test-reporter=spec tests/hosts/web/browser/
}

case "${1:-build}" in
build) build ;;
serve)
  shift
  serve "$@"
  ;;
test)
  shift
  browser_tests "$@"
  ;;
bench)
  build
  DAYLOOP_CHROMIUM="${DAYLOOP_CHROMIUM:-$(command -v chromium)}" DAYLOOP_WEB_ROOT="$out" node bench/web/page_bench.mjs
  ;;
*)
  echo "usage: scripts/web.sh [build | serve [PORT] | test [RUNNER] | bench]" >&2
  exit 2
  ;;
esac

#!/bin/sh
# The plain sprite scene beside its peers, all on one core, in turn, in one sitting (the speed
# table's figures): the engine (bench/sprite_bench.cpp, built as scripts/bench.sh builds it), the
# same work as flat loops (the limit program's q64 kernel, built with the engine's own flags:
# -O3 -ffp-contract=off) and Godot 3 running the same scene headless.
#
#   scripts/bench-peers.sh [ROUNDS]     (default 3; each round runs all three at 1,000 and 4,000)
#
# LIMIT_SOURCE is the limit program (default ../shared/bench/limit.cpp beside the repository),
# GODOT_PEER the Godot project (default ../shared/peers/godot-sprites), copied before each run
# (Godot writes into it). Godot (godot3-server) comes from scripts/install-deps.sh with
# DAYLOOP_BENCH_PEERS=1, which this runs; where it cannot be had, its column says so. BENCH_CPU
# picks the core (default 0). Prints each round's figures (us a frame), then their medians and
# the ratios.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
limit_source=${LIMIT_SOURCE:-$root/../shared/bench/limit.cpp}
peer=${GODOT_PEER:-$root/../shared/peers/godot-sprites}
rounds=${1:-3}
cpu=${BENCH_CPU:-0}
build=build/bench

DAYLOOP_BENCH_PEERS=1 scripts/install-deps.sh || echo "godot3-server could not be installed"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DDAYLOOP_TESTS=OFF -DDAYLOOP_JVM=OFF \
  -DDAYLOOP_DESKTOP=OFF >/dev/null
cmake --build "$build" -j"${BENCH_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target sprite_bench >/dev/null
[ -f "$limit_source" ] || { echo "no limit program at $limit_source (set LIMIT_SOURCE)" >&2; exit 2; }
${CXX:-c++} -std=c++20 -O3 -DNDEBUG -ffp-contract=off "$limit_source" -o "$build/limit"

pin=""
command -v taskset >/dev/null 2>&1 && pin="taskset -c $cpu"
godot=""
command -v godot3-server >/dev/null 2>&1 && [ -d "$peer" ] && godot=godot3-server
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT

results=$(mktemp)
round=1
while [ "$round" -le "$rounds" ]; do
  # shellcheck disable=SC2086
  $pin "$build/bench/sprite_bench" --benchmark_filter='BM_SpriteSceneFrame/' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null |
    awk -v r="$round" '/_median/ { split($1, a, "/"); sub("_median", "", a[2]); print r, "engine", a[2], $2 }' >>"$results"
  for n in 1000 4000; do
    # shellcheck disable=SC2086
    $pin "$build/limit" q64 "$n" | awk -v r="$round" -v n="$n" '{ print r, "limit", n, $3 }' >>"$results"
    if [ -n "$godot" ]; then
      rm -rf "$copy/peer" && cp -r "$peer" "$copy/peer" && chmod -R u+w "$copy/peer"
      # shellcheck disable=SC2086
      NODES=$n FRAMES=900 $pin "$godot" --fixed-fps 30 --path "$copy/peer" 2>/dev/null |
        awk -v r="$round" -v n="$n" '/us per frame/ { print r, "godot", n, $(NF-3) }' >>"$results"
    fi
  done
  round=$((round + 1))
done

echo "round program sprites us-a-frame"
cat "$results"
awk '
  { v[$2 " " $3] = v[$2 " " $3] " " $4 }
  function median(list,   n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  END {
    for (n = 1000; n <= 4000; n += 3000) {
      e = median(v["engine " n]); l = median(v["limit " n])
      line = sprintf("%d sprites: engine %.1f us, limit %.1f us (engine/limit %.2f)", n, e, l, e / l)
      if (("godot " n) in v) { g = median(v["godot " n]); line = line sprintf(", Godot 3 %.0f us (Godot/engine %.1f)", g, g / e) }
      else line = line ", Godot 3 not run"
      print line
    }
  }' "$results"
rm -f "$results"

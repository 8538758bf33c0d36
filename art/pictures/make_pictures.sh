#!/usr/bin/env bash
# Renders every picture listed in pictures.txt from its SVG into assets/.
#   make_pictures.sh            remake all pictures
#   make_pictures.sh PATTERN    remake only the pictures whose asset path contains PATTERN
#   make_pictures.sh --check    remake all into a temp folder and compare with assets/ byte for byte
# Needs rsvg-convert (apt-get install -y librsvg2-bin). The made files are committed, so building
# and testing never need it. The width and height of an SVG are in design points (the screen is
# 640 by 960); its picture has twice as many pixels each way (the game's content scale is 2), so
# that a phone's screen, 1.7 to 2.3 times the design size, shows it sharp.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
list=$here/pictures.txt
assets=$root/assets

command -v rsvg-convert >/dev/null || { echo "missing rsvg-convert: apt-get install -y librsvg2-bin" >&2; exit 1; }

# Text is drawn with DejaVu Sans; pin the locale so nothing else can change the shaping.
export LC_ALL=C

# Calls "$1 SOURCE ASSET LINE" for every picture line; TAB-separated because asset names may hold spaces.
each_picture() {
  local fn=$1 n=0 src dst extra
  while IFS=$'\t' read -r src dst extra || [[ -n $src ]]; do
    n=$((n + 1))
    [[ -z $src || $src == \#* ]] && continue
    if [[ -z $dst || -n $extra || $src != *.svg || $dst != *.png ]]; then
      echo "pictures.txt:$n: want SOURCE.svg<TAB>ASSET.png" >&2; return 1
    fi
    [[ -f $here/$src ]] || { echo "pictures.txt:$n: no such source $src" >&2; return 1; }
    "$fn" "$src" "$dst" "$n"
  done <"$list"
}

out=$assets pattern=
render() {
  local src=$1 dst=$2
  [[ -n $pattern && $dst != *"$pattern"* ]] && return 0
  mkdir -p "$(dirname "$out/$dst")"
  rsvg-convert --format=png --zoom=2 --output="$out/$dst.tmp" "$here/$src" || { rm -f "$out/$dst.tmp"; return 1; }
  mv "$out/$dst.tmp" "$out/$dst"
}

# A bad line stops the run before anything is written.
each_picture true

failed=0
compare() {
  local dst=$2 n=$3
  if [[ ! -f $assets/$dst ]]; then echo "missing: assets/$dst (pictures.txt:$n)"; failed=1
  elif ! cmp -s "$out/$dst" "$assets/$dst"; then echo "differs: assets/$dst (pictures.txt:$n)"; failed=1
  fi
}

if [[ ${1:-} == --check ]]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
  each_picture render
  each_picture compare
  ((failed)) && { echo "pictures are not up to date: run art/pictures/make_pictures.sh" >&2; exit 1; }
  echo "all pictures up to date"
else
  pattern=${1:-}
  each_picture render
fi

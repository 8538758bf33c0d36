#!/usr/bin/env bash
# Renders every picture listed in pictures.txt from its SVG into assets/.
#   make_pictures.sh            remake all pictures
#   make_pictures.sh PATTERN    remake only the pictures whose asset path contains PATTERN
#   make_pictures.sh --check    remake all into a temp folder and compare with assets/ byte for byte
# Needs rsvg-convert (apt-get install -y librsvg2-bin). The made files are committed, so building
# and testing never need it. The width and height of an SVG are in design points (the screen is
# 640 by 960), whole numbers; each picture is made twice from it: at twice as many pixels each way
# as ASSET (for screens wider than 1.25 times the design's 640 points: a phone's, 1.7 to 2.3 times
# it, shows it sharp) and at the design size as 1x/ASSET (for smaller screens, in a quarter of the
# memory). The game's texture cache picks the set the screen needs.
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

# The picture sets: the folder under assets/ each is made in, and its pixels per design point.
SETS=(":2" "1x:1")

out=$assets pattern=
render_at() {
  local src=$1 file=$2 zoom=$3
  mkdir -p "$(dirname "$file")"
  rsvg-convert --format=png --zoom="$zoom" --output="$file.tmp" "$here/$src" || { rm -f "$file.tmp"; return 1; }
  mv "$file.tmp" "$file"
}
render() {
  local src=$1 dst=$2 set folder
  [[ -n $pattern && $dst != *"$pattern"* ]] && return 0
  for set in "${SETS[@]}"; do
    folder=${set%%:*}
    render_at "$src" "$out/${folder:+$folder/}$dst" "${set##*:}"
  done
}

# A bad line stops the run before anything is written.
each_picture true

failed=0
compare() {
  local dst=$2 n=$3 set file
  for set in "${SETS[@]}"; do
    file=${set%%:*}
    file=${file:+$file/}$dst
    if [[ ! -f $assets/$file ]]; then echo "missing: assets/$file (pictures.txt:$n)"; failed=1
    elif ! cmp -s "$out/$file" "$assets/$file"; then echo "differs: assets/$file (pictures.txt:$n)"; failed=1
    fi
  done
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

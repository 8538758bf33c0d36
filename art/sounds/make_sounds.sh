#!/usr/bin/env bash
# Makes every game sound from recipes.txt into assets/.
#   make_sounds.sh            remake all sounds
#   make_sounds.sh PATTERN    remake only the paths that contain PATTERN
#   make_sounds.sh --check    report duration and peak of every made file, fail on a problem
# Needs espeak-ng, sox (with libsox-fmt-mp3 for the checks) and lame. The made files are committed,
# so only someone changing a sound needs these tools. Same tools in, same bytes out.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
recipes=$here/recipes.txt
out=$root/assets

RATE=22050          # mono 22050 Hz is plenty for a phone speaker and keeps files small
MP3_KBPS=48         # effects and voices
MUSIC_KBPS=56       # the background tune gets a little more
PEAK_DB=-3          # headroom: a file peaks at about -3 dBFS unless its recipe line gives a level

# -R: fixed seed for noise and dither, so runs repeat byte for byte.
SOX=(sox -R -V2)
FLOAT=(-r "$RATE" -c 1 -e floating-point -b 32)
MUSIC_RATE=44100    # sox's pluck needs 44.1 kHz or more; the tune is resampled when finished
MFLOAT=(-r "$MUSIC_RATE" -c 1 -e floating-point -b 32)

for tool in espeak-ng sox lame; do
  command -v "$tool" >/dev/null || {
    echo "missing $tool: apt-get install -y espeak-ng sox libsox-fmt-mp3 lame" >&2; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
set -f  # recipe words go through word splitting; never glob them

trim() { local s=$1; s=${s#"${s%%[![:space:]]*}"}; s=${s%"${s##*[![:space:]]}"}; printf '%s' "$s"; }

# Splits "BODY => POST" into the globals body and post.
split_post() {
  body=$1 post=
  if [[ $body == *' => '* ]]; then post=$(trim "${body#* => }"); body=${body%% => *}; fi
  body=$(trim "$body")
}

# speech: VOICE PITCH SPEED|WORDS
make_speech() {
  local recipe=$1 dst=$2 voice pitch speed words
  split_post "$recipe"
  read -r voice pitch speed <<<"${body%%|*}"
  words=$(trim "${body#*|}")
  espeak-ng -v "$voice" -p "$pitch" -s "$speed" -w "$tmp/say.wav" "$words"
  local -a extra=()
  [[ -n $post ]] && read -r -a extra <<<"$post"
  # espeak leaves long silences at both ends; trim them so the word lands on its moment.
  "${SOX[@]}" "$tmp/say.wav" "${FLOAT[@]}" "$dst" \
    gain -6 highpass 90 \
    silence 1 0.005 0.2% reverse silence 1 0.005 0.2% reverse \
    pad 0.02 0.06 "${extra[@]}"
}

# sox works in fixed point inside a chain, so a filter right after a full-scale synth can clip.
# with_headroom puts "gain -12" after the synth effects (before the first other effect); the level
# comes back when the whole sound is normalised.
EFFECT_NAMES=" $(sox -h 2>&1 | sed -n 's/^EFFECTS: //p' | tr -d '*+#') "
with_headroom() {
  local -a in=("$@") res=()
  local t done=0
  for t in "${in[@]}"; do
    if ((!done)) && [[ $t != synth && $EFFECT_NAMES == *" $t "* ]]; then res+=(gain -12); done=1; fi
    res+=("$t")
  done
  ((done)) || res+=(gain -12)
  printf '%s\n' "${res[@]}"
}

# effect: LAYER ; LAYER ... ; each layer is a sox effect chain on empty input, all layers mixed.
make_effect() {
  local recipe=$1 dst=$2 layer i=0
  local -a layers=() args=()
  split_post "$recipe"
  IFS=';' read -r -a layers <<<"$body"
  for layer in "${layers[@]}"; do
    read -r -a args <<<"$layer"
    [[ ${#args[@]} -gt 0 ]] || continue
    mapfile -t args < <(with_headroom "${args[@]}")
    "${SOX[@]}" "${FLOAT[@]}" -n "${FLOAT[@]}" "$tmp/layer$i.wav" "${args[@]}"
    i=$((i + 1))
  done
  mix_layers "$i" "$dst" "$post"
}

# Mixes layer0..layerN-1 into dst and runs the post chain on the mix (format args may follow).
mix_layers() {
  local n=$1 dst=$2 post=$3 k
  local -a inputs=() extra=() fmt=("${@:4}")
  ((${#fmt[@]})) || fmt=("${FLOAT[@]}")
  for ((k = 0; k < n; k++)); do inputs+=("$tmp/layer$k.wav"); done
  [[ -n $post ]] && read -r -a extra <<<"$post"
  if ((n == 1)); then
    "${SOX[@]}" "${inputs[0]}" "${fmt[@]}" "$dst" "${extra[@]}"
  else
    "${SOX[@]}" -m "${inputs[@]}" "${fmt[@]}" "$dst" "${extra[@]}"
  fi
}

# One note of a music layer, exactly LEN samples long so layers never drift apart.
# Instruments: lead (plucked), bell (soft sine), bass (round triangle), chord (quiet sine pad),
# tick (short hi-hat). A note is NAME like C5 or F#4, "r" for a rest, "x" for a tick hit.
note_chain() {
  local inst=$1 note=$2 len=$3
  if [[ $note == r ]]; then echo "synth ${len}s sine 100 vol 0"; return; fi
  # gain -6 after each synth: headroom for the filters (see with_headroom)
  case $inst in
    lead)  echo "synth ${len}s pluck $note gain -6 fade h 0.003 0 0.02 vol 0.9" ;;
    bell)  echo "synth ${len}s sine $note gain -6 fade l 0.005 0 ${len}s vol 0.7" ;;
    bass)  echo "synth ${len}s triangle $note gain -6 lowpass 700 fade h 0.01 0 0.05 vol 0.8" ;;
    chord) echo "synth ${len}s sine $note gain -6 fade h 0.08 0 0.15 vol 0.22" ;;
    tick)  local hit=1400
           ((len > hit)) || hit=$len
           echo "synth ${hit}s whitenoise gain -6 highpass 6500 fade h 0 0 ${hit}s vol 0.25 pad 0 $((len - hit))s" ;;
    *) echo "unknown instrument $inst" >&2; return 1 ;;
  esac
}

# music: BPM ; INSTRUMENT: NOTE:BEATS NOTE:BEATS ... ; ...   (NOTE may join notes with + for a chord)
make_music() {
  local recipe=$1 dst=$2 bpm part inst notes tok name beats start end i=0 j c sub
  local -a parts=() toks=() pieces=() subs=() args=()
  split_post "$recipe"
  IFS=';' read -r -a parts <<<"$body"
  bpm=$(trim "${parts[0]}")
  for part in "${parts[@]:1}"; do
    inst=$(trim "${part%%:*}")
    notes=${part#*:}
    read -r -a toks <<<"$notes"
    pieces=()
    local cum=0
    j=0
    for tok in "${toks[@]}"; do
      name=${tok%%:*} beats=${tok#*:}
      # Sample positions from the running beat count, rounded once, so lengths add up exactly.
      read -r start end cum < <(awk -v c="$cum" -v b="$beats" -v bpm="$bpm" -v r="$MUSIC_RATE" \
        'BEGIN{s=int(c*60/bpm*r+0.5); e=int((c+b)*60/bpm*r+0.5); print s, e, c+b}')
      IFS='+' read -r -a subs <<<"$name"
      c=0
      for sub in "${subs[@]}"; do
        read -r -a args <<<"$(note_chain "$inst" "$sub" $((end - start)))"
        "${SOX[@]}" "${MFLOAT[@]}" -n "${MFLOAT[@]}" "$tmp/n${j}_$c.wav" "${args[@]}"
        c=$((c + 1))
      done
      if ((c > 1)); then
        local -a chord=()
        for ((k = 0; k < c; k++)); do chord+=("$tmp/n${j}_$k.wav"); done
        "${SOX[@]}" -m "${chord[@]}" "${MFLOAT[@]}" "$tmp/n$j.wav"
      else
        mv "$tmp/n${j}_0.wav" "$tmp/n$j.wav"
      fi
      pieces+=("$tmp/n$j.wav")
      j=$((j + 1))
    done
    "${SOX[@]}" "${pieces[@]}" "${MFLOAT[@]}" "$tmp/layer$i.wav"
    rm -f "${pieces[@]}"
    i=$((i + 1))
  done
  mix_layers "$i" "$dst" "$post" "${MFLOAT[@]}"
}

# Level, edges and encoding, shared by every kind.
finish() {
  local src=$1 dst=$2 kind=$3 level=${4:-$PEAK_DB} edge=0.004
  [[ $kind == music ]] && edge=0.002
  # Short edge fades stop clicks at start, end and loop point; then normalise with headroom.
  "${SOX[@]}" "$src" -r "$RATE" -c 1 -b 16 -e signed-integer "$tmp/final.wav" \
    rate -v "$RATE" fade h "$edge" 0 "$edge" gain -n "$level"
  mkdir -p "$(dirname "$dst")"
  case $dst in
    *.wav) cp "$tmp/final.wav" "$tmp/out" ;;
    *.mp3)
      local kbps=$MP3_KBPS
      [[ $kind == music ]] && kbps=$MUSIC_KBPS
      # CBR, mono, no replay-gain scan and no ID3 tags: nothing that varies between runs.
      lame --quiet --noreplaygain -m m --cbr -b "$kbps" -q 2 "$tmp/final.wav" "$tmp/out" ;;
    *) echo "unsupported output $dst" >&2; return 1 ;;
  esac
  mv "$tmp/out" "$dst"
}

check() {
  local path kind recipe level f dur peak bad=0 total=0 size
  while IFS=$'\t' read -r -u 3 path kind recipe level; do
    [[ -z $path || $path == \#* ]] && continue
    f=$out/$path
    if [[ ! -f $f ]]; then echo "MISSING  $path"; bad=1; continue; fi
    dur=$(soxi -D "$f")
    # Peak of either sign: stat reports the largest and the smallest sample separately.
    peak=$(sox "$f" -n stat 2>&1 | awk '/(Maximum|Minimum) amplitude/{v=$3<0?-$3:$3; if(v>m)m=v} END{print m}')
    size=$(stat -c %s "$f"); total=$((total + size))
    local note=
    awk -v p="$peak" 'BEGIN{exit !(p >= 0.99)}' && { note=" CLIPS"; bad=1; }
    awk -v d="$dur" 'BEGIN{exit !(d < 0.2 || d > 30)}' && { note="$note LENGTH"; bad=1; }
    printf '%-7s %6.2f s  peak %.3f (%5.1f dBFS) %7d B  %s%s\n' "$kind" "$dur" "$peak" \
      "$(awk -v p="$peak" 'BEGIN{print 20*log(p)/log(10)}')" "$size" "$path" "$note"
  done 3<"$recipes"
  echo "total $total bytes"
  return "$bad"
}

if [[ ${1:-} == --check ]]; then check; exit; fi
only=${1:-}

seen=$'\n'
count=0
while IFS=$'\t' read -r -u 3 path kind recipe level; do
  [[ -z $path || $path == \#* ]] && continue
  [[ -z $level || $level =~ ^-[0-9]+(\.[0-9]+)?$ ]] || { echo "bad level '$level' for $path" >&2; exit 1; }
  [[ -n $recipe ]] || { echo "no recipe for $path" >&2; exit 1; }
  [[ $seen == *$'\n'"$path"$'\n'* ]] && { echo "duplicate recipe for $path" >&2; exit 1; }
  seen+="$path"$'\n'
  [[ -z $only || $path == *"$only"* ]] || continue
  case $kind in
    speech) make_speech "$recipe" "$tmp/made.wav" ;;
    effect) make_effect "$recipe" "$tmp/made.wav" ;;
    music)  make_music "$recipe" "$tmp/made.wav" ;;
    *) echo "unknown kind '$kind' for $path" >&2; exit 1 ;;
  esac
  finish "$tmp/made.wav" "$out/$path" "$kind" "${level:-$PEAK_DB}"
  rm -f "$tmp"/layer*.wav "$tmp/made.wav"
  count=$((count + 1))
done 3<"$recipes"
echo "made $count sounds in $out"

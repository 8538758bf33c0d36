#!/usr/bin/env bash
# Makes every game sound from recipes.txt into assets/.
#   make_sounds.sh            remake all sounds
#   make_sounds.sh PATTERN    remake only the paths that contain PATTERN
#   make_sounds.sh --check    measure every made file (length, peak, loudness, the music's loop
#                             point) and fail on a missing file, a clip, a length or a level out
#                             of range, or a loop that does not close
# Needs festival with the festvox-us-slt-hts voice, hts_engine, sox, lame and mpg123 (the decoder
# the game's SDL_mixer uses: sounds are measured as the game hears them) to make; sox and mpg123
# to check. The made files are committed, so only
# someone changing a sound needs these tools. Same tools in, same bytes out.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
recipes=$here/recipes.txt
out=$root/assets

RATE=22050          # mono 22050 Hz is plenty for a phone speaker and keeps files small
MP3_KBPS=48         # effects and voices
MUSIC_KBPS=56       # the background tune gets a little more

# Loudness of each kind (LUFS, measured by loudness() below). Every sound is levelled to its
# kind's loudness, not to a peak, so short and long, sparse and steady sounds match. The voices
# lead, effects sit 2 dB under them and the music 9 under, so praise is heard over both.
LOUD_SPEECH=-16
LOUD_EFFECT=-18
MUSIC_UNDER=9       # the music this many dB under the speech
LOUD_MUSIC=$((LOUD_SPEECH - MUSIC_UNDER))
CEILING_DB=-1       # no sample above this; louder peaks are limited (they are short transients)
# What --check accepts: each speech and effect file within SPREAD_DB of its kind's median, the
# music MUSIC_MIN..MUSIC_MAX dB under the speech's median.
SPREAD_DB=4
MUSIC_MIN=8
MUSIC_MAX=10
# The voices, as --check measures them (praat's pitch, 5th to 95th percentile for the span): the
# girl's every line at GIRL_MIN_HZ or more and her lines' median GIRL_ABOVE_ST semitones or more
# over the narrator's; each praise word (speaking/, dressing/, expression/) moving over
# PRAISE_SPAN_ST semitones or more; at most MISHEARD_PERCENT of the lines taken by the recogniser,
# choosing among all the recipes' phrases, for another or for nothing (which few it misses moves
# with the set of phrases: a share, not a list).
GIRL_MIN_HZ=260
GIRL_ABOVE_ST=5
PRAISE_SPAN_ST=5
MISHEARD_PERCENT=5
SPHINX_MODEL=${SPHINX_MODEL:-/usr/share/pocketsphinx/model/en-us}

# -R: fixed seed for noise and dither, so runs repeat byte for byte.
SOX=(sox -R -V2)
FLOAT=(-r "$RATE" -c 1 -e floating-point -b 32)
MUSIC_RATE=44100    # sox's pluck needs 44.1 kHz or more; the tune is resampled when finished
MFLOAT=(-r "$MUSIC_RATE" -c 1 -e floating-point -b 32)

TOOLS_HINT="apt-get install -y festival festvox-us-slt-hts htsengine sox libsox-fmt-mp3 lame mpg123 praat pocketsphinx pocketsphinx-en-us"
if [[ ${1:-} == --check ]]; then needed=(sox soxi mpg123 praat pocketsphinx_continuous); else needed=(festival hts_engine sox lame mpg123 praat); fi
for tool in "${needed[@]}"; do
  command -v "$tool" >/dev/null || { echo "missing $tool: $TOOLS_HINT" >&2; exit 1; }
done

[[ ${1:-} != --check || -f $SPHINX_MODEL/en-us/mdef ]] ||
  { echo "no recogniser model at $SPHINX_MODEL (SPHINX_MODEL=DIR): $TOOLS_HINT" >&2; exit 1; }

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

# speech: VOICE SEMITONES RATE [NAME=VALUE ...]|WORDS
# festival reads the words (text, lexicon, phrasing: the full-context labels), then the voice's own
# HMM engine speaks them: hts_engine with -fm SEMITONES (the voice's pitch only, so it keeps its
# vocal tract and stays clear) and -r RATE (its pace; 1 is the voice's own). festival's built-in
# HTS module passes on the pace but no pitch, which is why the labels go to hts_engine. -g -12:
# the voice runs hot and clips on some words ("Hee hee hee!"); the level comes back in finish.
# Options (speech_option checks their names and values):
#   alpha=A    the engine's all-pass constant, which sets the vocal tract: the voice's own is 0.45;
#              under it the formants rise as a shorter (younger) tract's do
#   jf=W       the weight of the pitch's global variance in the engine: over 1 the pitch moves more
#   range=R    the pitch's excursions around its median times R, by praat's overlap-add (formants
#              and length kept): festival's ToBI accents and end tones do not move this voice's
#              pitch (its pitch trees were trained on read sentences), so the life of a praise
#              word is given here
#   speaker=S  narrator (the default) or girl: which voice --check measures the line as
make_speech() {
  local recipe=$1 dst=$2 voice semis rate words dir esc opt alpha="" jf=1 range=1
  local -a opts=()
  split_post "$recipe"
  read -r voice semis rate _ <<<"${body%%|*}"
  read -r -a opts <<<"$(speech_options "$body")"
  for opt in "${opts[@]}"; do
    case $opt in alpha=*) alpha=${opt#*=} ;; jf=*) jf=${opt#*=} ;; range=*) range=${opt#*=} ;; esac
  done
  words=$(trim "${body#*|}")
  find_voice "$voice"
  dir=$voice_dir
  esc=${words//\\/\\\\}
  esc=${esc//\"/\\\"}
  printf '(voice_%s)\n(set! utt1 (utt.synth (Utterance Text "%s")))\n(hts_dump_feats utt1 hts_feats_list "%s")\n' \
    "$voice" "$esc" "$tmp/say.lab" >"$tmp/say.scm"
  festival -b "$tmp/say.scm"
  local -a tract=()
  [[ -n $alpha ]] && tract=(-a "$alpha")
  hts_engine -m "$dir/hts/$voice.htsvoice" -fm "$semis" -r "$rate" "${tract[@]}" -jf "$jf" -g -12 \
    -ow "$tmp/say.wav" "$tmp/say.lab"
  if [[ $range != 1 ]]; then
    praat --run "$here/pitch_range.praat" "$tmp/say.wav" "$tmp/ranged.wav" "$range" >/dev/null
    mv "$tmp/ranged.wav" "$tmp/say.wav"
  fi
  local -a extra=()
  [[ -n $post ]] && read -r -a extra <<<"$post"
  # The voice leaves silences at both ends; trim them so the word lands on its moment. It is
  # soft above 3 kHz, where a phone's small speaker carries the consonants: 3 dB more there.
  "${SOX[@]}" "$tmp/say.wav" "${FLOAT[@]}" "$dst" \
    rate -v "$RATE" highpass 90 treble 3 3000 gain -n -6 \
    silence 1 0.005 0.2% reverse silence 1 0.005 0.2% reverse \
    pad 0.02 0.06 "${extra[@]}"
}

# The NAME=VALUE options of a speech recipe (between the rate and the "|").
speech_options() {
  local head=${1%%|*}
  local -a fields=()
  read -r -a fields <<<"$head"
  printf '%s ' "${fields[@]:3}"
}

# The speaker a speech recipe names (narrator unless speaker=girl).
speech_speaker() {
  local opt who=narrator
  for opt in $(speech_options "$1"); do [[ $opt == speaker=* ]] && who=${opt#*=}; done
  echo "$who"
}

# Says what is wrong with one option of a speech recipe, or nothing.
speech_option() {
  case $1 in
    alpha=0.[0-9]* | alpha=0.[0-9]) ;;
    jf=[0-9]* | range=[0-9]*) [[ ${1#*=} =~ ^[0-9]+(\.[0-9]+)?$ ]] || echo "bad value in $1" ;;
    speaker=narrator | speaker=girl) ;;
    *) echo "unknown option $1 (alpha=A jf=W range=R speaker=narrator|girl)" ;;
  esac
}

# Sets voice_dir to the folder of an installed festival voice (asked of festival, so any install
# prefix works); remembered per voice.
declare -A VOICE_DIRS=()
find_voice() {
  local voice=$1
  if [[ -z ${VOICE_DIRS[$voice]:-} ]]; then
    voice_dir=$(festival -b "(let ((v (assoc '$voice voice-locations))) (if v (print (cdr v))))" | tr -d '"')
    voice_dir=${voice_dir%/}
    [[ -f $voice_dir/hts/$voice.htsvoice ]] || {
      echo "no HTS voice $voice: apt-get install -y festvox-us-slt-hts (or the voice's package)" >&2; exit 1; }
    VOICE_DIRS[$voice]=$voice_dir
  fi
  voice_dir=${VOICE_DIRS[$voice]}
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

calc() { awk "BEGIN{printf \"%.2f\", $1}"; }
# Exits 0 when the awk condition holds.
holds() { awk "BEGIN{exit !($1)}"; }

# Loudness in LUFS, estimated the broadcast way (ITU-R BS.1770): a K-like weighting (38 Hz
# high-pass, +4 dB shelf above 1.5 kHz), the mean square of 400 ms blocks every 100 ms, blocks
# under -70 LUFS or 10 dB under the mean of the others left out. A sound shorter than one block
# is one block with silence after it, so a short tick counts as quieter than a held tone, as the
# ear hears it. One measure for speech, effects and music, so their levels compare.
loudness() {
  # 10 dB down first so the shelf cannot clip; added back below.
  sox "$1" -t dat - gain -10 highpass 38 treble 4 1500 | awk '
    /^; Sample Rate/ { seg = int($4 / 10 + 0.5); next }
    /^;/ { next }
    { s += $2 * $2; if (++n == seg) { e[ns++] = s; s = 0; n = 0 } }
    END {
      if (n) e[ns++] = s
      while (ns < 4) e[ns++] = 0
      for (i = 0; i + 3 < ns; i++) {
        z = (e[i] + e[i+1] + e[i+2] + e[i+3]) / (4 * seg)
        if (z > 1.17e-8) { b[nb++] = z; sum += z }
      }
      if (!nb) { print "-99.00"; exit }
      gate = sum / nb / 10; sum = 0
      for (i = 0; i < nb; i++) if (b[i] >= gate) { sum += b[i]; k++ }
      printf "%.2f\n", 10 - 0.691 + 10 * log(sum / k) / log(10)
    }'
}

peak_db() { sox "$1" -n stats 2>&1 | awk '/^Pk lev dB/ { v = ($4 == "-inf") ? -99 : $4; print v }'; }

# Loudness a sound of KIND with the recipe's level offset is made at.
kind_loudness() {
  local base
  case $1 in speech) base=$LOUD_SPEECH ;; music) base=$LOUD_MUSIC ;; *) base=$LOUD_EFFECT ;; esac
  calc "$base + ${2:-0}"
}

# Applies GAIN dB to IN (whose peak is PEAK dBFS) into OUT. Where that would lift peaks over the
# ceiling, a limiter bends everything above 3 dB under the ceiling down into those 3 dB: it looks
# 2 ms ahead and reacts in 0.2 ms, so a peak is caught before it passes (the pad and trim keep the
# sound on its first sample). It works 12 dB down, so that what little still overshoots cannot
# clip, and the last gain brings the level back without passing the ceiling.
gain_to() {
  local in=$1 outf=$2 gain=$3 peak=$4 knee lift
  if holds "$peak + $gain <= $CEILING_DB"; then
    "${SOX[@]}" "$in" "${FLOAT[@]}" "$outf" gain "$gain"
    return
  fi
  knee=$(calc "$CEILING_DB - 3")
  "${SOX[@]}" "$in" "${FLOAT[@]}" "$tmp/limited.wav" pad 0 0.002 \
    compand 0.0002,0.06 "3:-90,$(calc "-102 + $gain"),$(calc "$knee - $gain"),$(calc "$knee - 12"),$peak,$(calc "$CEILING_DB - 12")" \
    0 -90 0.002 trim "$(awk -v r="$RATE" 'BEGIN{print int(r * 0.002 + 0.5)}')s"
  lift=$(calc "$CEILING_DB - $(peak_db "$tmp/limited.wav")")
  holds "$lift > 12" && lift=12
  "${SOX[@]}" "$tmp/limited.wav" "${FLOAT[@]}" "$outf" gain "$lift"
}

# Level, edges and encoding, shared by every kind.
finish() {
  local src=$1 dst=$2 kind=$3 offset=${4:-0} target loud peak gain got heard made
  # Short edge fades stop clicks at the start and end. The music has none: its notes start and
  # end on silence already, and its two ends are the loop point, which a fade would dent.
  local -a edges=(fade h 0.004 0 0.004)
  [[ $kind == music ]] && edges=()
  "${SOX[@]}" "$src" "${FLOAT[@]}" "$tmp/even.wav" rate -v "$RATE" "${edges[@]}" gain -n -6
  target=$(kind_loudness "$kind" "$offset")
  loud=$(loudness "$tmp/even.wav")
  peak=$(peak_db "$tmp/even.wav")
  gain=$(calc "$target - $loud")
  gain_to "$tmp/even.wav" "$tmp/level.wav" "$gain" "$peak"
  # A limited sound comes out a little under its loudness; one more pass makes up what it can.
  got=$(loudness "$tmp/level.wav")
  if holds "$target - $got > 0.3"; then
    gain=$(calc "$gain + $target - $got")
    gain_to "$tmp/even.wav" "$tmp/level.wav" "$gain" "$peak"
    got=$(loudness "$tmp/level.wav")
  fi
  made=$tmp/output.${dst##*.}
  encode "$tmp/level.wav" "$made" "$kind" "$dst"
  if [[ $dst == *.mp3 ]]; then
    # MP3 at these rates drops some of the highs, which the loudness weights; measure what the
    # game will hear and make up the difference once.
    decode "$made" "$tmp/heard.wav"
    heard=$(loudness "$tmp/heard.wav")
    if holds "($got - $heard) > 0.2 || ($heard - $got) > 0.2"; then
      gain_to "$tmp/even.wav" "$tmp/level.wav" "$(calc "$gain + $got - $heard")" "$peak"
      encode "$tmp/level.wav" "$made" "$kind" "$dst"
    fi
  fi
  mkdir -p "$(dirname "$dst")"
  mv "$made" "$dst"
}

# Writes the levelled float IN as DST's format into OUT: 16-bit (sox dithers, with -R's fixed
# seed), never above the ceiling, then MP3 or WAV as DST is named.
encode() {
  local in=$1 outf=$2 kind=$3 dst=$4
  local -a safe=()
  holds "$(peak_db "$in") > $CEILING_DB" && safe=(gain -n "$CEILING_DB")
  "${SOX[@]}" "$in" -r "$RATE" -c 1 -b 16 -e signed-integer "$tmp/final.wav" "${safe[@]}"
  case $dst in
    *.wav) cp "$tmp/final.wav" "$outf" ;;
    *.mp3)
      local kbps=$MP3_KBPS
      [[ $kind == music ]] && kbps=$MUSIC_KBPS
      # CBR, mono, no replay-gain scan and no ID3 tags: nothing that varies between runs. lame's
      # info tag records the encoder delay and padding, so the game's decoder trims them.
      lame --quiet --noreplaygain -m m --cbr -b "$kbps" -q 2 "$tmp/final.wav" "$outf" ;;
    *) echo "unsupported output $dst" >&2; return 1 ;;
  esac
}

# Decodes a made file as the game hears it: MP3 through mpg123 (SDL_mixer's decoder), which trims
# the encoder delay and padding that lame's info tag records.
decode() {
  case $1 in
    *.mp3) mpg123 -q --gapless -w "$2" "$1" ;;
    *) sox "$1" "$2" ;;
  esac
}

# Length in beats of a music recipe's longest layer, and its tempo: "BEATS BPM".
music_beats() {
  local body=${1%% => *} part best=0 n
  local -a parts=()
  IFS=';' read -r -a parts <<<"$body"
  for part in "${parts[@]:1}"; do
    n=$(printf '%s\n' "${part#*:}" | tr ' ' '\n' | awk -F: 'NF == 2 {b += $2} END {print b + 0}')
    holds "$n > $best" && best=$n
  done
  echo "$best $(trim "${parts[0]}")"
}

# The music's loop point, on the decoded file. Its length must be the tune's beats exactly (no
# encoder delay or padding left over), it must sound within 5 ms of its start, and the seam (its
# end joined to its start) must be no worse than the tune's own beat lines, where notes end and
# start too: its quiet gap (under -30 dB from the peak) at most 2 ms longer than their longest,
# the 20 ms around it at most 3 dB quieter than around their quietest, and no step from the last
# sample to the first.
loop_check() {
  local f=$1 recipe=$2 path=$3 beats bpm
  read -r beats bpm < <(music_beats "$recipe")
  sox "$f" -t dat - | awk -v beats="$beats" -v bpm="$bpm" -v path="$path" '
    /^; Sample Rate/ { rate = $4; next }
    /^;/ { next }
    { x[n++] = $2; a = $2 < 0 ? -$2 : $2; if (a > pk) pk = a }
    function at(i) { i = (i % n + n) % n; return x[i] < 0 ? -x[i] : x[i] }
    function rms(from, to,   i, s) { for (i = from; i < to; i++) s += at(i) ^ 2; return 10 * log(s / (to - from) + 1e-20) / log(10) }
    # quiet samples either side of the line before sample p
    function gap(p,   i, j) { for (i = p - 1; i > p - n && at(i) < thr; i--) ; for (j = p; j < p + n && at(j) < thr; j++) ; return j - i - 1 }
    function median(v, m,   i, j, t) {
      for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
      return (m % 2) ? v[(m + 1) / 2] : (v[m / 2] + v[m / 2 + 1]) / 2
    }
    END {
      want = int(beats * 60 / bpm * rate + 0.5)
      thr = pk * 0.0316
      ms = 1000 / rate; w = int(rate / 100)
      for (lead = 0; lead < n && at(lead) < thr; lead++) ;
      seamgap = gap(0); seam = rms(-w, w)
      m = 0
      for (b = 1; b < beats; b++) { p = int(b * 60 / bpm * rate + 0.5); m++; g[m] = gap(p); l[m] = rms(p - w, p + w) }
      gmax = g[1]; lmin = l[1]
      for (i = 2; i <= m; i++) { if (g[i] > gmax) gmax = g[i]; if (l[i] < lmin) lmin = l[i] }
      gmid = median(g, m); lmid = median(l, m)
      step = x[n - 1] - x[0]; if (step < 0) step = -step
      note = ""
      if (n != want) note = note " LENGTH"
      if (lead * ms > 5) note = note " SILENCE"
      if ((seamgap - gmax) * ms > 2 || seam < lmin - 3) note = note " SEAM"
      if (step > pk * 0.1) note = note " STEP"
      printf "loop    %s: %d samples (%s beats at %s bpm: %d); first sound at %.1f ms; seam gap %.1f ms (beat lines " \
        "%.1f median, %.1f longest); seam %.1f dB (beat lines %.1f median, %.1f quietest); last to first sample %.4f (peak %.3f)%s\n", \
        path, n, beats, bpm, want, lead * ms, seamgap * ms, gmid * ms, gmax * ms, seam, lmid, lmin, step, pk, note
      exit (note != "")
    }'
}

# Levels across files: each speech and effect within SPREAD_DB of its kind's median, the music
# MUSIC_MIN..MUSIC_MAX dB under the speech's median. Reads "KIND LOUDNESS PATH" lines.
levels_check() {
  awk -F'\t' -v spread="$SPREAD_DB" -v lo="$MUSIC_MIN" -v hi="$MUSIC_MAX" '
    function median(k,   i, j, t, c) {
      c = cnt[k]; for (i = 1; i <= c; i++) s[i] = val[k, i]
      for (i = 1; i <= c; i++) for (j = i + 1; j <= c; j++) if (s[j] < s[i]) { t = s[i]; s[i] = s[j]; s[j] = t }
      lowest[k] = s[1]; highest[k] = s[c]
      return (c % 2) ? s[(c + 1) / 2] : (s[c / 2] + s[c / 2 + 1]) / 2
    }
    { k = $1; cnt[k]++; val[k, cnt[k]] = $2; name[k, cnt[k]] = $3 }
    END {
      bad = 0
      for (kk = 1; kk <= 2; kk++) {
        k = kk == 1 ? "speech" : "effect"
        if (!cnt[k]) continue
        med[k] = median(k); off = 0
        for (i = 1; i <= cnt[k]; i++) {
          d = val[k, i] - med[k]
          if (d > spread || d < -spread) { printf "LEVEL   %s %.1f LUFS is %+.1f dB from the %s median\n", name[k, i], val[k, i], d, k; off++ }
        }
        printf "levels  %-6s median %.1f LUFS, %.1f to %.1f over %d files (%+.1f/%+.1f dB), %d more than %d dB off\n", \
          k, med[k], lowest[k], highest[k], cnt[k], lowest[k] - med[k], highest[k] - med[k], off, spread
        if (off) bad = 1
      }
      for (i = 1; i <= cnt["music"]; i++) {
        under = med["speech"] - val["music", i]
        printf "levels  music  %s %.1f LUFS, %.1f dB under the speech (%d to %d wanted)%s\n", \
          name["music", i], val["music", i], under, lo, hi, (under < lo || under > hi) ? " LEVEL" : ""
        if (under < lo || under > hi) bad = 1
      }
      exit bad
    }' "$1"
}

# The words of a speech recipe as the recogniser spells them: lower case, no punctuation.
phrase_of() {
  local words=${1#*|}
  words=${words%% => *}
  printf '%s\n' "$words" | tr 'A-Z-' 'a-z ' | tr -d '!,.?:;"' | tr -s ' ' | sed 's/^ //; s/ $//'
}

# A grammar of every speech recipe's phrase, for the recogniser to choose among: a line is heard
# when it is taken for its own words. Phrases with a word the recogniser's dictionary lacks are
# left out (their lines are then reported as not checked).
make_grammar() {
  local phrase word sep="" ok
  {
    echo "#JSGF V1.0;"
    echo "grammar lines;"
    printf 'public <line> = '
    while IFS=$'\t' read -r -u 4 path kind recipe level; do
      [[ $kind == speech ]] || continue
      phrase=$(phrase_of "$recipe")
      ok=1
      for word in $phrase; do grep -q "^$word " "$SPHINX_MODEL/cmudict-en-us.dict" || ok=0; done
      ((ok)) || continue
      printf '%s( %s )' "$sep" "$phrase"
      sep=" | "
    done 4<"$recipes"
    echo ";"
  } >"$tmp/lines.jsgf"
}

# What the recogniser hears in a decoded line: one of the grammar's phrases, or nothing.
recognised() {
  "${SOX[@]}" "$1" -r 16000 -c 1 -b 16 "$tmp/listen.wav" pad 0.3 0.3
  pocketsphinx_continuous -infile "$tmp/listen.wav" -hmm "$SPHINX_MODEL/en-us" -jsgf "$tmp/lines.jsgf" \
    -dict "$SPHINX_MODEL/cmudict-en-us.dict" 2>/dev/null | tr '\n' ' ' | sed 's/ *$//'
}

# The voices across the lines: the girl's pitch, the praise words' life, what the recogniser
# heard. Reads "SPEAKER MEDIAN SPAN HEARD PATH" lines (HEARD: 1, 0, or - for not checked).
voices_check() {
  awk -F'\t' -v girlmin="$GIRL_MIN_HZ" -v above="$GIRL_ABOVE_ST" -v span="$PRAISE_SPAN_ST" -v percent="$MISHEARD_PERCENT" '
    function median(k,   i, j, t, c) {
      c = cnt[k]; for (i = 1; i <= c; i++) s[i] = val[k, i]
      for (i = 1; i <= c; i++) for (j = i + 1; j <= c; j++) if (s[j] < s[i]) { t = s[i]; s[i] = s[j]; s[j] = t }
      lowest[k] = s[1]; highest[k] = s[c]
      return (c % 2) ? s[(c + 1) / 2] : (s[c / 2] + s[c / 2 + 1]) / 2
    }
    { k = $1; cnt[k]++; val[k, cnt[k]] = $2
      if ($1 == "girl" && $2 < girlmin) { printf "VOICE   %s: the girl at %.0f Hz (%d wanted)\n", $5, $2, girlmin; bad = 1 }
      if ($5 ~ /\/(speaking|dressing|expression)\//) {
        praise++; if (!nspan || $3 < least) least = $3; nspan = 1
        if ($3 < span) { printf "VOICE   %s: a praise word moving over %.1f semitones (%d wanted)\n", $5, $3, span; bad = 1 }
      }
      if ($4 == "1") heard++; else if ($4 == "0") missed++; else unchecked++ }
    END {
      for (kk = 1; kk <= 2; kk++) {
        k = kk == 1 ? "narrator" : "girl"
        if (!cnt[k]) continue
        m[k] = median(k)
        printf "voices  %-8s median %.0f Hz over %d lines (%.0f to %.0f)\n", k, m[k], cnt[k], lowest[k], highest[k]
      }
      if (cnt["girl"] && cnt["narrator"]) {
        d = 12 * log(m["girl"] / m["narrator"]) / log(2)
        printf "voices  the girl %.1f semitones over the narrator (%d wanted)%s\n", d, above, d < above ? " VOICE" : ""
        if (d < above) bad = 1
      }
      if (praise) printf "voices  praise words: %d, moving over %.1f semitones or more (%d wanted)\n", praise, least, span
      misheard = int((heard + missed + unchecked) * percent / 100)
      printf "voices  recognised as their own words: %d of %d lines (%d not checked), %d not (at most %d wanted)%s\n", \
        heard, heard + missed + unchecked, unchecked, missed, misheard, (missed > misheard) ? " HEARD" : ""
      if (missed > misheard) bad = 1
      exit bad
    }' "$1"
}

# No speaker with the same words in two speech recipes, and no two made files alike to the byte:
# the same words said the same way make the same file, and a child hears one word where two were
# meant.
sameness_check() {
  local bad=0
  while IFS=$'\t' read -r -u 4 path kind recipe level; do
    if [[ $kind == speech ]]; then printf '%s: %s\t%s\n' "$(speech_speaker "$recipe")" "$(phrase_of "$recipe")" "$path"; fi
  done 4<"$recipes" | sort | awk -F'\t' '$1 == last { printf "SAME    %s and %s: the %s\n", lastpath, $2, $1; bad = 1 }
      { last = $1; lastpath = $2 } END { exit bad }' || bad=1
  (cd "$out" && awk -F'\t' '!/^#/ && NF >= 3 { print $1 }' "$recipes" | tr '\n' '\0' | xargs -0 sha256sum 2>/dev/null) |
    sort | awk '{ h = substr($0, 1, 64); p = substr($0, 67) }
      h == last { printf "SAME    %s and %s are the same file\n", lastpath, p; bad = 1 }
      { last = h; lastpath = p } END { exit bad }' || bad=1
  return "$bad"
}

check() {
  local path kind recipe level f dur peak loud bad=0 total=0 size note pitch heard who
  : >"$tmp/levels"
  : >"$tmp/voices"
  make_grammar
  while IFS=$'\t' read -r -u 3 path kind recipe level; do
    [[ -z $path || $path == \#* ]] && continue
    f=$out/$path
    if [[ ! -f $f ]]; then echo "MISSING  $path"; bad=1; continue; fi
    decode "$f" "$tmp/heard.wav"
    dur=$(soxi -D "$tmp/heard.wav")
    # Peak of either sign: stat reports the largest and the smallest sample separately.
    peak=$(sox "$tmp/heard.wav" -n stat 2>&1 | awk '/(Maximum|Minimum) amplitude/{v=$3<0?-$3:$3; if(v>m)m=v} END{print m}')
    loud=$(loudness "$tmp/heard.wav")
    size=$(stat -c %s "$f"); total=$((total + size))
    note=
    holds "$peak >= 0.99" && { note=" CLIPS"; bad=1; }
    holds "$dur < 0.2 || $dur > 30" && { note="$note LENGTH"; bad=1; }
    printf '%-7s %6.2f s  peak %.3f (%5.1f dBFS)  %6.1f LUFS %7d B  %s%s\n' "$kind" "$dur" "$peak" \
      "$(awk -v p="$peak" 'BEGIN { v = (p > 0) ? 20 * log(p) / log(10) : -99; print v }')" "$loud" "$size" "$path" "$note"
    printf '%s\t%s\t%s\n' "$kind" "$loud" "$path" >>"$tmp/levels"
    if [[ $kind == music ]]; then loop_check "$tmp/heard.wav" "$recipe" "$path" || bad=1; fi
    if [[ $kind == speech ]]; then
      # median, 5th and 95th percentile of the pitch (Hz)
      read -r -a pitch <<<"$(praat --run "$here/pitch.praat" "$tmp/heard.wav")"
      who=$(speech_speaker "$recipe")
      heard=$(recognised "$tmp/heard.wav")
      local mark=0
      if ! grep -qF "( $(phrase_of "$recipe") )" "$tmp/lines.jsgf"; then mark=-; elif [[ $heard == "$(phrase_of "$recipe")" ]]; then mark=1; fi
      printf '        %-8s pitch median %3.0f Hz, %4.1f semitones (%3.0f to %3.0f Hz)  heard "%s"%s\n' "$who" \
        "${pitch[0]}" "$(awk -v a="${pitch[1]}" -v b="${pitch[2]}" 'BEGIN { printf "%.1f", 12 * log(b / a) / log(2) }')" \
        "${pitch[1]}" "${pitch[2]}" "$heard" "$([[ $mark == 0 ]] && echo " MISHEARD")"
      printf '%s\t%s\t%s\t%s\t%s\n' "$who" "${pitch[0]}" \
        "$(awk -v a="${pitch[1]}" -v b="${pitch[2]}" 'BEGIN { printf "%.2f", 12 * log(b / a) / log(2) }')" "$mark" "$path" >>"$tmp/voices"
    fi
  done 3<"$recipes"
  levels_check "$tmp/levels" || bad=1
  voices_check "$tmp/voices" || bad=1
  sameness_check || bad=1
  echo "total $total bytes"
  return "$bad"
}

# An old espeak-ng speech recipe (VOICE like en-us+f3, PITCH 0-99, SPEED in words a minute):
# says what the festival form of the line would be.
old_speech() {
  local path=$1 recipe=$2 voice pitch speed semis
  read -r voice pitch speed <<<"${recipe%%|*}"
  semis=3; ((pitch >= 85)) && semis=6
  echo "speech recipe for $path is for espeak-ng ($voice $pitch $speed); festival's form:" \
    "cmu_us_slt_arctic_hts +$semis $(awk -v s="$speed" 'BEGIN{printf "%.2f", int(s / 160 / 0.05 + 0.5) * 0.05}')|${recipe#*|}" >&2
}

if [[ ${1:-} == --check ]]; then check; exit; fi
only=${1:-}

# Every line is read and checked before any sound is made.
seen=$'\n'
bad=0
declare -A said=()
while IFS=$'\t' read -r -u 3 path kind recipe level; do
  [[ -z $path || $path == \#* ]] && continue
  [[ -z $level || $level =~ ^[-+]?[0-3](\.[0-9]+)?$ ]] ||
    { echo "bad level '$level' for $path: a loudness offset of -3 to +3 dB from its kind (no longer a peak)" >&2; bad=1; }
  [[ -n $recipe ]] || { echo "no recipe for $path" >&2; bad=1; }
  [[ $seen == *$'\n'"$path"$'\n'* ]] && { echo "duplicate recipe for $path" >&2; bad=1; }
  seen+="$path"$'\n'
  case $kind in
    speech)
      if [[ $recipe =~ ^[[:space:]]*[a-z]{2,3}(-[a-z]+)?\+ ]]; then old_speech "$path" "$recipe"; bad=1
      elif ! [[ $recipe =~ ^[[:space:]]*[a-z0-9_]+\ +[-+]?[0-9]+(\.[0-9]+)?\ +[0-9]*\.?[0-9]+(\ +[a-z]+=[^\ |]+)*\ *\| ]]; then
        echo "bad speech recipe for $path: VOICE SEMITONES RATE [NAME=VALUE ...]|WORDS" >&2; bad=1
      else
        for opt in $(speech_options "$recipe"); do
          why=$(speech_option "$opt")
          [[ -z $why ]] || { echo "bad speech recipe for $path: $why" >&2; bad=1; }
        done
        phrase="$(speech_speaker "$recipe"): $(phrase_of "$recipe")"
        [[ -z ${said[$phrase]:-} ]] ||
          { echo "$path has the $phrase of ${said[$phrase]}: the same file twice" >&2; bad=1; }
        said[$phrase]=$path
      fi ;;
    effect | music) ;;
    *) echo "unknown kind '$kind' for $path" >&2; bad=1 ;;
  esac
done 3<"$recipes"
((bad == 0)) || exit 1

count=0
while IFS=$'\t' read -r -u 3 path kind recipe level; do
  [[ -z $path || $path == \#* ]] && continue
  [[ -z $only || $path == *"$only"* ]] || continue
  case $kind in
    speech) make_speech "$recipe" "$tmp/made.wav" ;;
    effect) make_effect "$recipe" "$tmp/made.wav" ;;
    music)  make_music "$recipe" "$tmp/made.wav" ;;
  esac
  finish "$tmp/made.wav" "$out/$path" "$kind" "${level:-0}"
  rm -f "$tmp"/layer*.wav "$tmp/made.wav"
  count=$((count + 1))
done 3<"$recipes"
echo "made $count sounds in $out"

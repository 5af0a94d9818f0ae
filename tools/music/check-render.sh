#!/bin/bash
# Renders the game's music module and decodes its effects to PCM, prints
# their length, peak, loudness and DC offset, and fails when one is off:
#   check-render.sh SOUND_FOLDER [KEEP_FOLDER]
# The module is rendered by openmpt123 (the engine the game plays it with),
# the MP3 effects are decoded by LAME, and sox measures. With KEEP_FOLDER the
# WAV files and spectrograms stay there for listening and looking.
set -euo pipefail

sound=${1:?usage: check-render.sh SOUND_FOLDER [KEEP_FOLDER]}
for tool in openmpt123 sox lame; do
  command -v "$tool" >/dev/null || { echo "check-render: $tool is missing" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
keep=${2:-}
failures=0

# stat NAME FIELD: one figure of sox's "stats" for the file's mix.
stats() { sox "$1" -n remix - stats 2>&1; }
# Silence reads as -200 dBFS rather than sox's "-inf".
field() { awk -v f="$2" 'index($0, f) == 1 { print ($NF == "-inf" ? -200 : $NF); exit }' <<<"$1"; }
# The loudness of a stretch of a file: "from length".
stretchRms() { field "$(sox "$1" -n remix - trim "$2" "$3" stats 2>&1)" "RMS lev dB"; }
# The loudness of a file's last stretch: "length".
endRms() { field "$(sox "$1" -n remix - reverse trim 0 "$2" stats 2>&1)" "RMS lev dB"; }

fail() {
  echo "  FAULT: $*"
  failures=$((failures + 1))
}
# within VALUE LOW HIGH: LOW <= VALUE <= HIGH
within() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(v >= lo && v <= hi) }'; }

report() {   # report NAME WAV MIN_SECONDS MAX_SECONDS PEAK_LOW PEAK_HIGH RMS_LOW RMS_HIGH
  local name=$1 wav=$2 s
  s=$(stats "$wav")
  local length peak rms dc
  length=$(soxi -D "$wav")
  peak=$(field "$s" "Pk lev dB")
  rms=$(field "$s" "RMS lev dB")
  dc=$(field "$s" "DC offset")
  printf '%-10s length %7.3f s   peak %6.2f dBFS   rms %6.2f dBFS   dc %+.5f\n' "$name" "$length" "$peak" "$rms" "$dc"
  within "$length" "$3" "$4" || fail "$name lasts $length s, not $3..$4 s"
  within "$peak" "$5" "$6" || fail "$name peaks at $peak dBFS, not $5..$6"
  within "$rms" "$7" "$8" || fail "$name has an RMS of $rms dBFS, not $7..$8"
  within "$dc" -0.005 0.005 || fail "$name has a DC offset of $dc"
}

echo "Music: sound/glanz.it rendered by openmpt123 at 48 kHz"
cp "$sound/glanz.it" "$work/glanz.it"
openmpt123 --quiet --render --force --samplerate 48000 --no-float "$work/glanz.it" >/dev/null 2>&1
report glanz.it "$work/glanz.it.wav" 60 600 -20 -0.1 -22 -15
# Twice through: the second pass follows the first without a gap or a jolt.
cp "$sound/glanz.it" "$work/twice.it"
openmpt123 --quiet --render --force --samplerate 48000 --no-float --repeat 1 "$work/twice.it" >/dev/null 2>&1
once=$(soxi -D "$work/glanz.it.wav")
twice=$(soxi -D "$work/twice.it.wav")
seam=$(stretchRms "$work/twice.it.wav" "$(awk -v l="$once" 'BEGIN { print l - 0.25 }')" 0.5)
start=$(stretchRms "$work/twice.it.wav" 0 0.5)
printf 'loop       twice %.3f s   rms across the seam %6.2f dBFS, over the first half second %6.2f dBFS\n' \
  "$twice" "$seam" "$start"
within "$twice" "$(awk -v l="$once" 'BEGIN { print 2 * l - 0.1 }')" "$(awk -v l="$once" 'BEGIN { print 2 * l + 0.1 }')" ||
  fail "twice through lasts $twice s, not twice $once s"
within "$seam" -40 0 || fail "the loop seam drops to $seam dBFS"

echo "Effects: decoded by LAME"
for effect in laser:0.9:1.15 dreh:0.15:0.3 bruch:0.5:0.8; do
  IFS=: read -r name low high <<<"$effect"
  lame --quiet --decode "$sound/$name.mp3" "$work/$name.wav"
  report "$name.mp3" "$work/$name.wav" "$low" "$high" -4 -0.5 -24 -12
  # No click at either end: the sound rises from silence, without a jump in
  # its first samples, and has died away in its last 2 ms.
  head=$(field "$(sox "$work/$name.wav" -n remix - trim 0 3s stats 2>&1)" "Pk lev dB")
  tail=$(endRms "$work/$name.wav" 0.002)
  printf '           first samples %6.1f dBFS   last 2 ms %6.1f dBFS\n' "$head" "$tail"
  within "$head" -200 -40 || fail "$name starts with a click ($head dBFS)"
  within "$tail" -200 -50 || fail "$name ends with a click ($tail dBFS)"
done

if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp "$work"/glanz.it.wav "$work"/laser.wav "$work"/dreh.wav "$work"/bruch.wav "$keep"/
  for f in glanz.it laser dreh bruch; do
    sox "$keep/$f.wav" -n remix - spectrogram -o "$keep/$f.png" -t "$f" 2>/dev/null || true
  done
  echo "WAV files and spectrograms in $keep"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures fault(s)"
  exit 1
fi
echo "all figures within their bounds"

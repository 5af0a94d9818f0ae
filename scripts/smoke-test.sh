#!/usr/bin/env bash
# Runs the real game on a virtual display: the version and help texts, a
# start, a screenshot, and an end by Escape and by the window's close button.
set -euo pipefail
quarz=${1:?path to quarz}
out=${2:-$(dirname "$quarz")/../smoke}
closer=${3:-$(dirname "$quarz")/../tools/close-window/close-window}
mkdir -p "$out"

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
export SDL_AUDIODRIVER=dummy

fail() { echo "smoke test failed: $*"; exit 1; }

version=$("$quarz" --version) || fail "--version exit status $?"
grep -q '^Quarz 3.02.081229, compiliert am ' <<<"$version" || fail "version text: $version"
help=$("$quarz" --help) || fail "--help exit status $?"
grep -q '^-v, --version : Zeigt die aktuelle Versionsnummer an.$' <<<"$help" || fail "help text: $help"

start_game() {
  "$quarz" "$@" &
  game=$!
  for _ in $(seq 100); do
    window=$(xdotool search --sync --limit 1 --pid "$game" 2>/dev/null || true)
    [[ -n "$window" ]] && return 0
    sleep 0.1
  done
  fail "no window appeared"
}

wait_for_end() {
  for _ in $(seq 100); do
    kill -0 "$game" 2>/dev/null || { wait "$game"; return $?; }
    sleep 0.1
  done
  kill "$game"; fail "the game did not end"
}

start_game "--version" "x"
sleep 1
geometry=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
echo "window: $geometry"
[[ "$geometry" == "640x480" ]] || fail "window is $geometry, not 640x480"
import -window root "$out/start.png"
brightness=$(convert "$out/start.png" -format '%[fx:mean]' info:)
awk -v b="$brightness" 'BEGIN { exit !(b > 0.005) }' || fail "the screen stayed black ($brightness)"
xdotool key --window "$window" Escape
wait_for_end || fail "exit status after Escape: $?"

start_game
sleep 1
"$closer" "$window"
wait_for_end || fail "exit status after closing: $?"
echo "smoke test passed (screenshot in $out)"

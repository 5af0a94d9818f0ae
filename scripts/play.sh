#!/usr/bin/env bash
# Builds the game with its pictures, sounds and levels, and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-debian.sh" play
build="${QUARZ_BUILD_DIR:-$root/build/game}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARZ_TESTS=OFF -DQUARZ_BENCHMARKS=OFF >/dev/null
cmake --build "$build"
exec "$build/run/quarz" "$@"

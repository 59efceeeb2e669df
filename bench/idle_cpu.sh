#!/usr/bin/env bash
# CPU of the whole game process (every thread, software GL included) while it shows a screen it
# is left alone on, in a window under a virtual display, as a percentage of one core; and its
# resident memory at the end.
#   [PROGRESS=N] [REDRAW_LOG=1] bench/idle_cpu.sh [map|board] [BRIXEL] [SETTLE_S] [MEASURE_S]
# map: a returning player on level 12 (or N) sits on the level map; board: level 30 left
# untouched. Looping effects play for a moment and rest between plays: a MEASURE_S of 30 or more
# counts both. REDRAW_LOG=1 prints, after the figure, the game's lines of what it drew and why.
set -euo pipefail
cd "$(dirname "$0")/.."
WHAT=${1:-map}
BRIXEL=${2:-./build/brixel}
SETTLE=${3:-8}
MEASURE=${4:-10}
command -v Xvfb >/dev/null || { echo "needs Xvfb (apt-get install xvfb)" >&2; exit 2; }
DATA=$(mktemp -d)
DISPLAY_NO=$((90 + RANDOM % 100))
Xvfb ":$DISPLAY_NO" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
trap 'kill $GAME $XVFB 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$DATA"' EXIT
sleep 1
./build/brixel-sim --map --map-progress "${PROGRESS:-12}" --data-dir "$DATA" --frames 1 >/dev/null
if [ "$WHAT" = board ]; then ARGS=(--level 30); else ARGS=(); fi
DISPLAY=":$DISPLAY_NO" SDL_AUDIODRIVER=dummy BRIXEL_REDRAW_LOG="${REDRAW_LOG:-}" "$BRIXEL" --data-dir "$DATA" "${ARGS[@]}" \
  >/dev/null 2>"$DATA/stderr.txt" &
GAME=$!
sleep "$SETTLE"
ticks() { awk '{print $14 + $15}' "/proc/$GAME/stat"; }
HZ=$(getconf CLK_TCK)
t0=$(ticks); s0=$(date +%s.%N)
sleep "$MEASURE"
t1=$(ticks); s1=$(date +%s.%N)
awk -v a="$t0" -v b="$t1" -v hz="$HZ" -v s="$s0" -v e="$s1" -v w="$WHAT" \
  'BEGIN { printf "%s: %.1f%% of a core over %.1f s", w, (b - a) / hz / (e - s) * 100, e - s }'
awk '/VmRSS/ { printf ", resident %.0f MB\n", $2 / 1024 }' "/proc/$GAME/status"
if [ -n "${REDRAW_LOG:-}" ]; then grep -a -E '^(frames|redraws):' "$DATA/stderr.txt" || true; fi

#!/usr/bin/env bash
# Makes every picture in docs/screenshots again, into OUT (default docs/screenshots), from the
# scripts in docs/screenshots/scripts and the map and launcher options the README lists.
# `tools/screenshots.sh /tmp/shots && cmp` against the committed ones shows whether a change
# altered what the player sees.
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=${1:-docs/screenshots}
SIM=${SIM:-./build/brixel-sim}
mkdir -p "$OUT"
for script in docs/screenshots/scripts/*.txt; do
  level=$(sed -n 's/^# .*--level \([0-9]*\).*/\1/p' "$script" | head -1)
  sed "s#screenshot docs/screenshots/#screenshot $OUT/#" "$script" |
    "$SIM" --level "$level" --script - >/dev/null
done
"$SIM" --launch --frames 50 --screenshot "$OUT/launch_screen.png" >/dev/null
"$SIM" --launch --frames 160 --screenshot "$OUT/loading_screen.png" >/dev/null
"$SIM" --map --map-progress 12 --screenshot "$OUT/level_map.png" >/dev/null
"$SIM" --map --map-progress 12 --map-press 7 --screenshot "$OUT/start_popup.png" >/dev/null
"$SIM" --map --screenshot "$OUT/level_map_new_player.png" >/dev/null
"$SIM" --map --map-progress 30 --frames 30 --screenshot "$OUT/level_map_end.png" >/dev/null
"$SIM" --map --map-progress 451 --frames 30 --screenshot "$OUT/level_map_end.png" >/dev/null

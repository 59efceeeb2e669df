#!/usr/bin/env bash
# Resident memory of the game window after playing levels, as a player would, under a virtual
# display: a returning player (next level 12) opens level 12 from the map, taps the board at
# random until the moves run out, gives up and goes back to the map; LEVELS times over. Prints
# the RSS on the map at the start and after each level (from /proc/PID/status), and the game's
# own line on what each scene change freed.
#   bench/memory.sh [LEVELS] [BRIXEL]
# Needs Xvfb and xdotool (apt-get install xvfb xdotool). The taps are window positions for the
# default 540 x 960 window.
set -euo pipefail
cd "$(dirname "$0")/.."
LEVELS=${1:-3}
BRIXEL=${2:-./build/brixel}
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install xvfb xdotool)" >&2; exit 2; }
done
DATA=$(mktemp -d)
DISPLAY_NO=$((90 + RANDOM % 100))
export DISPLAY=":$DISPLAY_NO"
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
GAME=
trap 'kill $GAME $XVFB 2>/dev/null || true; rm -rf "$DATA"' EXIT
sleep 1
./build/brixel-sim --map --map-progress 12 --data-dir "$DATA" --frames 1 >/dev/null
SDL_AUDIODRIVER=dummy "$BRIXEL" --data-dir "$DATA" >/dev/null 2>&1 &
GAME=$!
rss() { awk '/VmRSS/ { printf "%.0f MB", $2 / 1024 }' "/proc/$GAME/status"; }
# Waits for the first screen to take input (the game's start-up line), then a little longer.
for _ in $(seq 1 300); do
    grep -q "takes input" "$DATA/brixel.log" 2>/dev/null && break
    sleep 0.1
done
sleep 3
WINDOW=$(xdotool search --pid "$GAME" | tail -1)
click() { xdotool mousemove --window "$WINDOW" "$1" "$2" click 1; }
echo "map at start: $(rss)"
for level in $(seq 1 "$LEVELS"); do
    click 343 480  # the next level's button, in the middle of the map
    sleep 2
    click 270 622  # the start popup's play button
    sleep 7
    # Random cells of level 12's 7 x 8 board until the moves are gone (a tap on a lone block or
    # during a fall does nothing), then the out-of-moves dialog's give-up and the lose screen's
    # map button; over again until the game has switched back to the map (each switch logs a
    # line when it is over: one for the start, two per level).
    for _ in $(seq 1 20); do
        for _ in $(seq 1 20); do
            # Rows 5 and 6 lie under the dialogs' buttons (more moves for coins, retry): not tapped.
            rows=(0 1 2 3 4 7)
            click $((50 + 73 * (RANDOM % 7))) $((265 + 73 * ${rows[RANDOM % 6]}))
            sleep 0.4
        done
        sleep 3
        board=$(rss)
        click 155 628
        sleep 3
        click 175 668
        sleep 8
        switches=$(grep -c "scene change" "$DATA/brixel.log" 2>/dev/null || true)
        # A build that does not log its switches gets one round.
        [ "${switches:-0}" -eq 0 ] || [ "$switches" -ge $((1 + 2 * level)) ] && break
    done
    echo "level $level on the board: $board"
    echo "map after level $level: $(rss)"
done
grep -h "scene change" "$DATA/brixel.log" 2>/dev/null | sed 's/^[^]]*\] /  /' || true

#!/usr/bin/env bash
# Start-up time of the game window under a virtual display: from launching `brixel` to the first
# screen taking input, as the game's own log line says it ("start-up: ... takes input N s after
# launch" in brixel.log) and as seen from outside (launch to the line appearing in the file), and
# when it showed (the switch to it over; on the board the level's goals panel then stands 2.4 s).
#   bench/startup.sh [returning|new] [RUNS] [BRIXEL]
# returning: a player whose next level is 12 lands on the level map; new: a fresh player goes
# straight into level 1. Prints each run and the median; run it on a quiet machine (`uptime`).
# LAUNCHED_BEFORE=1: each run's data folder has first seen one untimed launch (to the first
# screen taking input), as a player's has: what a run leaves for the next (the list of start-up
# pictures to rasterise ahead, what the window's GL probe found) is then in place.
# TRACE=1: the timed runs note each start-up step in their log (BRIXEL_STARTUP_TRACE), and the
# last run's steps are printed with the seconds each took.
set -euo pipefail
cd "$(dirname "$0")/.."
WHO=${1:-returning}
RUNS=${2:-5}
BRIXEL=${3:-./build/brixel}
command -v Xvfb >/dev/null || { echo "needs Xvfb (apt-get install xvfb)" >&2; exit 2; }
case "$WHO" in returning | new) ;; *) echo "usage: $0 [returning|new] [RUNS] [BRIXEL]" >&2; exit 2 ;; esac
WORK=$(mktemp -d)
DISPLAY_NO=$((90 + RANDOM % 100))
Xvfb ":$DISPLAY_NO" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
GAME=
trap 'kill $GAME $XVFB 2>/dev/null || true; rm -rf "$WORK"' EXIT
sleep 1
inner=()
outer=()
shows=()
for run in $(seq 1 "$RUNS"); do
    DATA="$WORK/$run"
    mkdir -p "$DATA"
    if [ "$WHO" = returning ]; then
        ./build/brixel-sim --map --map-progress 12 --data-dir "$DATA" --frames 1 >/dev/null
    fi
    LOG="$DATA/brixel.log"
    if [ "${LAUNCHED_BEFORE:-0}" = 1 ]; then
        DISPLAY=":$DISPLAY_NO" SDL_AUDIODRIVER=dummy "$BRIXEL" --data-dir "$DATA" >/dev/null 2>&1 &
        GAME=$!
        for _ in $(seq 1 3000); do
            grep -q "takes input" "$LOG" 2>/dev/null && break
            sleep 0.01
        done
        sleep 0.2  # what the run keeps is written as the screen takes input
        kill "$GAME" 2>/dev/null || true
        wait "$GAME" 2>/dev/null || true
        GAME=
        rm -f "$LOG"
    fi
    t0=$(date +%s.%N)
    DISPLAY=":$DISPLAY_NO" SDL_AUDIODRIVER=dummy BRIXEL_STARTUP_TRACE="${TRACE:-}" "$BRIXEL" --data-dir "$DATA" \
        >/dev/null 2>&1 &
    GAME=$!
    line=
    for _ in $(seq 1 3000); do
        line=$(grep -h "takes input" "$LOG" 2>/dev/null | head -1 || true)
        [ -n "$line" ] && break
        sleep 0.01
    done
    t1=$(date +%s.%N)
    kill "$GAME" 2>/dev/null || true
    wait "$GAME" 2>/dev/null || true
    GAME=
    [ -n "$line" ] || { echo "run $run: no start-up line within 30 s" >&2; exit 1; }
    game_s=$(sed -E 's/.*takes input ([0-9.]+) s.*/\1/' <<<"$line")
    shows_s=$(grep -h " shows " "$LOG" | head -1 | sed -E 's/.*shows ([0-9.]+) s.*/\1/' || true)
    shows_s=${shows_s:-$game_s}  # a build that logs only when it takes input
    wall_s=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", b - a }')
    echo "run $run: ${line#*] } (seen from outside after $wall_s s); it showed after $shows_s s"
    if [ "${TRACE:-0}" = 1 ]; then
        trace=$(grep -h "trace " "$LOG" | grep -v " s: frame " || true)
    fi
    inner+=("$game_s")
    outer+=("$wall_s")
    shows+=("$shows_s")
done
if [ "${TRACE:-0}" = 1 ]; then
    echo "run $RUNS step by step (seconds after the program loaded, and since the line before):"
    sed -E 's/.*trace ([0-9.]+) s: (.*)/\1 \2/' <<<"$trace" |
        awk '{ t = $1; $1 = ""; printf "  %7.3f  +%.3f %s\n", t, t - p, $0; p = t }'
fi
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
[ "${LAUNCHED_BEFORE:-0}" = 1 ] && WHO="$WHO (launched before)"
echo "$WHO: takes input after $(median "${inner[@]}") s by the game's clock, $(median "${outer[@]}") s from outside; shows after $(median "${shows[@]}") s (medians of $RUNS runs; $(uptime | sed 's/.*load/load/'))"

#!/usr/bin/env python3
"""Plays the frame-budget sequences in bench/sequences through `brixel-sim --profile` at 540 x 960
and 1080 x 1920 (software renderer) and writes the whole of docs/PERFORMANCE.md.

    python3 bench/perf_table.py [--sim ./build/brixel-sim] [--runs 3] [--out docs/PERFORMANCE.md]
                                [--before OLD_SIM --before-label TEXT] [--only seq1,seq2]

Each figure is the median over the runs of that run's percentile, in milliseconds. With --before,
an older build plays every run right after the new one, so both see the same load, and its table
follows the new one. The machine's load average is measured over the runs and written down."""
import argparse
import json
import os
import pathlib
import statistics
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SIZES = [(540, 960), (1080, 1920)]
# (name, simulator arguments before --profile, what the sequence is)
SEQUENCES = [
    ("map", ["--map", "--map-progress", "12", "--frames", "300"], "the level map of a player on level 12, 10 s"),
    ("level30_idle", ["--level", "30", "--script", "bench/sequences/level30_idle.txt"], "level 30 standing still"),
    ("level30_color_bomb", ["--level", "30", "--script", "bench/sequences/level30_color_bomb.txt"],
     "level 30's colour bomb going off"),
    ("level30_chain", ["--level", "30", "--script", "bench/sequences/level30_chain.txt"],
     "level 30: colour bomb, then 12 moves of blasts and boosters"),
    ("level30_booster_mode", ["--level", "30", "--script", "bench/sequences/level30_booster_mode.txt"],
     "level 30's colour bomb booster: booster mode held, then used"),
    ("level7_award", ["--level", "7", "--script", "bench/sequences/level7_award.txt"],
     "level 7 won, its remaining moves turned into rockets"),
    ("level28_heaviest", ["--level", "28", "--script", "bench/sequences/level28_heaviest.txt"],
     "level 28, the heaviest shipped level in greedy play: won, 17 moves awarded"),
]


def profile(sim, args, size):
    cmd = [sim, *args, "--profile", "--size", str(size[0]), str(size[1])]
    out = subprocess.run(cmd, cwd=ROOT, capture_output=True, text=True, check=True).stdout
    for line in reversed(out.strip().splitlines()):
        if line.startswith('{"frames"'):
            return json.loads(line)
    raise RuntimeError("no profile line from " + " ".join(cmd))


FIGURES = [("step", "p99"), ("draw", "p50"), ("draw", "p99"), ("frame", "p50"), ("frame", "p90"), ("frame", "p99"),
           ("frame", "max")]
HEADER = [
    "| sequence | what | size | frames | step P99 | draw P50 | draw P99 | frame P50 | frame P90 | frame P99 | frame max |",
    "| --- | --- | --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |",
]
BUDGET = {(540, 960): 8.0, (1080, 1920): 16.7}
# What the last look at a profile found; kept here so that the page keeps it when it is made again.
WHERE_IT_GOES = [
    "## Where the drawing goes",
    "",
    "Turned copies set the P99 of the busy sequences. SDL's software renderer turns a copy by scaling",
    "it into a new surface, turning that into the box around the turned rectangle and blending the",
    "box. In the level 30 chain at 1080 × 1920 the boxes of the twelve most turned pictures add up to",
    "190 million pixels: 96 million of them the colour bomb's laser beams (538 copies; a long thin",
    "beam turned fills a box that is mostly clear), then smoke (22), tile pieces and shards (37),",
    "the colour burst (12) and sparks (11, in 11,700 copies). Drawing every copy upright, as a trial,",
    "took that sequence's frame P99 from 46–65 ms to 25–35 ms at the same load: that much is at stake.",
    "",
    "Keeping turned copies (at angle steps that move no edge by more than half a pixel, blended 1:1)",
    "was tried and is not used: kept for every picture, the chain's P99 rose from 46–55 to 69–71 ms,",
    "and kept for beams only, from 45 to 60 ms (the colour bomb from 64 to 92 ms). The pictures that",
    "turn change size from frame to frame as well (growing flashes, shrinking sparks; the beams too,",
    "for a reason not looked into), so most kept copies were drawn once. What should pay: beams drawn",
    "without the box around them (in pieces along their length, or as filtered textured triangles),",
    "and the sizes of an animation snapped to a few steps so that turned copies are met again.",
    "",
    "A tighter reach for a turned copy in the redraw of changed boxes (its corners turned about its",
    "pivot, not a circle twice its diagonal) was tried as well and is not used: the changes then fall",
    "into more boxes, a turned beam over several of them is turned again for each, and the colour",
    "bomb's frame P99 at 1080 × 1920 rose from 51–61 to 64–68 ms.",
]


def row(name, what, size, runs):
    med = lambda part, stat: statistics.median(r[part][stat] for r in runs)
    cells = [name, what, f"{size[0]}×{size[1]}", str(runs[0]["frames"])]
    cells += [f"{med(part, stat):.2f}" for part, stat in FIGURES]
    # The frame P99 against the budget at this size.
    if med("frame", "p99") > BUDGET[size]:
        cells[-2] = f"**{cells[-2]}**"
    return "| " + " | ".join(cells) + " |"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--sim", default="./build/brixel-sim")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--out", default="docs/PERFORMANCE.md")
    ap.add_argument("--only", help="comma-separated sequence names")
    ap.add_argument("--before", help="an older brixel-sim to measure beside this one")
    ap.add_argument("--before-label", default="an older build", help="what the older build is, for the text")
    a = ap.parse_args()
    only = set(a.only.split(",")) if a.only else None
    rows, before_rows, loads = [], [], []
    for name, args, what in SEQUENCES:
        if only and name not in only:
            continue
        for size in SIZES:
            runs, old = [], []
            for _ in range(a.runs):
                loads.append(os.getloadavg()[0])
                runs.append(profile(a.sim, args, size))
                if a.before:
                    old.append(profile(a.before, args, size))
            rows.append(row(name, what, size, runs))
            print(rows[-1], file=sys.stderr)
            if a.before:
                before_rows.append(row(name, what, size, old))
                print("before: " + before_rows[-1], file=sys.stderr)
    load = f"{min(loads):.0f}–{max(loads):.0f}" if loads else "?"
    lines = [
        "# Frame times",
        "",
        f"Made by `python3 bench/perf_table.py` ({a.runs} run{'s' if a.runs != 1 else ''}, median of each figure): every frame of each",
        "sequence is stepped and drawn with SDL's software renderer by `brixel-sim --profile --size W H`.",
        "Times in milliseconds; *step* is the game's frame (update, tasks, tweens, physics), *draw* the",
        "drawing, *frame* both. The budget is a P99 frame of 8 ms at 540 × 960 and 16.7 ms at 1080 × 1920;",
        "a frame P99 over it is in bold.",
        "",
        *HEADER,
        *rows,
        "",
        f"Taken on a machine of {os.cpu_count()} cores at a load average (1 minute) of {load}; a loaded machine",
        "stretches every figure, so compare only figures taken side by side. The sequences' scripts are",
        "in `bench/sequences/`.",
    ]
    if before_rows:
        lines += [
            "",
            f"The same runs, each followed at once by {a.before_label} (`--before`):",
            "",
            *HEADER,
            *before_rows,
        ]
    lines += ["", *WHERE_IT_GOES]
    (ROOT / a.out).write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()

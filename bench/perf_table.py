#!/usr/bin/env python3
"""Plays the frame-budget sequences in bench/sequences through `brixel-sim --profile` at 540 x 960
and 1080 x 1920 (software renderer) and writes the table of docs/PERFORMANCE.md.

    python3 bench/perf_table.py [--sim ./build/brixel-sim] [--runs 3] [--out docs/PERFORMANCE.md]

Each figure is the median over the runs of that run's percentile, in milliseconds."""
import argparse
import json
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


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--sim", default="./build/brixel-sim")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--out", default="docs/PERFORMANCE.md")
    ap.add_argument("--only", help="comma-separated sequence names")
    a = ap.parse_args()
    only = set(a.only.split(",")) if a.only else None
    rows = []
    for name, args, what in SEQUENCES:
        if only and name not in only:
            continue
        for size in SIZES:
            runs = [profile(a.sim, args, size) for _ in range(a.runs)]
            med = lambda part, stat: statistics.median(r[part][stat] for r in runs)
            row = [name, f"{size[0]}×{size[1]}", str(runs[0]["frames"]),
                   f"{med('step', 'p99'):.2f}", f"{med('draw', 'p50'):.2f}", f"{med('draw', 'p99'):.2f}",
                   f"{med('frame', 'p50'):.2f}", f"{med('frame', 'p90'):.2f}", f"{med('frame', 'p99'):.2f}",
                   f"{med('frame', 'max'):.2f}"]
            rows.append(row)
            print(" | ".join(row), file=sys.stderr)
    lines = [
        "# Frame times",
        "",
        "Made by `python3 bench/perf_table.py` (" + f"{a.runs} runs, median of each figure" + "): every frame of each",
        "sequence is stepped and drawn with SDL's software renderer by `brixel-sim --profile --size W H`.",
        "Times in milliseconds; *step* is the game's frame (update, tasks, tweens, physics), *draw* the",
        "drawing, *frame* both. The budget is a P99 frame of 8 ms at 540 × 960 and 16.7 ms at 1080 × 1920.",
        "",
        "| sequence | what | size | frames | step P99 | draw P50 | draw P99 | frame P50 | frame P90 | frame P99 | frame max |",
        "| --- | --- | --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |",
    ]
    whats = {n: w for n, _, w in SEQUENCES}
    for r in rows:
        lines.append("| " + " | ".join([r[0], whats[r[0]], *r[1:]]) + " |")
    lines += ["", "The sequences' scripts are in `bench/sequences/`."]
    (ROOT / a.out).write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()

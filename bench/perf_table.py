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
    "## How a frame is drawn",
    "",
    "Into a surface (these figures, screenshots, the window of a machine without a GPU) the renderer",
    "draws with the engine's own pixel routines (`host/SoftBlit*`: AVX2 or SSE2 with the plain code as",
    "reference and fallback) instead of SDL's blitter. A turned or mirrored copy is sampled between",
    "pixels over only the pixels it covers, where SDL turned it through two new surfaces the size of",
    "the box around it (a long thin laser beam's box is mostly clear). The frame is recorded, then set",
    "out as pixel operations, then carried out in horizontal bands on up to eight threads; a light",
    "frame runs on one. Only the boxes that changed since the last frame are drawn again, and the",
    "still start of the frame (the board under what moves) is kept composed.",
    "",
    "Rasterising SVGs was the other cost. A frame's new pictures start rasterising on workers as soon",
    "as they are recorded; an animation that outgrows its raster draws from the nearest one while a",
    "bigger one is made on a worker, taken six frames later (the same frame on every run); strips",
    "longer than the screen are rasterised at the screen's length; a one-colour picture (the shade)",
    "is a filled rectangle; a text scaling in is drawn scaled until its size holds. `BRIXEL_RASTER_LOG=1`",
    "lists what still rasterises while drawing, `BRIXEL_PROFILE_EACH=1` prints every frame.",
    "",
    "What the P99 still holds: the frame where new screens appear (the goals panel, the booster",
    "panel: new texts rendered with outline and new pictures rasterised, 10–30 ms at 1080 × 1920) and",
    "a scene's first frame (every picture rasterised, 35–90 ms), which is one frame in each sequence.",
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

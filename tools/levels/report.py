#!/usr/bin/env python3
"""The difficulty report of the shipped levels: the planner bot plays each level, the star
thresholds are set from its winning scores, and the curve is drawn.

  tools/levels/report.py [--plays N] [--jobs J] [--first A] [--last B] [--keep-stars]

Writes docs/levels/curve.csv (one row a level) and docs/levels/curve.png (win rate per level
over the target band), and, unless --keep-stars, the thresholds score1/2/3 into each level file
and tools/levels/accepted.csv by the STAR RULE of calibrate.py (5th percentile of winning
scores rounded down to 10, median, 85th percentile). The plays use seeds 100000 and up, which
the calibration never saw. `make levels-report` runs it with 500 plays a level.
"""
import csv
import json
import pathlib
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import calibrate  # noqa: E402
import pngplot  # noqa: E402

ROOT = HERE.parents[1]
OUT = ROOT / "docs" / "levels"
REPORT_SEED = 100000


def arg(args, name, default):
    return type(default)(args[args.index(name) + 1]) if name in args else default


def main():
    args = sys.argv[1:]
    plays = arg(args, "--plays", 500)
    jobs = arg(args, "--jobs", 5)
    first = arg(args, "--first", 1)
    last = arg(args, "--last", 450)
    keep = "--keep-stars" in args
    plan = json.loads((HERE / "plan.json").read_text())
    OUT.mkdir(parents=True, exist_ok=True)
    start = time.time()
    rows = []
    for n in range(first, last + 1):
        path = calibrate.LEVELS / f"{n}.json"
        if not path.exists():
            break
        with tempfile.NamedTemporaryFile(suffix=".json") as rep:
            subprocess.run([str(calibrate.SIM), "--level", str(n), "--autoplay", "planner", "--runs", str(plays),
                            "--jobs", str(jobs), "--seed", str(REPORT_SEED), "--continues", "2", "--report", rep.name], check=True,
                           stdout=subprocess.DEVNULL)
            r = json.load(open(rep.name))
        level = json.loads(path.read_text())
        # The bot takes up to two continues; a play is the same game as one without them until
        # its first continue, so a win with none is a win without continues.
        ps = r["plays"]
        clean = [p for p in ps if p["won"] and p["continues"] == 0]
        win0 = len(clean) / len(ps)
        win1 = sum(1 for p in ps if p["won"] and p["continues"] <= 1) / len(ps)
        win2 = sum(1 for p in ps if p["won"]) / len(ps)
        wins = sorted(p["score"] for p in clean)
        s1, s2, s3 = calibrate.stars(wins) if wins else (level["score1"], level["score2"], level["score3"])
        if not keep:
            level["score1"], level["score2"], level["score3"] = s1, s2, s3
            path.write_text(json.dumps(level, indent=1) + "\n")
        one_star = sum(1 for s in wins if s >= s1) / len(wins) if wins else 0
        shares = [sum(1 for s in wins if s >= t) / len(wins) if wins else 0 for t in (s1, s2, s3)]
        target = plan.get(str(n), {}).get("target", 0)
        lo, hi = calibrate.band(n, target)
        rows.append(dict(level=n, limit_type=level["limitType"], limit=level["limit"], target=target, band_low=lo,
                         band_high=hi, plays=plays, win_rate=round(win0, 3), win_1_continue=round(win1, 3),
                         win_2_continues=round(win2, 3), wins_with_a_star=round(one_star, 3),
                         score1=s1, score2=s2, score3=s3,
                         wins_2_stars=round(shares[1], 3), wins_3_stars=round(shares[2], 3),
                         taps=round(r["tapsMean"], 1), boosters_made=round(r["boostersMade"], 2),
                         boosters_fired=round(r["boostersFired"], 2),
                         left_mean=round(sum(p["limitLeft"] for p in clean) / len(clean), 1) if clean else 0))
        print(f"level {n}: win {win0:.2f} (target {target:.2f}) stars {s1}/{s2}/{s3}", flush=True)
    elapsed = time.time() - start
    # Rows of levels outside this run stay (a report may be made in parts).
    merged = {}
    if (OUT / "curve.csv").exists():
        with open(OUT / "curve.csv") as f:
            for old in csv.DictReader(f):
                merged[int(old["level"])] = old
    for row in rows:
        merged[row["level"]] = row
    rows = [merged[k] for k in sorted(merged)]
    for row in rows:
        for key in ("level", "plays", "score1", "score2", "score3", "limit"):
            row[key] = int(row[key])
        for key in ("target", "band_low", "band_high", "win_rate"):
            row[key] = float(row[key])
    with open(OUT / "curve.csv", "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=list(rows[0].keys()))
        w.writeheader()
        w.writerows(rows)
    if not keep:
        accepted = calibrate.load_rows()
        for row in rows:
            if row["level"] in accepted:
                accepted[row["level"]].update(score1=row["score1"], score2=row["score2"], score3=row["score3"])
        calibrate.save_rows(accepted)
    pngplot.curve(OUT / "curve.png", rows)
    out_of_band = [r["level"] for r in rows if not (r["band_low"] <= r["win_rate"] <= r["band_high"])]
    print(f"{len(rows)} levels, {plays} plays each, {elapsed:.0f} s; outside the band: {out_of_band}")


if __name__ == "__main__":
    main()

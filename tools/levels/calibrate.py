#!/usr/bin/env python3
"""Fits each level to its target win rate with the planner bot, sets its star thresholds, and
records what it accepted in tools/levels/accepted.csv.

  tools/levels/calibrate.py FIRST LAST [--plays N] [--jobs J]   # play, fit, write
  tools/levels/calibrate.py --apply                              # rewrite the files from the CSV

For a level (a draft from draft_levels.py has a generous limit):
 1. the planner plays it N times; a win with k moves (or seconds) left used limit - k;
 2. the limit becomes the smallest one at which the target share of those plays would still
    win (levels 1 to 30 keep their limit while they are within the band);
 3. the planner plays it N times more at that limit; the level is kept when the win rate is
    within 0.12 of the target (levels 1 to 20: at least 0.9; never under 0.15), else the limit
    moves a step and it plays again (three tries; then a draft gets a new seed);
 4. the stars come from the winning scores of the last run (STAR RULE below).
The remaining-moves award is on for every moves level from 7 on.

STAR RULE: score1 is the 5th percentile of winning scores rounded down to 10, so nearly every
win earns a star; score2 the median and score3 the 85th percentile, rounded to 10; each at least
10 above the one before.
"""
import csv
import json
import math
import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
LEVELS = ROOT / "assets" / "Levels"
SIM = ROOT / "build" / "brixel-sim"
CSV = HERE / "accepted.csv"
FIELDS = ["level", "seed", "target", "plays", "win_rate", "limit_type", "limit", "score1", "score2", "score3",
          "award"]


def play(path, plays, jobs, seed):
    with tempfile.NamedTemporaryFile(suffix=".json") as rep:
        subprocess.run([str(SIM), "--level", str(path), "--autoplay", "planner", "--runs", str(plays), "--jobs",
                        str(jobs), "--seed", str(seed), "--report", rep.name], check=True,
                       stdout=subprocess.DEVNULL)
        return json.load(open(rep.name))


def percentile(values, q):
    if not values:
        return 0
    v = sorted(values)
    pos = q * (len(v) - 1)
    lo = math.floor(pos)
    hi = min(len(v) - 1, lo + 1)
    return v[lo] + (v[hi] - v[lo]) * (pos - lo)


def stars(winning):
    s1 = max(10, int(percentile(winning, 0.05)) // 10 * 10)
    s2 = max(s1 + 10, int(round(percentile(winning, 0.50) / 10.0)) * 10)
    s3 = max(s2 + 10, int(round(percentile(winning, 0.85) / 10.0)) * 10)
    return s1, s2, s3


def band(n, target):
    if n <= 20:
        return 0.90, 1.0
    return round(max(0.15, target - 0.12), 2), round(min(1.0, target + 0.12), 2)


def load_rows():
    if not CSV.exists():
        return {}
    with open(CSV) as f:
        return {int(r["level"]): r for r in csv.DictReader(f)}


def save_rows(rows):
    with open(CSV, "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=FIELDS)
        w.writeheader()
        for n in sorted(rows):
            w.writerow({k: rows[n][k] for k in FIELDS})


def apply_row(row):
    path = LEVELS / f"{row['level']}.json"
    level = json.loads(path.read_text())
    level["limit"] = int(row["limit"])
    level["score1"], level["score2"], level["score3"] = int(row["score1"]), int(row["score2"]), int(row["score3"])
    level["awardBoostersWithRemainingMoves"] = row["award"] in ("1", "True", "true", True)
    path.write_text(json.dumps(level, indent=1) + "\n")


def fit_limit(plays_done, limit, want):
    """The smallest limit at which a share `want` of these plays still wins. The planner does not
    look at the limit, so a play with the same seed and a lower limit is the same game up to the
    limit: it wins exactly when it needed no more than that."""
    used = sorted(limit - p["limitLeft"] for p in plays_done if p["won"])
    k = math.ceil(want * len(plays_done)) - 1
    if k >= len(used):
        return None
    return max(5, used[max(0, k)])


def too_short(level, limit):
    return limit < (12 if level["limitType"] == "Moves" else 30)


def calibrate(n, plan, plays, jobs):
    import draft_levels
    target = plan[str(n)]["target"]
    lo, hi = band(n, target)
    path = LEVELS / f"{n}.json"
    if n > 30:
        # A draft: one run with a generous limit gives the limit for the target; a draft the
        # planner cannot win often enough even then gets a new seed.
        best = None
        for attempt in range(4):
            if attempt > 0:
                plan[str(n)]["longer"] = False
                entry = draft_levels.plan_entry(n, attempt)
                draft_levels.write(entry)
                plan[str(n)].update(seed=entry["seed"], things=entry["things"], shape=entry["shape"],
                                    limitType=entry["limitType"])
            level = json.loads(path.read_text())
            run = play(path, plays, jobs, 1)
            limit = fit_limit(run["plays"], level["limit"], target)
            if limit is not None and too_short(level, limit) and not plan[str(n)].get("longer"):
                # over in a handful of moves: give the same draft more to do and fit it again
                entry = draft_levels.plan_entry(n, (plan[str(n)]["seed"] - draft_levels.SEED_BASE) % 100, True)
                draft_levels.write(entry)
                plan[str(n)]["longer"] = True
                level = json.loads(path.read_text())
                run = play(path, plays, jobs, 1)
                limit = fit_limit(run["plays"], level["limit"], target)
            if limit is not None:
                best = (level, run, limit)
                break
            if best is None or run["winRate"] > best[1]["winRate"]:
                best = (level, run, level["limit"], plan[str(n)].copy())
        level, run, limit = best[0], best[1], best[2]
        if len(best) > 3:
            # no draft reached the target: the easiest one keeps its generous limit
            entry = draft_levels.plan_entry(n, (best[3]["seed"] - draft_levels.SEED_BASE) % 100)
            draft_levels.write(entry)
            plan[str(n)].update(best[3])
            level = json.loads(path.read_text())
        wins = sum(1 for p in run["plays"] if p["won"] and level["limit"] - p["limitLeft"] <= limit)
        award = level["limitType"] == "Moves"
        scores = [p["score"] for p in run["plays"] if p["won"]]
        s1, s2, s3 = stars(scores)
        return dict(level=n, seed=plan[str(n)].get("seed", ""), target=target, plays=plays,
                    win_rate=round(wins / plays, 3), limit_type=level["limitType"], limit=limit,
                    score1=s1, score2=s2, score3=s3, award=int(award))
    level = json.loads(path.read_text())
    award = level["limitType"] == "Moves" and n >= 7
    level["awardBoostersWithRemainingMoves"] = award
    path.write_text(json.dumps(level, indent=1) + "\n")
    result = play(path, plays, jobs, 1)
    limit = level["limit"]
    for _ in range(4):
        if lo <= result["winRate"] <= hi:
            break
        step = max(1, limit // 12)
        limit = limit + step if result["winRate"] < lo else max(3, limit - step)
        level["limit"] = limit
        path.write_text(json.dumps(level, indent=1) + "\n")
        result = play(path, plays, jobs, 1000)
    s1, s2, s3 = stars(result["winningScores"])
    return dict(level=n, seed=plan[str(n)].get("seed", ""), target=target, plays=plays,
                win_rate=round(result["winRate"], 3), limit_type=level["limitType"], limit=level["limit"],
                score1=s1, score2=s2, score3=s3, award=int(award))


def main():
    args = sys.argv[1:]
    rows = load_rows()
    if args and args[0] == "--apply":
        for row in rows.values():
            apply_row(row)
        return
    plays, jobs = 40, 6
    if "--plays" in args:
        plays = int(args[args.index("--plays") + 1])
    if "--jobs" in args:
        jobs = int(args[args.index("--jobs") + 1])
    first, last = int(args[0]), int(args[1])
    sys.path.insert(0, str(HERE))
    plan_file = HERE / "plan.json"
    plan = json.loads(plan_file.read_text())
    for n in range(first, last + 1):
        row = calibrate(n, plan, plays, jobs)
        apply_row(row)
        # Read again before writing: calibrations of other ranges may run beside this one.
        rows = load_rows()
        rows[n] = row
        save_rows(rows)
        fresh = json.loads(plan_file.read_text())
        fresh[str(n)] = plan[str(n)]
        plan_file.write_text(json.dumps(dict(sorted(fresh.items(), key=lambda kv: int(kv[0]))), indent=1) + "\n")
        print(f"level {n}: target {row['target']:.2f} win {row['win_rate']:.2f} limit {row['limit']} "
              f"stars {row['score1']}/{row['score2']}/{row['score3']}", flush=True)


if __name__ == "__main__":
    main()

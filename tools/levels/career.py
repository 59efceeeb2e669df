#!/usr/bin/env python3
"""A bot player's career over every shipped level, with the economy of the configuration data.

  tools/levels/career.py [--players N] [--seed S]

Each simulated player starts as a new player does (initialCoins, full lives, the free first
spin of the lucky wheel) and plays the levels in order until each is won. An attempt is won
with the level's planner win rate of docs/levels/curve.csv; on a loss the player buys the
first continue when the coins allow it and the second one after it, and the attempt is then won
with the measured win rates with one and two continues; otherwise a life is spent. A win earns
the stars the planner's wins earn (the shares in curve.csv), stars open the star boxes of
assets/Data/GameConfig.textproto in order (the last one repeats), and their coins are counted.
No ads run in this release, so the wheel pays only its first spin and the free reward nothing.

Writes docs/levels/career.csv (per level: mean coins, continues bought, lives spent) and
docs/levels/career.png (mean coins after each level, with the 10th to 90th percentile band;
the red line is the price of a first continue), and prints a table per 50 levels.
"""
import csv
import json
import pathlib
import random
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import pngplot  # noqa: E402

ROOT = HERE.parents[1]
OUT = ROOT / "docs" / "levels"


def boxes():
    text = (ROOT / "assets" / "Data" / "GameConfig.textproto").read_text()
    return [(int(a), int(b)) for a, b in re.findall(r"rewardBoxs\s*\{\s*uId:\s*\d+\s*starCnt:\s*(\d+)\s*rewardCoin:\s*(\d+)",
                                                      text)]


def first_spin_coins():
    text = (ROOT / "assets" / "Data" / "GameConfig.textproto").read_text()
    m = re.search(r"rewardLuckys\s*\{\s*uId:\s*1\s*RewardTypes:\s*(\d+)\s*value:\s*(\d+)", text)
    return int(m.group(2)) if m and m.group(1) == "1" else 0


def percentile(v, q):
    v = sorted(v)
    return v[min(len(v) - 1, int(q * (len(v) - 1) + 0.5))]


def main():
    args = sys.argv[1:]
    players = int(args[args.index("--players") + 1]) if "--players" in args else 300
    seed = int(args[args.index("--seed") + 1]) if "--seed" in args else 1
    cfg = json.loads((ROOT / "assets" / "game_configuration.json").read_text())
    with open(OUT / "curve.csv") as f:
        levels = list(csv.DictReader(f))
    table = boxes()
    rng = random.Random(seed)
    n_levels = len(levels)
    coins_after = [[0] * players for _ in range(n_levels)]
    cont = [0] * n_levels
    lives_spent = [0] * n_levels
    affordable = [0] * n_levels  # losses at which the first continue was affordable
    losses = [0] * n_levels
    earned = [0] * n_levels
    spent = [0] * n_levels
    for p in range(players):
        coins = cfg["initialCoins"] + first_spin_coins()
        stars = spent_stars = box = 0
        for i, lv in enumerate(levels):
            time_level = lv["limit_type"] == "Time"
            first = cfg["firstExtraTimeCost" if time_level else "firstExtraMovesCost"]
            later = cfg["extraTimeCost" if time_level else "extraMovesCost"]
            w0, w1, w2 = float(lv["win_rate"]), float(lv["win_1_continue"]), float(lv["win_2_continues"])
            for _ in range(1000):
                r = rng.random()
                if r < w0:
                    break
                losses[i] += 1
                if coins >= first:
                    affordable[i] += 1
                    coins -= first
                    spent[i] += first
                    cont[i] += 1
                    if r < w1:
                        break
                    if coins >= later:
                        coins -= later
                        spent[i] += later
                        cont[i] += 1
                        if r < w2:
                            break
                lives_spent[i] += 1
            r = rng.random()
            got = 3 if r < float(lv["wins_3_stars"]) else 2 if r < float(lv["wins_2_stars"]) else \
                1 if r < float(lv["wins_with_a_star"]) else 0
            stars += got
            while table:
                need, reward = table[min(box, len(table) - 1)]
                if stars - spent_stars < need:
                    break
                spent_stars += need
                coins += reward
                earned[i] += reward
                box += 1
            coins_after[i][p] = coins
    rows = []
    for i, lv in enumerate(levels):
        rows.append(dict(level=lv["level"], coins_mean=round(sum(coins_after[i]) / players),
                         coins_p10=percentile(coins_after[i], 0.1), coins_p90=percentile(coins_after[i], 0.9),
                         continues=round(cont[i] / players, 3), lives_spent=round(lives_spent[i] / players, 3),
                         coins_earned=round(earned[i] / players, 1), coins_spent=round(spent[i] / players, 1),
                         losses=round(losses[i] / players, 3),
                         continue_affordable=round(affordable[i] / losses[i], 3) if losses[i] else ""))
    with open(OUT / "career.csv", "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=list(rows[0].keys()))
        w.writeheader()
        w.writerows(rows)
    lines = ["| levels | coins earned | coins spent | continues bought | lives spent a level | "
             "losses with a continue affordable | coins after |", "|---|---|---|---|---|---|---|"]
    for a in range(0, n_levels, 50):
        part = rows[a:a + 50]
        loss = sum(losses[a:a + 50])
        aff = sum(affordable[a:a + 50])
        lines.append(f"| {part[0]['level']}-{part[-1]['level']} | {sum(r['coins_earned'] for r in part):.0f} | "
                     f"{sum(r['coins_spent'] for r in part):.0f} | {sum(r['continues'] for r in part):.1f} | "
                     f"{sum(r['lives_spent'] for r in part) / len(part):.2f} | "
                     f"{(100 * aff / loss) if loss else 0:.0f} % | {part[-1]['coins_mean']} |")
    total_cont = sum(cont) / players
    lines.append(f"\n{players} players; a continue bought every {n_levels / max(total_cont, 1e-9):.1f} levels "
                 f"on average; {sum(lives_spent) / players / n_levels:.2f} lives spent a level.")
    (OUT / "career.md").write_text("\n".join(lines) + "\n")
    print("\n".join(lines))
    xs = [int(r["level"]) for r in rows]
    top = max(r["coins_p90"] for r in rows) * 1.1 + 1
    step = max(500, int(top / 5 / 500 + 1) * 500)
    ch = pngplot.Chart(1400, 460, 0.5, max(xs) + 0.5, top, list(range(0, int(top) + 1, step)),
                       [1] + list(range(50, max(xs) + 1, 50)))
    ch.band(xs, [r["coins_p10"] for r in rows], [r["coins_p90"] for r in rows], (215, 225, 245))
    ch.c.line(ch.left, ch.Y(cfg["firstExtraMovesCost"]), ch.right, ch.Y(cfg["firstExtraMovesCost"]),
              (230, 120, 120))
    ch.series(xs, [r["coins_mean"] for r in rows], (40, 90, 200), width=2)
    ch.save(OUT / "career.png")


if __name__ == "__main__":
    main()

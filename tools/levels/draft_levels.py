#!/usr/bin/env python3
"""Drafts levels 31 to 450 from a seed per level and writes the plan the calibration follows.

  tools/levels/draft_levels.py [FIRST LAST]      # default 31 450

Levels 31 to 60 follow the designed table HAND below: each names its shape, what it brings and
its limit type, and the seed only places the cells. From 61 on the seeded generator picks them
too, from what earlier levels have already shown (a thing appears in a combination only after a
gentle level of its own: levels 11 to 30, then 31 to 60 again in new shapes).

A draft has a generous limit; tools/levels/calibrate.py plays it with the planner and sets the
limit for the level's target win rate and the star thresholds, so a draft is not a level yet.
The target of each level comes from the curve below: levels 1 to 20 at 90 % or more, then a
saw-tooth from about 85 % down to 35 % with the hard level every 8 to 12 levels (its cycle
length drawn from the seed), followed by an easy one.

Board cells are the tokens of make_special_levels.py. Writes assets/Levels/N.json and
tools/levels/plan.json (level -> seed, target, what it holds). Deterministic: same seeds, same
files.
"""
import json
import pathlib
import random
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from make_special_levels import goal, tile  # noqa: E402

ROOT = HERE.parents[1]
SEED_BASE = 15_000

# What a level may hold, with the goal it brings. 'big' things take 2 x 2 cells.
THINGS = {
    'Stone': dict(token='Stone', goal='Stone'),
    'Box': dict(token='Box', goal='Box'),  # a crate of one of the level's colours
    'Ball': dict(token='Ball', goal='Ball'),
    'LifeBox': dict(token='LifeBox:2', goal='LifeBox'),
    'Ice': dict(blocker='*', goal='Ice'),
    'Bubble': dict(blocker='~', goal='Bubble'),
    'Lamp': dict(token='Lamp', goal='Lamp'),
    'Honey': dict(token='Honey', goal='Honey'),
    'Watermelon': dict(token='Watermelon', goal='Watermelon'),
    'MetalBox': dict(token='MetalBox', goal='MetalBox'),
    'Egg': dict(token='Egg', goal='Egg'),
    'GemBox': dict(token='GemBox:2', goal='GemBox'),
    'Shell': dict(token='Shell:1', goal='Shell'),
    'Collectable': dict(token='Collectable', goal='Collectable'),
    'BigCollectable': dict(token='BigCollectable', goal='BigCollectable', big=True),
    'BigBearPool': dict(token='BigBearPool', goal='BigBear', big=True),
    'CanPool': dict(token='CanPool', goal='Can', big=True),
    'SmallHorse': dict(token='SmallHorse', goal='SmallHorse'),
    'Jelly': dict(token='Jelly', goal='Jelly'),
    'CarrotPot': dict(token='CarrotPot', goal='Carrot'),
    'Fish': dict(token='Fish', goal='Ice'),
    'Boosters': dict(),  # bombs and dynamite waiting on the board
}
# Where each thing first appears on its own (levels 11 to 30).
INTRODUCED = {
    'Stone': 11, 'Box': 12, 'Ball': 13, 'LifeBox': 14, 'Ice': 15, 'Bubble': 16, 'Boosters': 17, 'Lamp': 18,
    'Honey': 18, 'Watermelon': 19, 'MetalBox': 19, 'Egg': 20, 'GemBox': 21, 'Shell': 22, 'Collectable': 23,
    'BigCollectable': 24, 'BigBearPool': 25, 'CanPool': 26, 'SmallHorse': 26, 'Jelly': 27, 'CarrotPot': 28,
    'Fish': 29,
}

# Levels 31 to 60: (shape, things, limit type). The first run shows each thing again alone on a
# new board; the second pairs things a player has met twice.
HAND = [
    ('corners', ['Stone'], 'Moves'), ('hole', ['Box'], 'Moves'), ('rect', [], 'Time'),
    ('diamond', ['Ball'], 'Moves'), ('notch', ['Ice'], 'Moves'), ('columns', ['LifeBox'], 'Moves'),
    ('hourglass', ['Bubble'], 'Moves'), ('rect', ['Boosters'], 'Time'), ('steps', ['Lamp'], 'Moves'),
    ('corners', ['Honey'], 'Moves'), ('hole', ['Watermelon'], 'Moves'), ('frame', ['MetalBox', 'Boosters'], 'Moves'),
    ('rect', ['Egg'], 'Moves'), ('notch', ['GemBox'], 'Moves'), ('diamond', ['Shell'], 'Moves'),
    ('rect', ['Collectable'], 'Moves'), ('corners', ['BigCollectable'], 'Moves'), ('hole', ['Ice'], 'Time'),
    ('rect', ['BigBearPool'], 'Moves'), ('steps', ['CanPool'], 'Moves'), ('columns', ['SmallHorse'], 'Moves'),
    ('rect', ['Jelly'], 'Moves'), ('corners', ['CarrotPot'], 'Moves'), ('notch', ['Fish'], 'Moves'),
    ('hole', ['Stone', 'Ice'], 'Moves'), ('diamond', ['Box', 'Ball'], 'Moves'), ('rect', ['Bubble', 'Lamp'], 'Moves'),
    ('hourglass', ['LifeBox', 'Boosters'], 'Moves'), ('corners', ['Honey', 'Watermelon'], 'Moves'),
    ('frame', ['Stone', 'Box', 'Ice'], 'Moves'),
]

SHAPES = ['rect', 'corners', 'hole', 'diamond', 'notch', 'columns', 'hourglass', 'steps', 'frame']


def make_curve(last=450):
    curve = {}
    for n in range(1, 21):
        curve[n] = 0.95
    rng = random.Random(SEED_BASE)
    n = 21
    while n <= last:
        length = rng.randint(8, 12)
        # the level after a hard one is easy; the cycle then climbs to its hard level
        depth = rng.uniform(0.30, 0.40)
        for k in range(length):
            if n > last:
                break
            if k == length - 1:
                curve[n] = round(depth, 2)
            else:
                frac = k / max(1, length - 2)
                curve[n] = round(0.85 - (0.85 - 0.50) * frac + rng.uniform(-0.04, 0.04), 2)
            n += 1
    return curve


CURVE = make_curve()


def shape_mask(shape, w, h, rng):
    """Cells outside the field."""
    out = set()
    if shape == 'corners':
        for x, y in [(0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)]:
            out.add((x, y))
        if w >= 8:
            out |= {(1, 0), (w - 2, 0)}
    elif shape == 'hole':
        cx, cy = w // 2, h // 2
        out |= {(cx, cy), (cx - (1 - w % 2), cy)} if w % 2 == 0 else {(cx, cy)}
        if h >= 8:
            out |= {(x, cy - 1) for x, _ in list(out)}
    elif shape == 'diamond':
        for y in range(h):
            d = min(y, h - 1 - y)
            cut = max(0, 2 - d)
            for x in range(cut):
                out.add((x, y))
                out.add((w - 1 - x, y))
    elif shape == 'notch':
        for x in range(w // 2 - 1, w // 2 + 1 + w % 2):
            out.add((x, 0))
    elif shape == 'columns':
        x = w // 2
        for y in range(2, h - 2):
            out.add((x, y))
    elif shape == 'hourglass':
        mid = h // 2
        for x in (0, w - 1):
            for y in range(mid - 1, mid + 1):
                out.add((x, y))
    elif shape == 'steps':
        for y in range(h):
            if y < 3:
                for x in range(3 - y):
                    out.add((w - 1 - x, y))
    elif shape == 'frame':
        for x in range(2, w - 2):
            for y in range(2, h - 3):
                if x in (2, w - 3) or y in (2, h - 4):
                    continue
                out.add((x, y))
        if len(out) > w * h // 4:
            out = set(list(sorted(out))[: w * h // 4])
    return out


def draft(n, seed, shape=None, things=None, limit_type=None):
    rng = random.Random(seed)
    gen = things is None
    stage = min(1.0, (n - 30) / 300)  # how far into the game: bigger boards, more things
    if shape is None:
        shape = rng.choice(SHAPES)
    if limit_type is None:
        limit_type = 'Time' if rng.random() < 0.13 else 'Moves'
    if things is None:
        pool = [t for t, first in INTRODUCED.items() if first < 31]
        count = rng.choices([1, 2, 3], weights=[5, 4 + 4 * stage, 1 + 4 * stage])[0]
        if limit_type == 'Time':
            pool = [t for t in pool if t in ('Stone', 'Ice', 'Ball', 'Boosters', 'Box')]
            count = min(count, 1)
        things = rng.sample(pool, count)
        # two big things hardly fit on one board
        bigs = [t for t in things if THINGS[t].get('big')]
        for extra in bigs[1:]:
            things.remove(extra)
    w = rng.randint(7, 8 + (1 if stage > 0.2 else 0))
    h = rng.randint(7 + int(stage > 0.1), 9 + int(stage > 0.4))
    colours = rng.choices([3, 4, 5, 6], weights=[1, 6, 4 + 3 * stage, stage * 2])[0]
    if limit_type == 'Time':
        colours = min(colours, 4)
    out = shape_mask(shape, w, h, rng)
    grid = [['.' if (x, y) not in out else '#' for x in range(w)] for y in range(h)]
    inside = [(x, y) for y in range(h) for x in range(w) if grid[y][x] == '.']
    free = [c for c in inside if c[1] >= 1]
    rng.shuffle(free)
    goals = []
    used = set()

    def take(k, rows=None):
        got = []
        for c in free:
            if c in used or (rows and c[1] not in rows):
                continue
            got.append(c)
            used.add(c)
            if len(got) == k:
                break
        return got

    for t in things:
        kind = THINGS[t]
        if t == 'Boosters':
            for c in take(rng.randint(2, 3)):
                grid[c[1]][c[0]] = rng.choice(['H', 'V', 'D'])
            continue
        if kind.get('big'):
            spots = [(x, y) for (x, y) in inside if y >= 2 and x + 1 < w and
                     all(((x + dx, y - dy) in inside and (x + dx, y - dy) not in used) for dx in (0, 1) for dy in (0, 1))]
            if not spots:
                continue
            x, y = rng.choice(spots)
            for dx in (0, 1):
                for dy in (0, 1):
                    used.add((x + dx, y - dy))
                    grid[y - dy][x + dx] = 'BigSpot'
            grid[y][x] = kind['token']
            amount = {'BigCollectable': 1, 'BigBear': 3, 'Can': 3}[kind['goal']]
            goals.append(('block', kind['goal'], amount))
            continue
        if 'blocker' in kind:
            k = rng.randint(9, 14 + int(6 * stage))
            cells = take(k)
            for (x, y) in cells:
                grid[y][x] = grid[y][x] + kind['blocker']
            goals.append(('blocker', kind['goal'], len(cells)))
            continue
        if t == 'Fish':
            cells = take(2)
            for i, (x, y) in enumerate(cells):
                face = 3 if x < w // 2 else 2
                grid[y][x] = f"Fish:{face}"
            goals.append(('blocker', 'Ice', rng.randint(5, 8)))
            continue
        if t == 'Collectable':
            cells = take(rng.randint(2, 4), rows=range(1, h - 2))
            for (x, y) in cells:
                grid[y][x] = 'Collectable'
            goals.append(('block', 'Collectable', len(cells) + rng.randint(1, 3)))
            continue
        if t == 'Jelly':
            # Jelly spreads only when a move leaves it alone, so a goal above what is laid out
            # asks the player to let it grow first; the goal is what is on the board.
            cells = take(rng.randint(3, 5))
            for (x, y) in cells:
                grid[y][x] = 'Jelly'
            goals.append(('block', 'Jelly', len(cells)))
            continue
        if t == 'CarrotPot':
            cells = take(rng.randint(1, 2), rows=range(1, h - 1))
            for (x, y) in cells:
                grid[y][x] = 'CarrotPot'
            goals.append(('block', 'Carrot', 3 * len(cells) + rng.randint(0, 2)))
            continue
        k = rng.randint(5, 8 + int(4 * stage))
        cells = take(k)
        if t == 'Box':
            colour = rng.randint(1, colours)
            for (x, y) in cells:
                grid[y][x] = f"Box{colour}"
            goals.append(('block', f"Box{colour}", len(cells)))
            continue
        for (x, y) in cells:
            grid[y][x] = kind['token']
        goals.append(('block', kind['goal'], len(cells)))
    if not goals or rng.random() < 0.6:
        colour = rng.randint(1, colours)
        if not any(g[0] == 'block' and g[1] == f"Block{colour}" for g in goals):
            many = (45 if limit_type == 'Time' else 25) + int(15 * stage)
            goals.append(('block', f"Block{colour}", rng.randint(many - 8, many + 8)))
    if len(goals) == 1 and limit_type == 'Time' and rng.random() < 0.4:
        goals.append(('score', rng.randint(20, 30) * 100))
    limit = 60 if limit_type == 'Moves' else 150
    board = [" ".join(r) for r in grid]
    return dict(id=n, seed=seed, shape=shape, things=things, limitType=limit_type, colors=colours,
                goals=goals, board=board, limit=limit, collectable=25 if 'Collectable' in things else 0)


def write(entry):
    rows = [r.split() for r in entry["board"]]
    width = len(rows[0])
    level = {
        "id": entry["id"], "width": width, "height": len(rows),
        "tiles": [tile(c) for r in rows for c in r],
        "limitType": entry["limitType"], "limit": entry["limit"], "penalty": 0,
        "goals": [goal(g) for g in entry["goals"]],
        "availableColors": [f"ColorBlock{i}" for i in range(1, entry["colors"] + 1)],
        "score1": 100, "score2": 200, "score3": 300,
        "no3star": False, "awardBoostersWithRemainingMoves": entry["limitType"] == "Moves",
        "awardedBoosterType": "HorizontalBomb", "collectableChance": entry["collectable"],
        "availableBoosters": {"HorizontalBomb": True, "VerticalBomb": True, "Dynamite": True, "ColorBomb": True},
        "isGuide": False, "guideSetups": [],
    }
    (ROOT / "assets" / "Levels" / f"{entry['id']}.json").write_text(json.dumps(level, indent=1) + "\n")


def lengthen(entry):
    """A draft the planner finishes in a handful of moves gets more to do: its colour goal
    doubles, or it gets one."""
    colours = [g for g in entry["goals"] if g[0] == 'block' and g[1].startswith('Block')]
    if colours:
        entry["goals"] = [(g[0], g[1], g[2] * 2) if g in colours else g for g in entry["goals"]]
    else:
        many = 45 if entry["limitType"] == 'Time' else 25
        entry["goals"].append(('block', f"Block{1 + entry['seed'] % entry['colors']}", many))
    return entry


def plan_entry(n, attempt=0, longer=False):
    seed = SEED_BASE + n * 100 + attempt
    if n <= 60:
        shape, things, limit_type = HAND[n - 31]
        entry = draft(n, seed, shape, list(things), limit_type)
    else:
        entry = draft(n, seed)
    return lengthen(entry) if longer else entry


def main():
    first, last = (int(sys.argv[1]), int(sys.argv[2])) if len(sys.argv) > 2 else (31, 450)
    plan_file = HERE / "plan.json"
    plan = json.loads(plan_file.read_text()) if plan_file.exists() else {}
    for n in range(first, last + 1):
        # the seed and the lengthening the calibration chose, when there is one
        old = plan.get(str(n), {})
        attempt = (old["seed"] - SEED_BASE - n * 100) if "seed" in old else 0
        entry = plan_entry(n, attempt, old.get("longer", False))
        write(entry)
        plan[str(n)] = dict(seed=entry["seed"], target=CURVE[n], shape=entry["shape"], things=entry["things"],
                            limitType=entry["limitType"], longer=old.get("longer", False))
    for n in range(1, 31):
        plan.setdefault(str(n), {})["target"] = CURVE[n]
    plan_file.write_text(json.dumps(dict(sorted(plan.items(), key=lambda kv: int(kv[0]))), indent=1) + "\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the shipped level files under assets/Levels from the compact table below.

Each board is drawn as rows of cells: '.' a random colour block, '1'..'6' a colour block,
'#' a cell outside the field, '_' a cell that starts empty, 'S' stone, 'B' ball, 'C' a
collectable, 'H'/'V'/'D' a horizontal bomb, vertical bomb or dynamite, 'k' a box1, 'L' a life
box (life 3); a trailing '*' on a cell puts ice on it, '~' a bubble.
Deterministic: same table, same files.
"""
import json
import pathlib

BLOCK = {'.': 'RandomBlock', '#': 'Empty', '_': 'None', 'S': 'Stone', 'B': 'Ball', 'C': 'Collectable',
         'k': 'Box1', 'L': 'LifeBox'}
BOOSTER = {'H': 'HorizontalBomb', 'V': 'VerticalBomb', 'D': 'Dynamite'}

LEVELS = [
    dict(limit=20, colors=4, goals=[('block', 'Block1', 15)], stars=(1500, 3000, 4500), board=[
        "......", "......", "......", "......", "......", "......", "......"]),
    dict(limit=22, colors=4, goals=[('block', 'Block2', 20), ('block', 'Block3', 20)], stars=(2000, 3500, 5000),
         board=["#.....#", ".......", ".......", ".......", ".......", ".......", "#.....#"]),
    dict(limit=25, colors=5, goals=[('score', 4000)], stars=(4000, 6000, 8000), award=True, board=[
        ".......", ".......", "...H...", ".......", ".......", ".......", ".......", "......."]),
    dict(limit=25, colors=4, goals=[('blocker', 'Ice', 12)], stars=(2500, 4000, 6000), board=[
        ".......", ".......", ".*.*.*.*.*.*.*", ".......", ".*.*.*.*.*.*.*", ".......", "......."]),
    dict(limit=24, colors=4, goals=[('block', 'Stone', 8), ('block', 'Block4', 15)], stars=(2500, 4500, 6500),
         board=[".......", ".......", ".......", "SS...SS", ".......", "SS...SS", "......."]),
    dict(limit=60, colors=4, limitType='Time', goals=[('block', 'Block1', 25)], stars=(2000, 4000, 6000),
         board=["......", "......", "......", "......", "......", "......", "......", "......"]),
    dict(limit=26, colors=5, goals=[('block', 'Collectable', 3)], collectable=20, stars=(3000, 5000, 7000),
         board=["..C..C.", ".......", ".......", ".......", ".......", ".......", "......."]),
    dict(limit=28, colors=5, goals=[('blocker', 'Bubble', 10), ('block', 'Block5', 20)], stars=(3000, 5500, 8000),
         board=[".......", "..~..~..~.", ".......", "..~..~..~.", ".......", "..~..~..~.", ".......", "..~.~...."]),
]


def cells(row):
    out, i = [], 0
    while i < len(row):
        c, mark = row[i], None
        if i + 1 < len(row) and row[i + 1] in '*~':
            mark = row[i + 1]
            i += 1
        out.append((c, mark))
        i += 1
    return out


def tile(c, mark):
    blocker = {'*': 'Ice', '~': 'Bubble'}.get(mark, 'None')
    if c in BOOSTER:
        return {"$type": "Tessel.Game.Common.BoosterTile", "type": BOOSTER[c], "blockerType": blocker, "life": 1}
    t = {"$type": "Tessel.Game.Common.BlockTile", "blockerType": blocker, "life": 3 if c == 'L' else 1}
    t["type"] = f"Block{c}" if c in '123456' else BLOCK[c]
    return t


def goal(g):
    if g[0] == 'block':
        return {"$type": "Tessel.Game.Common.CollectBlockGoal", "blockType": g[1], "amount": g[2]}
    if g[0] == 'blocker':
        return {"$type": "Tessel.Game.Common.CollectBlockerGoal", "blockerType": g[1], "amount": g[2]}
    return {"$type": "Tessel.Game.Common.ReachScoreGoal", "score": g[1]}


def main():
    out_dir = pathlib.Path(__file__).resolve().parents[2] / "assets" / "Levels"
    out_dir.mkdir(parents=True, exist_ok=True)
    for n, entry in enumerate(LEVELS, start=1):
        rows = [cells(r) for r in entry["board"]]
        width = len(rows[0])
        assert all(len(r) == width for r in rows), f"level {n}: ragged board"
        level = {
            "id": n, "width": width, "height": len(rows),
            "tiles": [tile(c, m) for r in rows for (c, m) in r],
            "limitType": entry.get("limitType", "Moves"), "limit": entry["limit"], "penalty": 1,
            "goals": [goal(g) for g in entry["goals"]],
            "availableColors": [f"ColorBlock{i}" for i in range(1, entry["colors"] + 1)],
            "score1": entry["stars"][0], "score2": entry["stars"][1], "score3": entry["stars"][2],
            "no3star": False, "awardBoostersWithRemainingMoves": entry.get("award", True),
            "awardedBoosterType": "HorizontalBomb", "collectableChance": entry.get("collectable", 0),
            "availableBoosters": {"HorizontalBomb": True, "VerticalBomb": True, "Dynamite": True, "ColorBomb": True},
            "isGuide": False, "guideSetups": [],
        }
        (out_dir / f"{n}.json").write_text(json.dumps(level, indent=1) + "\n")


if __name__ == "__main__":
    main()

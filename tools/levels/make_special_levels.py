#!/usr/bin/env python3
"""Writes the shipped levels 11 to 30 under assets/Levels: the obstacles, blockers, big blocks,
shooters, spreaders and booster combos, one or two new things a level.

Boards are rows of cells separated by spaces:
  '.' random colour, '1'..'6' a colour block, '#' outside the field, '_' starts empty,
  'H' 'V' 'D' a horizontal bomb, vertical bomb or dynamite, 'K<n>' a colour bomb of Block<n>,
  any BlockType name ('Stone', 'Box2', 'Shell', 'BigSpot' ...);
  ':<n>' gives the cell's life (a fish's facing: 0 up, 1 down, 2 left, 3 right),
  a trailing '*' lays ice on the cell, '~' a bubble.
A 2 x 2 block is its type on the lower-left cell and 'BigSpot' on the other three.
Levels 1 to 10 come from make_levels.py; this script only writes its own files.
Deterministic: same table, same files. The limits and star thresholds the game ships are then
set by the planner bot: tools/levels/calibrate.py --apply writes them from tools/levels/accepted.csv.
"""
import json
import pathlib

FIRST = 11
BOOSTER = {'H': 'HorizontalBomb', 'V': 'VerticalBomb', 'D': 'Dynamite'}


def R(n, w=7):
    return " ".join(["."] * w)


LEVELS = [
    # 11: stones hold their cell and break when a group touches them.
    dict(limit=25, goals=[('block', 'Stone', 5)], stars=(1500, 2500, 3500), board=[
        R(0), R(0), R(0), ". Stone . Stone . Stone .", R(0), ". . Stone . Stone . .", R(0), R(0)]),
    # 12: crates that only their own colour breaks.
    dict(limit=25, goals=[('block', 'Box1', 4), ('block', 'Box2', 4)], stars=(1500, 2500, 3500), board=[
        R(0), R(0), ". Box1 . . . Box2 .", ". . . Box2 . . .", ". Box2 . . . Box1 .", R(0), ". Box1 . Box2 . Box1 .", R(0)]),
    # 13: balloons fall with the blocks and pop next to any group.
    dict(limit=22, goals=[('block', 'Ball', 6)], stars=(1500, 2500, 3500), board=[
        ". Ball . . . Ball .", R(0), ". . . Ball . . .", R(0), ". Ball . . . Ball .", R(0), ". . . Ball . . .", R(0)]),
    # 14: crates with several lives.
    dict(limit=28, goals=[('block', 'LifeBox', 4)], stars=(2000, 3000, 4000), board=[
        R(0), R(0), R(0), ". LifeBox:2 . . . LifeBox:2 .", R(0), ". . LifeBox:3 . LifeBox:3 . .", R(0), R(0)]),
    # 15: ice freezes a block until a neighbour or a blast breaks it.
    dict(limit=25, goals=[('blocker', 'Ice', 10)], stars=(1500, 2500, 3500), board=[
        R(0), ". .* . .* . .* .", R(0), ". .* . .* . .* .", R(0), ". .* . .* . .* .", R(0), ". . .* . .* . ."]),
    # 16: bubbles hold their tile; blasts burst them on colour blocks only.
    dict(limit=28, goals=[('blocker', 'Bubble', 8)], stars=(1500, 2500, 3500), board=[
        R(0), ". .~ . . . .~ .", R(0), ". . .~ . .~ . .", R(0), ". .~ . Stone~ . .~ .", R(0), ". . .~ . .~ . ."]),
    # 17: touching boosters combine.
    dict(limit=24, goals=[('score', 800)], stars=(800, 1000, 1200), award=True, board=[
        R(0), ". H H . . . .", R(0), R(0), ". . . . D D .", R(0), ". V . . . . .", ". D . . . . ."]),
    # 18: light bulbs and honey take two and three hits.
    dict(limit=30, goals=[('block', 'Lamp', 4), ('block', 'Honey', 2)], stars=(2000, 3000, 4000), board=[
        ". Lamp . . . Lamp .", R(0), R(0), ". . Honey . Honey . .", R(0), ". Lamp . . . Lamp .", R(0), R(0)]),
    # 19: watermelons; steel crates break only in blasts.
    dict(limit=33, goals=[('block', 'Watermelon', 3), ('block', 'MetalBox', 2)], stars=(2000, 3000, 4000), board=[
        R(0), ". Watermelon . . . Watermelon .", R(0), ". . D MetalBox H . .", R(0),
        ". . . Watermelon . . .", ". V . MetalBox . . .", R(0)]),
    # 20: eggs take the colour of the first block that cracks them.
    dict(limit=28, goals=[('block', 'Egg', 4)], stars=(2000, 3000, 4000), board=[
        R(0), ". Egg . . . Egg .", R(0), R(0), ". . Egg . Egg . .", R(0), R(0), R(0)]),
    # 21: gem chests close again after a move in which they were not hit.
    dict(limit=30, goals=[('block', 'GemBox', 3)], stars=(2000, 3000, 4000), board=[
        R(0), R(0), ". GemBox:2 . . . GemBox:2 .", R(0), ". . . GemBox:2 . . .", ". . . D . . .", R(0), R(0)]),
    # 22: oysters open and close every move; only an open one can be hit.
    dict(limit=30, goals=[('block', 'Shell', 4)], stars=(2000, 3000, 4000), board=[
        R(0), ". Shell:1 . . . Shell:2 .", R(0), R(0), ". Shell:2 . . . Shell:1 .", R(0), R(0), R(0)]),
    # 23: ducks leave the board at the bottom of their column.
    dict(limit=25, goals=[('block', 'Collectable', 4)], collectable=25, stars=(1500, 2500, 3500), board=[
        R(0), R(0), R(0), ". Collectable . . . Collectable .", R(0), ". . Collectable . Collectable . .", R(0), R(0)]),
    # 24: the giant duck leaves once nothing is under it.
    dict(limit=25, goals=[('block', 'BigCollectable', 1), ('block', 'Block2', 15)], stars=(1500, 2500, 3500),
         board=[R(0), R(0), R(0), R(0), R(0), R(0), ". . BigSpot BigSpot . . .", ". . BigCollectable BigSpot . . ."]),
    # 25: a big container releases a bear for every life it loses.
    dict(limit=28, goals=[('block', 'BigBear', 3)], stars=(2000, 3000, 4000), board=[
        R(0), R(0), R(0), ". . BigSpot BigSpot . . .", ". . BigBearPool BigSpot . . .", R(0), R(0), R(0)]),
    # 26: cans in their container; framed horses stand in the way.
    dict(limit=30, goals=[('block', 'Can', 3), ('block', 'SmallHorse', 2)], stars=(2000, 3000, 4000), board=[
        R(0), R(0), ". SmallHorse . . . SmallHorse .", R(0), ". . . BigSpot BigSpot . .", ". . . CanPool BigSpot . .",
        R(0), R(0)]),
    # 27: jelly spreads when a move leaves it alone.
    dict(limit=30, goals=[('block', 'Jelly', 4)], stars=(2000, 3000, 4000), board=[
        R(0), R(0), R(0), ". . Jelly . Jelly . .", R(0), ". Jelly . . . Jelly .", R(0), R(0)]),
    # 28: carrot pots throw a carrot at every hit.
    dict(limit=25, goals=[('block', 'Carrot', 6)], stars=(2000, 3000, 4000), board=[
        R(0), R(0), ". . . CarrotPot . . .", R(0), R(0), ". CarrotPot . . . . .", R(0), R(0)]),
    # 29: fish cover blocks with ice on the side they face.
    dict(limit=30, goals=[('blocker', 'Ice', 8)], stars=(2000, 3000, 4000), board=[
        R(0), ". . . .* . . .", ". Fish:3 . . . Fish:2 .", R(0), ". .* . . . .* .", R(0), ". . . Fish:0 . . .", R(0)]),
    # 30: everything together: a colour bomb, ice, stones and crates.
    dict(limit=30, goals=[('block', 'Stone', 4), ('blocker', 'Ice', 4), ('block', 'Box3', 2)],
         stars=(2500, 4000, 5500), board=[
             R(0), ". Stone . K3 . Stone .", ". .* . . . .* .", ". . Box3 . Box3 . .", R(0), ". .* Stone . Stone .* .",
             R(0), R(0)]),
]


def tile(token):
    blocker = 'None'
    while token and token[-1] in '*~':
        blocker = 'Ice' if token[-1] == '*' else 'Bubble'
        token = token[:-1]
    life = 1
    if ':' in token:
        token, life = token.split(':')
        life = int(life)
    if token in BOOSTER:
        return {"$type": "Tessel.Game.Common.BoosterTile", "type": BOOSTER[token], "blockerType": blocker, "life": 1}
    if token.startswith('K') and token[1:].isdigit():
        return {"$type": "Tessel.Game.Common.BoosterTile", "type": "ColorBomb", "blockerType": blocker,
                "life": int(token[1:])}
    names = {'.': 'RandomBlock', '#': 'Empty', '_': 'None'}
    kind = f"Block{token}" if token in '123456' and len(token) == 1 else names.get(token, token)
    return {"$type": "Tessel.Game.Common.BlockTile", "type": kind, "blockerType": blocker, "life": life}


def goal(g):
    if g[0] == 'block':
        return {"$type": "Tessel.Game.Common.CollectBlockGoal", "blockType": g[1], "amount": g[2]}
    if g[0] == 'blocker':
        return {"$type": "Tessel.Game.Common.CollectBlockerGoal", "blockerType": g[1], "amount": g[2]}
    return {"$type": "Tessel.Game.Common.ReachScoreGoal", "score": g[1]}


def main():
    out_dir = pathlib.Path(__file__).resolve().parents[2] / "assets" / "Levels"
    out_dir.mkdir(parents=True, exist_ok=True)
    for n, entry in enumerate(LEVELS, start=FIRST):
        rows = [r.split() for r in entry["board"]]
        width = len(rows[0])
        assert all(len(r) == width for r in rows), f"level {n}: ragged board"
        level = {
            "id": n, "width": width, "height": len(rows),
            "tiles": [tile(c) for r in rows for c in r],
            "limitType": "Moves", "limit": entry["limit"], "penalty": 0,
            "goals": [goal(g) for g in entry["goals"]],
            "availableColors": [f"ColorBlock{i}" for i in range(1, entry.get("colors", 4) + 1)],
            "score1": entry["stars"][0], "score2": entry["stars"][1], "score3": entry["stars"][2],
            "no3star": False, "awardBoostersWithRemainingMoves": entry.get("award", False),
            "awardedBoosterType": "HorizontalBomb", "collectableChance": entry.get("collectable", 0),
            "availableBoosters": {"HorizontalBomb": True, "VerticalBomb": True, "Dynamite": True, "ColorBomb": True},
            "isGuide": False, "guideSetups": [],
        }
        (out_dir / f"{n}.json").write_text(json.dumps(level, indent=1) + "\n")


if __name__ == "__main__":
    main()

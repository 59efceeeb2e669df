#!/usr/bin/env python3
"""Writes the shipped level files under assets/Levels from the compact table below.

Each board is drawn as rows of cells: '.' a random colour block, '1'..'6' a colour block,
'#' a cell outside the field, '_' a cell that starts empty (filled by the first refill),
'H'/'V'/'D' a horizontal bomb, vertical bomb or dynamite, 'K1'..'K6' a colour bomb of that colour.
The first ten levels teach what the board itself does: moves and time, collect and score goals,
the penalty for a tap without a match, boosters from big groups and the remaining-moves award.
Obstacles and blockers come with the levels after them.

Levels 1 to 4 and 9 carry a guide: steps of a tip, the cells the player may tap (given as
(col, row)) and the cell the hand points at. Their boards fix the colours around the guided
group, so the group is exactly the highlighted cells whatever the random colours are.
Deterministic: same table, same files. The limits and star thresholds the game ships are then
set by the planner bot: tools/levels/calibrate.py --apply writes them from tools/levels/accepted.csv.
"""
import json
import pathlib

BLOCK = {'.': 'RandomBlock', '#': 'Empty', '_': 'None'}

# The booster step of levels 2 to 4 highlights nothing of its own: the board points at the
# booster the step before made, once it has landed.
BOOSTER_STEP = dict(action='Tip', show=[], hand=None, tip='LB_GUIDE_TAP_BOOSTER', tipY=435)
BOOSTER = {'H': 'HorizontalBomb', 'V': 'VerticalBomb', 'D': 'Dynamite'}

LEVELS = [
    # 1: a few moves, one colour to collect, three colours so groups are easy to find.
    dict(limit=20, colors=3, goals=[('block', 'Block1', 12)], stars=(300, 500, 700), penalty=0, board=[
        "......", "......", "......", "......", ".2323.", "21113.", ".323.."],
         guide=[dict(action='Tip', show=[(1, 5), (2, 5), (3, 5)], hand=(2, 5), tip='LB_GUIDE_1_1', tipY=435),
                dict(action='ContinueTip', show=[], hand=None, tip='LB_GUIDE_1_2', tipY=0)]),
    # 2: two goals at once on a field with rounded-off corners.
    dict(limit=22, colors=4, goals=[('block', 'Block2', 15), ('block', 'Block3', 15)], stars=(500, 800, 1100),
         penalty=0, board=["#.....#", ".......", ".......", ".......", ".13131.", "1222223", "#13131#"],
         guide=[dict(action='Tip', show=[(c, 5) for c in range(1, 6)], hand=(3, 5), tip='LB_GUIDE_2_1', tipY=435),
                BOOSTER_STEP]),
    # 3: a tap without a match now costs a move.
    # The guide makes the booster in the middle of a column, so it falls before it is pointed at.
    dict(limit=20, colors=4, goals=[('block', 'Block4', 18)], stars=(500, 750, 1000), penalty=1, board=[
        ".......", "...1...", "..142..", "..241..", "..142..", "..241..", "..142.."],
         guide=[dict(action='Tip', show=[(3, r) for r in range(2, 7)], hand=(3, 4), tip='LB_GUIDE_3_1', tipY=435),
                BOOSTER_STEP]),
    # 4: a group of five makes a bomb; one waits on the board and a big group is laid out.
    dict(limit=20, colors=4, goals=[('block', 'Block1', 20)], stars=(300, 500, 700), penalty=1, board=[
        ".......", ".......", "...H...", "2323...", "11113..", "1232...", "3......"],
         guide=[dict(action='Tip', show=[(0, 4), (1, 4), (2, 4), (3, 4), (0, 5)], hand=(1, 4), tip='LB_GUIDE_4_1',
                     tipY=435),
                BOOSTER_STEP]),
    # 5: a score goal; bigger groups score more by making boosters.
    dict(limit=25, colors=4, goals=[('score', 1200)], stars=(1200, 1500, 1800), penalty=1, board=[
        "........", "........", "........", "........", "........", "........", "........"]),
    # 6: the clock instead of moves.
    dict(limit=60, colors=4, limitType='Time', goals=[('block', 'Block3', 25)], stars=(600, 900, 1200),
         penalty=2, board=["......", "......", "......", "......", "......", "......", "......", "......"]),
    # 7: moves left at the win turn into bombs.
    dict(limit=25, colors=4, goals=[('block', 'Block2', 15)], stars=(800, 1200, 1600), penalty=1, award=True,
         board=[".......", ".......", ".......", "...D...", ".......", ".......", "......."]),
    # 8: a field with a hole in the middle and cells that start empty.
    dict(limit=26, colors=4, goals=[('block', 'Block5', 15), ('block', 'Block1', 15)], stars=(800, 1200, 1600),
         penalty=1, award=True, colors_list=[1, 2, 4, 5], board=[
             "_______", ".......", "...#...", "..###..", "...#...", ".......", "......."]),
    # 9: the clock against a score, with a colour bomb to find.
    dict(limit=90, colors=5, limitType='Time', goals=[('score', 2000)], stars=(2000, 2600, 3200), penalty=3,
         board=["........", "........", "........", "...K2....", "........", "........", "........", "........"],
         guide=[dict(action='Tip', show=[(3, 3)], hand=(3, 3), tip='LB_GUIDE_9_1', tipY=-560)]),
    # 10: everything together: two colours and a score, few moves, the award.
    dict(limit=32, colors=4, goals=[('block', 'Block4', 12), ('block', 'Block6', 12), ('score', 1100)],
         stars=(1100, 1500, 1900), penalty=2, award=True, colors_list=[1, 4, 5, 6], board=[
             "##.....##", "#.......#", ".........", "....V....", ".........", ".........", "#.......#",
             "##.....##"]),
]


def cells(row):
    out, i = [], 0
    while i < len(row):
        c = row[i]
        if c == 'K':
            out.append(row[i:i + 2])
            i += 2
        else:
            out.append(c)
            i += 1
    return out


def tile(c):
    if c in BOOSTER:
        return {"$type": "Tessel.Game.Common.BoosterTile", "type": BOOSTER[c], "blockerType": "None", "life": 1}
    if c.startswith('K'):
        # A colour bomb's life names its colour: 1 is Block1.
        return {"$type": "Tessel.Game.Common.BoosterTile", "type": "ColorBomb", "blockerType": "None",
                "life": int(c[1])}
    t = {"$type": "Tessel.Game.Common.BlockTile", "blockerType": "None", "life": 1}
    t["type"] = f"Block{c}" if c in '123456' else BLOCK[c]
    return t


def goal(g):
    if g[0] == 'block':
        return {"$type": "Tessel.Game.Common.CollectBlockGoal", "blockType": g[1], "amount": g[2]}
    if g[0] == 'blocker':
        return {"$type": "Tessel.Game.Common.CollectBlockerGoal", "blockerType": g[1], "amount": g[2]}
    return {"$type": "Tessel.Game.Common.ReachScoreGoal", "score": g[1]}


def guide_setups(steps, width):
    def index(cell):
        return cell[1] * width + cell[0]
    return [{"setupId": i + 1, "action": st["action"], "showBlocks": [index(c) for c in st["show"]],
             "tipContext": st["tip"], "hand": index(st["hand"]) if st["hand"] is not None else -1, "tipY": st["tipY"]}
            for i, st in enumerate(steps)]


def main():
    out_dir = pathlib.Path(__file__).resolve().parents[2] / "assets" / "Levels"
    out_dir.mkdir(parents=True, exist_ok=True)
    # Only this table's files: levels after it come from make_special_levels.py.
    for old in out_dir.glob("*.json"):
        if old.stem.isdigit() and int(old.stem) <= len(LEVELS):
            old.unlink()
    for n, entry in enumerate(LEVELS, start=1):
        rows = [cells(r) for r in entry["board"]]
        width = len(rows[0])
        assert all(len(r) == width for r in rows), f"level {n}: ragged board"
        colours = entry.get("colors_list", list(range(1, entry["colors"] + 1)))
        level = {
            "id": n, "width": width, "height": len(rows),
            "tiles": [tile(c) for r in rows for c in r],
            "limitType": entry.get("limitType", "Moves"), "limit": entry["limit"], "penalty": entry["penalty"],
            "goals": [goal(g) for g in entry["goals"]],
            "availableColors": [f"ColorBlock{i}" for i in colours],
            "score1": entry["stars"][0], "score2": entry["stars"][1], "score3": entry["stars"][2],
            "no3star": False, "awardBoostersWithRemainingMoves": entry.get("award", False),
            "awardedBoosterType": "HorizontalBomb", "collectableChance": 0,
            "availableBoosters": {"HorizontalBomb": True, "VerticalBomb": True, "Dynamite": True, "ColorBomb": True},
            "isGuide": bool(entry.get("guide")), "guideSetups": guide_setups(entry.get("guide", []), width),
        }
        (out_dir / f"{n}.json").write_text(json.dumps(level, indent=1) + "\n")


if __name__ == "__main__":
    main()

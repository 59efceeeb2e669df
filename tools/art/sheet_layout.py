#!/usr/bin/env python3
"""Writes a layout for tools/art/sheet.cpp: every picture (or those under the given
folders) at SIZE px, a 40 px row of the colour blocks, and a sample board that picks
its background pieces with the board's own neighbour rules.

    python3 tools/art/sheet_layout.py [--size 100] [--cols 12] [folder ...] > layout.txt
"""
import argparse
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

# '#' playing cell, '.' outside (Empty block)
BOARD = ["..####..",
         ".######.",
         "###..###",
         "###.####",
         "########",
         ".##..##."]


def board_pieces(ox, oy, cell):
    """Background pieces of BOARD in drawing order, as (file, x, y, w, h)."""
    h, w = len(BOARD), len(BOARD[0])

    def out(x, y):
        return x < 0 or y < 0 or x >= w or y >= h or BOARD[y][x] == "."

    fills, lines = [], []
    size = int(cell * 1.2)
    for y in range(h):
        for x in range(w):
            v = out(x, y)
            g, l, t, u = out(x - 1, y), out(x + 1, y), out(x, y - 1), out(x, y + 1)
            wd, m, hd, o = out(x - 1, y - 1), out(x + 1, y - 1), out(x - 1, y + 1), out(x + 1, y + 1)
            quads = {0: (g, t, wd), 1: (l, t, m), 2: (g, u, hd), 3: (l, u, o)}
            tone = "Light" if (y * w + x) % 2 == 0 else "Dark"
            px, py = ox + x * cell - (size - cell) // 2, oy + y * cell - (size - cell) // 2
            for q, (a, b, d) in quads.items():
                rounded = (not v) and a and b
                square = (not v) and not rounded
                if rounded:
                    fills.append((f"Background/RoundFill_Q{q}_{tone}", px, py))
                    lines.append((f"Background/OuterCorner_Q{q}_{tone}", px, py))
                if square:
                    fills.append((f"Background/SquareFill_Q{q}_{tone}", px, py))
                    hs = "L" if q in (0, 2) else "R"
                    vs = "T" if q in (0, 1) else "B"
                    if a and d and not b:
                        lines.append((f"Background/Edge{hs}_Q{q}_{tone}", px, py))
                    if b and d and not a:
                        lines.append((f"Background/Edge{vs}_Q{q}_{tone}", px, py))
                if v and not a and not b and not d:
                    lines.append((f"Background/InnerCorner_Q{q}_{tone}", px, py))
    res = [(f, x, y, size, size) for f, x, y in fills + lines]
    for y in range(h):
        for x in range(w):
            if BOARD[y][x] == "#":
                k = 1 + (x * 3 + y * 5) % 6
                res.append((f"Tiles/Block{k}", ox + x * cell, oy + y * cell, cell, cell))
    return res, w * cell, h * cell


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--size", type=int, default=100)
    ap.add_argument("--cols", type=int, default=12)
    ap.add_argument("--no-board", action="store_true")
    ap.add_argument("folders", nargs="*")
    args = ap.parse_args()
    pics = []
    for dirpath, _, files in sorted(os.walk(ASSETS)):
        for f in sorted(files):
            if f.endswith(".svg"):
                rel = os.path.relpath(os.path.join(dirpath, f), ASSETS)[:-4]
                if not args.folders or any(rel.startswith(p) for p in args.folders):
                    pics.append(rel)
    s, pad = args.size, 8
    items, x, y, row_h = [], pad, pad, 0
    for rel in pics:
        big = rel in ("Tiles/BigBearPool", "Tiles/CanPool", "Tiles/BigCollectable")
        w = h = 2 * s if big else s
        if x + w > args.cols * (s + pad):
            x, y, row_h = pad, y + row_h + pad, 0
        items.append((rel, x, y, w, h))
        x += w + pad
        row_h = max(row_h, h)
    y += row_h + pad
    width = args.cols * (s + pad) + pad
    # readability row at 40 px
    x = pad
    for k in range(1, 7):
        for rel in (f"Tiles/Block{k}", f"Tiles/Block{k}_Dynamite"):
            items.append((rel, x, y, 40, 40))
            x += 44
    y += 48
    if not args.no_board:
        board, bw, bh = board_pieces(pad + 12, y + 12, min(80, max(40, s)))
        items += board
        y += bh + 24
    print(width, y + pad)
    for rel, x, yy, w, h in items:
        print(os.path.join(ASSETS, rel + ".svg"), x, yy, w, h)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Generates every board picture of the game as SVG under assets/.

    python3 tools/art/make_art.py            # writes assets/... and assets/ART.md
    python3 tools/art/make_art.py --check    # fails when a committed file differs

One palette and one drawing style for all of them: a soft vertical gradient, a subtle
darker outline and a glossy highlight on top. Output is deterministic (no randomness,
no time stamps), so regenerating leaves git clean.
"""
import json
import math
import os
import sys

sys.dont_write_bytecode = True  # keep tools/art free of __pycache__

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from svg import Svg, darken, fmt, lighten, mix  # noqa: E402
from shapes import (SYMBOLS, polygon_points, rounded_poly_path,  # noqa: E402
                    roundrect_path, star_points)

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")


# ---------------------------------------------------------------- palette
# The six block colours come from assets/palette.json, which the game also compiles in (for the
# sparks of a breaking block), so the two cannot drift apart. The crates' explosion tints are
# the tile table's own colours and differ slightly.
def load_block_palette():
    with open(os.path.join(ASSETS, "palette.json"), encoding="utf-8") as f:
        blocks = json.load(f)["blocks"]
    if len(blocks) != 6:
        sys.exit(f"palette.json: six block colours expected, found {len(blocks)}")
    return ({k: b["rgb"] for k, b in enumerate(blocks, 1)},
            {k: b["name"] for k, b in enumerate(blocks, 1)})


BLOCK_COLORS, COLOR_NAMES = load_block_palette()
BLOCK_SYMBOLS = {1: "drop", 2: "triangle", 3: "diamond", 4: "moon", 5: "heart", 6: "star"}

WOOD = "#d9903a"
STEEL = "#8491a6"
GOLD = "#ffc63a"
ROCKET = "#f0474b"
DYNAMITE = "#e8413c"
INK = "#3a2a4a"  # eyes and the darkest details

BOOSTERS = ["HorizontalBomb", "VerticalBomb", "Dynamite", "ColorBomb", "CrossBomb",
            "BigCrossDynamite", "BigDynamite", "ColorGenBomb", "BigColorBomb"]
# Boosters a matched group can make; a colour block's hint picture k + 1 shows kind k.
MATCH_BOOSTERS = ["HorizontalBomb", "VerticalBomb", "Dynamite", "ColorBomb"]

REGISTRY = []  # (relative path, section, description)


def write(rel, svg, section, what):
    REGISTRY.append((rel, section, what))
    path = os.path.join(ASSETS, rel + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = svg.text()
    if CHECK:
        with open(path, encoding="utf-8") as f:
            if f.read() != text:
                raise SystemExit(f"out of date: {rel}.svg (run tools/art/make_art.py)")
        return
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


# ---------------------------------------------------------------- style helpers
def body_gradient(s, base):
    return s.lin([(0, lighten(base, 0.45)), (0.5, base), (1, darken(base, 0.12))])


def outline(base):
    return darken(base, 0.5)


def top_gloss(s, cx, cy, rx, ry, strength=0.7):
    s.ellipse(cx, cy, rx, ry, fill=s.lin([(0, "#ffffff", strength), (1, "#ffffff", 0)]))


def drop_shadow_rect(s, x, y, w, h, r):
    s.rect(x + 1, y + 4, w, h, r, fill="#000000", fill_opacity=0.18)


def tile_body(s, base, x=6, y=6, w=88, h=88, r=20, shadow=True):
    if shadow:
        drop_shadow_rect(s, x, y, w, h, r)
    s.rect(x, y, w, h, r, fill=body_gradient(s, base), stroke=outline(base), stroke_width=2.5)
    s.rect(x + 5, y + 5, w - 10, h - 10, max(r - 5, 2), fill="none",
           stroke=lighten(base, 0.55), stroke_width=1.5, stroke_opacity=0.45)
    top_gloss(s, x + w / 2, y + h * 0.2, w * 0.38, h * 0.14, 0.85)


def symbol(s, name, base, cx, cy, size, shadow=True, light=True):
    d = SYMBOLS[name]()
    if shadow:
        s.group(f"translate({fmt(cx)} {fmt(cy + size * 0.14)}) scale({fmt(size)})")
        s.path(d, fill=darken(base, 0.45), fill_opacity=0.45)
        s.end()
    s.group(f"translate({fmt(cx)} {fmt(cy)}) scale({fmt(size)})")
    if light:
        fill = s.lin([(0, "#ffffff"), (1, lighten(base, 0.55))])
    else:
        fill = body_gradient(s, base)
    s.path(d, fill=fill, stroke=darken(base, 0.35), stroke_width=fmt(2.2 / size),
           stroke_linejoin="round")
    s.end()


def spark(s, cx, cy, r, color="#fff6b0", core="#ffffff", points=4):
    pts = star_points(cx, cy, r, r * 0.28, n=points, rot=-90)
    s.poly(pts, fill=color, stroke=darken(color, 0.25), stroke_width=0.8, stroke_linejoin="round")
    s.circle(cx, cy, r * 0.22, fill=core)


def glow(s, cx, cy, r, color, strength=0.85):
    s.circle(cx, cy, r, fill=s.rad([(0, color, strength), (0.55, color, strength * 0.45),
                                    (1, color, 0)]))


def new(w=100, h=100, viewbox=None):
    return Svg(w, h, viewbox)


# ---------------------------------------------------------------- colour blocks
def draw_block(s, k, hint=None):
    base = BLOCK_COLORS[k]
    tile_body(s, base)
    if hint is None:
        symbol(s, BLOCK_SYMBOLS[k], base, 50, 52, 25)
    else:
        symbol(s, BLOCK_SYMBOLS[k], base, 40, 42, 21)
        hint_badge(s, hint, 69, 69)


def hint_badge(s, kind, cx, cy):
    """The small picture on a block that says which booster its group would make."""
    s.circle(cx, cy + 2, 24, fill="#000000", fill_opacity=0.2)
    s.circle(cx, cy, 24, fill=s.lin([(0, "#ffffff"), (1, "#e6e9f5")]), stroke="#4a3f7a",
             stroke_width=2.5)
    ink = "#4a3f7a"
    if kind in ("HorizontalBomb", "VerticalBomb"):
        # a bold double arrow reads at any size, unlike a tiny rocket
        s.group(f"rotate({90 if kind == 'VerticalBomb' else 0} {fmt(cx)} {fmt(cy)})")
        s.path(f"M{fmt(cx - 17)},{fmt(cy)} L{fmt(cx - 7)},{fmt(cy - 10)} V{fmt(cy - 4)} "
               f"H{fmt(cx + 7)} V{fmt(cy - 10)} L{fmt(cx + 17)},{fmt(cy)} L{fmt(cx + 7)},{fmt(cy + 10)} "
               f"V{fmt(cy + 4)} H{fmt(cx - 7)} V{fmt(cy + 10)} Z", fill=ROCKET, stroke=ink,
               stroke_width=2, stroke_linejoin="round")
        s.end()
    elif kind == "Dynamite":
        s.rect(cx - 7, cy - 8, 14, 24, 4, fill=DYNAMITE, stroke=ink, stroke_width=2)
        s.rect(cx - 8, cy + 2, 16, 5, 1.5, fill="#f5d9a0", stroke=ink, stroke_width=1.2)
        s.path(f"M{fmt(cx)},{fmt(cy - 8)} Q{fmt(cx + 1)},{fmt(cy - 14)} {fmt(cx + 6)},{fmt(cy - 15)}",
               fill="none", stroke=ink, stroke_width=2.2, stroke_linecap="round")
        spark(s, cx + 8, cy - 16, 6.5, "#ffd34a")
    elif kind == "ColorBomb":
        cols = [BLOCK_COLORS[i] for i in (5, 3, 6, 2, 1, 4)]
        r = 15
        for i, c in enumerate(cols):
            a0 = math.radians(-90 + i * 60)
            a1 = math.radians(-90 + (i + 1) * 60)
            s.path(f"M{fmt(cx)},{fmt(cy)} L{fmt(cx + r * math.cos(a0))},{fmt(cy + r * math.sin(a0))} "
                   f"A{r},{r} 0 0 1 {fmt(cx + r * math.cos(a1))},{fmt(cy + r * math.sin(a1))} Z",
                   fill=c)
        s.circle(cx, cy, r, fill="none", stroke=ink, stroke_width=2)
        s.circle(cx, cy, 5, fill="#ffffff", stroke=ink, stroke_width=1.2)


# ---------------------------------------------------------------- boosters
def draw_rocket(s, vertical=False, shadow=True, body=ROCKET):
    """A double-ended rocket: it flies both ways along its row (or column)."""
    if vertical:
        s.group("rotate(90 50 50)")
    if shadow:
        s.rect(18, 41, 64, 24, 12, fill="#000000", fill_opacity=0.18)
    # motion streaks
    for y, l in ((30, 16), (70, 16)):
        s.rect(4, y - 2, l, 4, 2, fill="#ffe37a", fill_opacity=0.8)
        s.rect(100 - 4 - l, y - 2, l, 4, 2, fill="#ffe37a", fill_opacity=0.8)
    # fins
    s.path("M40,38 L34,22 L48,22 L56,38 Z", fill=s.lin([(0, "#4aa8ff"), (1, "#1f5fb8")]),
           stroke="#173f80", stroke_width=2, stroke_linejoin="round")
    s.path("M40,62 L34,78 L48,78 L56,62 Z", fill=s.lin([(0, "#1f5fb8"), (1, "#4aa8ff")]),
           stroke="#173f80", stroke_width=2, stroke_linejoin="round")
    # nose cones at both ends
    cone = s.lin([(0, "#ffffff"), (1, "#d7dbe8")])
    s.path("M24,38 L10,50 L24,62 Z", fill=cone, stroke="#6b6f85", stroke_width=2,
           stroke_linejoin="round")
    s.path("M76,38 L90,50 L76,62 Z", fill=cone, stroke="#6b6f85", stroke_width=2,
           stroke_linejoin="round")
    # body
    s.rect(20, 37, 60, 26, 11, fill=body_gradient(s, body), stroke=outline(body), stroke_width=2.5)
    s.rect(30, 37, 6, 26, 0, fill="#ffffff", fill_opacity=0.85)
    s.rect(64, 37, 6, 26, 0, fill="#ffffff", fill_opacity=0.85)
    top_gloss(s, 50, 43, 26, 4, 0.75)
    # porthole
    s.circle(50, 50, 7.5, fill=s.rad([(0, "#bfe6ff"), (1, "#2d7fd6")], fx=0.35, fy=0.3),
             stroke="#173f80", stroke_width=2)
    if vertical:
        s.end()


def draw_dynamite(s, sticks=3, shadow=True, scale=1.0):
    s.group(f"translate(50 54) scale({fmt(scale)}) translate(-50 -54)")
    if shadow:
        s.ellipse(50, 88, 30, 6, fill="#000000", fill_opacity=0.18)
    angles = {3: [-14, 0, 14], 5: [-24, -12, 0, 12, 24]}[sticks]
    order = sorted(range(len(angles)), key=lambda i: -abs(angles[i]))
    for i in order:
        a = angles[i]
        s.group(f"rotate({a} 50 84)")
        s.rect(41, 30, 18, 56, 7, fill=s.lin([(0, lighten(DYNAMITE, 0.3)), (0.5, DYNAMITE),
                                              (1, darken(DYNAMITE, 0.3))], x2=1, y2=0),
               stroke=outline(DYNAMITE), stroke_width=2.2)
        s.rect(44, 33, 4, 48, 2, fill="#ffffff", fill_opacity=0.35)
        s.end()
    # band
    s.rect(26, 58, 48, 12, 4, fill=s.lin([(0, "#f5d9a0"), (1, "#c99a4e")]), stroke="#7a5624",
           stroke_width=2)
    # fuse and spark
    s.path("M50,30 C50,20 58,18 62,12", fill="none", stroke="#5a4632", stroke_width=3.5,
           stroke_linecap="round")
    glow(s, 63, 11, 11, "#ffd34a", 0.9)
    spark(s, 63, 11, 8, "#fff1a8")
    s.end()


def draw_color_ball(s, k, shadow=True, r=36, cx=50, cy=50):
    """The colour bomb: a glossy ball of colour wedges; k > 0 picks the colour it removes."""
    if shadow:
        s.ellipse(cx, cy + r + 4, r * 0.8, r * 0.16, fill="#000000", fill_opacity=0.2)
    s.circle(cx, cy, r, fill="#3b2f63", stroke="#221a3d", stroke_width=2.5)
    cols = [BLOCK_COLORS[i] for i in (5, 3, 6, 2, 1, 4)]
    n = len(cols)
    ri = r * 0.9
    for i, c in enumerate(cols):
        a0 = math.radians(-90 + i * 360 / n + 4)
        a1 = math.radians(-90 + (i + 1) * 360 / n - 4)
        p0 = (cx + ri * math.cos(a0), cy + ri * math.sin(a0))
        p1 = (cx + ri * math.cos(a1), cy + ri * math.sin(a1))
        q0 = (cx + ri * 0.42 * math.cos(a0), cy + ri * 0.42 * math.sin(a0))
        q1 = (cx + ri * 0.42 * math.cos(a1), cy + ri * 0.42 * math.sin(a1))
        d = (f"M{fmt(q0[0])},{fmt(q0[1])} L{fmt(p0[0])},{fmt(p0[1])} "
             f"A{fmt(ri)},{fmt(ri)} 0 0 1 {fmt(p1[0])},{fmt(p1[1])} "
             f"L{fmt(q1[0])},{fmt(q1[1])} A{fmt(ri * 0.42)},{fmt(ri * 0.42)} 0 0 0 "
             f"{fmt(q0[0])},{fmt(q0[1])} Z")
        s.path(d, fill=s.lin([(0, lighten(c, 0.35)), (1, c)]))
    core = BLOCK_COLORS[k] if k else "#ffffff"
    s.circle(cx, cy, r * 0.4, fill=s.rad([(0, lighten(core, 0.7)), (1, core)], fx=0.4, fy=0.35),
             stroke="#221a3d", stroke_width=1.8)
    if k:
        symbol(s, BLOCK_SYMBOLS[k], core, cx, cy + 1, r * 0.26, shadow=False)
    else:
        spark(s, cx, cy, r * 0.3, "#fff6b0")
    # gloss
    s.ellipse(cx - r * 0.25, cy - r * 0.5, r * 0.45, r * 0.22,
              fill=s.lin([(0, "#ffffff", 0.8), (1, "#ffffff", 0)]))


def draw_booster(s, kind, k=None):
    if kind == "HorizontalBomb":
        draw_rocket(s, vertical=False)
    elif kind == "VerticalBomb":
        draw_rocket(s, vertical=True)
    elif kind == "Dynamite":
        draw_dynamite(s, 3)
    elif kind == "ColorBomb":
        draw_color_ball(s, k)
    elif kind == "CrossBomb":
        glow(s, 50, 50, 48, "#ffe37a", 0.45)
        s.group("translate(50 50) scale(0.92) translate(-50 -50)")
        draw_rocket(s, vertical=True, body="#f26b2e")
        draw_rocket(s, vertical=False)
        s.end()
    elif kind == "BigCrossDynamite":
        glow(s, 50, 50, 48, "#ffb347", 0.55)
        s.group("translate(50 50) scale(0.95) translate(-50 -50)")
        draw_rocket(s, vertical=True, shadow=False, body="#f26b2e")
        draw_rocket(s, vertical=False, shadow=False)
        s.end()
        draw_dynamite(s, 3, shadow=False, scale=0.62)
    elif kind == "BigDynamite":
        glow(s, 50, 52, 48, "#ff8a3a", 0.6)
        draw_dynamite(s, 5, scale=1.0)
    elif kind == "ColorGenBomb":
        glow(s, 50, 50, 48, "#ffffff", 0.5)
        draw_color_ball(s, k, r=31, cy=52)
        for cx, cy, what in ((20, 18, "rocket"), (80, 18, "dynamite")):
            s.circle(cx, cy, 15, fill="#ffffff", stroke="#4a3f7a", stroke_width=2)
            s.group(f"translate({cx - 14} {cy - 14}) scale(0.28)")
            if what == "rocket":
                draw_rocket(s, shadow=False)
            else:
                draw_dynamite(s, 3, shadow=False)
            s.end()
    elif kind == "BigColorBomb":
        glow(s, 50, 50, 50, "#fff3a0", 0.7)
        for i, a in enumerate(range(0, 360, 45)):
            rr = 46 if i % 2 == 0 else 40
            x = 50 + rr * math.cos(math.radians(a - 90))
            y = 50 + rr * math.sin(math.radians(a - 90))
            spark(s, x, y, 7 if i % 2 == 0 else 5)
        draw_color_ball(s, None, r=38)


# ---------------------------------------------------------------- obstacles
def draw_crate(s, base, k=None, straps=0):
    frame = darken(base, 0.1)
    drop_shadow_rect(s, 7, 7, 86, 86, 10)
    s.rect(7, 7, 86, 86, 10, fill=body_gradient(s, frame), stroke=outline(base), stroke_width=2.5)
    plank = lighten(base, 0.3)
    s.rect(18, 18, 64, 64, 4, fill=s.lin([(0, lighten(plank, 0.2)), (1, plank)]),
           stroke=darken(base, 0.35), stroke_width=1.8)
    for y in (34, 50, 66):
        s.path(f"M18,{y} H82", stroke=darken(base, 0.25), stroke_width=1.4, stroke_opacity=0.6)
    s.path("M20,78 L78,22", stroke=darken(base, 0.05), stroke_width=9, stroke_linecap="round")
    s.path("M20,78 L78,22", stroke=darken(base, 0.4), stroke_width=1.5, stroke_opacity=0.5)
    for x, y in ((13, 13), (87, 13), (13, 87), (87, 87)):
        s.circle(x, y, 2.6, fill=lighten(base, 0.6), stroke=darken(base, 0.45), stroke_width=1)
    for i in range(straps):
        y = 30 + i * (40 / max(1, straps - 1)) if straps > 1 else 50
        s.rect(8, y - 5, 84, 10, 3, fill=s.lin([(0, "#d9dee8"), (1, "#7d879b")]),
               stroke="#4b5366", stroke_width=1.5)
        for x in (16, 50, 84):
            s.circle(x, y, 2.2, fill="#f4f6fb", stroke="#4b5366", stroke_width=0.8)
    top_gloss(s, 50, 16, 32, 6, 0.5)
    if k:
        s.circle(50, 50, 17, fill="#ffffff", stroke=darken(base, 0.4), stroke_width=2)
        symbol(s, BLOCK_SYMBOLS[k], BLOCK_COLORS[k], 50, 51, 11, shadow=False, light=False)


def draw_metal_box(s):
    drop_shadow_rect(s, 7, 7, 86, 86, 10)
    s.rect(7, 7, 86, 86, 10, fill=body_gradient(s, STEEL), stroke=outline(STEEL), stroke_width=2.5)
    s.rect(17, 17, 66, 66, 5, fill=s.lin([(0, lighten(STEEL, 0.45)), (1, darken(STEEL, 0.05))]),
           stroke=darken(STEEL, 0.4), stroke_width=1.8)
    for d in ("M20,20 L80,80", "M80,20 L20,80"):
        s.path(d, stroke=darken(STEEL, 0.15), stroke_width=8, stroke_linecap="round")
        s.path(d, stroke=lighten(STEEL, 0.5), stroke_width=2, stroke_linecap="round",
               stroke_opacity=0.6)
    for x, y in ((12, 12), (88, 12), (12, 88), (88, 88), (50, 12), (50, 88), (12, 50), (88, 50)):
        s.circle(x, y, 2.8, fill=lighten(STEEL, 0.7), stroke=darken(STEEL, 0.5), stroke_width=1)
    top_gloss(s, 50, 18, 34, 7, 0.6)


def draw_stone(s):
    base = "#bfa888"
    pts = [(16, 34), (30, 14), (58, 10), (80, 20), (92, 46), (86, 76), (62, 90), (30, 88),
           (10, 66)]
    s.path(rounded_poly_path([(x + 1, y + 4) for x, y in pts], 10), fill="#000000",
           fill_opacity=0.18)
    s.path(rounded_poly_path(pts, 10), fill=body_gradient(s, base), stroke=outline(base),
           stroke_width=2.5, stroke_linejoin="round")
    s.path(rounded_poly_path([(26, 36), (36, 22), (56, 19), (70, 26)], 6), fill="none",
           stroke=lighten(base, 0.5), stroke_width=3, stroke_opacity=0.7, stroke_linecap="round")
    for d in ("M48,50 L58,60 L54,72", "M58,60 L70,62", "M28,58 L36,66"):
        s.path(d, fill="none", stroke=darken(base, 0.45), stroke_width=2.2,
               stroke_linecap="round", stroke_linejoin="round")
    s.circle(70, 40, 4, fill=darken(base, 0.2), fill_opacity=0.6)
    s.circle(32, 44, 3, fill=darken(base, 0.2), fill_opacity=0.6)


def draw_balloon(s):
    base = "#f96a9c"
    s.path("M50,78 C46,86 56,90 50,98", fill="none", stroke="#8a5a6a", stroke_width=2,
           stroke_linecap="round")
    s.ellipse(51, 44, 33, 37, fill="#000000", fill_opacity=0.15)
    s.ellipse(50, 40, 33, 37, fill=s.rad([(0, lighten(base, 0.55)), (0.6, base),
                                          (1, darken(base, 0.2))], cx=0.38, cy=0.32, r=0.75),
              stroke=outline(base), stroke_width=2.5)
    s.path("M44,82 L50,75 L56,82 Z", fill=darken(base, 0.15), stroke=outline(base),
           stroke_width=2, stroke_linejoin="round")
    s.ellipse(38, 24, 9, 13, fill="#ffffff", fill_opacity=0.55, transform="rotate(-25 38 24)")
    s.circle(35, 42, 3, fill="#ffffff", fill_opacity=0.5)


def draw_lamp(s, life):
    lit = life >= 2
    glass = "#ffed6b" if lit else "#d8d0a0"
    if lit:
        glow(s, 50, 40, 48, "#fff3a0", 0.75)
        for a in range(-150, 0, 30):
            x1 = 50 + 38 * math.cos(math.radians(a))
            y1 = 40 + 38 * math.sin(math.radians(a))
            x2 = 50 + 47 * math.cos(math.radians(a))
            y2 = 40 + 47 * math.sin(math.radians(a))
            s.path(f"M{fmt(x1)},{fmt(y1)} L{fmt(x2)},{fmt(y2)}", stroke="#ffb81f",
                   stroke_width=3.5, stroke_linecap="round")
    # screw base
    s.rect(36, 66, 28, 22, 5, fill=s.lin([(0, "#e4e8f0"), (1, "#7d879b")], x2=1, y2=0),
           stroke="#4b5366", stroke_width=2)
    for y in (72, 78):
        s.path(f"M36,{y} H64", stroke="#4b5366", stroke_width=1.6)
    s.path("M44,88 H56 L53,94 H47 Z", fill="#4b5366")
    # glass
    d = "M50,8 C70,8 82,22 82,38 C82,52 68,58 64,68 H36 C32,58 18,52 18,38 C18,22 30,8 50,8 Z"
    s.path(d, fill=s.rad([(0, "#ffffff"), (0.5, glass), (1, darken(glass, 0.15))], cx=0.45,
                         cy=0.4, r=0.7), stroke=darken(glass, 0.5), stroke_width=2.5,
           stroke_linejoin="round")
    s.path("M42,66 L44,46 L50,52 L56,46 L58,66", fill="none",
           stroke="#ff9a1f" if lit else "#8a8470", stroke_width=2.2, stroke_linejoin="round")
    s.ellipse(36, 26, 7, 11, fill="#ffffff", fill_opacity=0.7, transform="rotate(30 36 26)")
    if not lit:
        s.path("M60,14 L56,26 L64,32 L58,44", fill="none", stroke="#5a5444", stroke_width=2.2,
               stroke_linejoin="round", stroke_linecap="round")


def egg_path():
    return "M50,8 C72,8 86,42 86,60 C86,80 70,94 50,94 C30,94 14,80 14,60 C14,42 28,8 50,8 Z"


def draw_egg(s, k=None):
    s.ellipse(51, 92, 30, 5, fill="#000000", fill_opacity=0.18)
    if k is None:
        base = "#f4e6cf"
        s.path(egg_path(), fill=body_gradient(s, base), stroke="#8a7050", stroke_width=2.5)
        for x, y, r in ((36, 40, 3), (60, 30, 2.5), (64, 62, 3.5), (40, 72, 2.5), (52, 50, 2),
                        (72, 46, 2)):
            s.circle(x, y, r, fill="#c9a87a", fill_opacity=0.7)
    else:
        base = BLOCK_COLORS[k]
        s.path(egg_path(), fill=body_gradient(s, base), stroke=outline(base), stroke_width=2.5)
        s.path("M16,50 L26,44 L36,52 L46,44 L56,52 L66,44 L76,52 L84,47 L86,58 L76,63 L66,55 "
               "L56,63 L46,55 L36,63 L26,55 L15,61 Z", fill="#ffffff", fill_opacity=0.85)
        symbol(s, BLOCK_SYMBOLS[k], base, 50, 76, 9, shadow=False)
        s.path("M30,24 L38,32 L34,38 L42,42", fill="none", stroke=darken(base, 0.5),
               stroke_width=2, stroke_linejoin="round", stroke_linecap="round")
    s.ellipse(38, 28, 8, 12, fill="#ffffff", fill_opacity=0.6, transform="rotate(25 38 28)")


def draw_shell(s, is_open):
    base = "#efcae4"
    s.ellipse(50, 90, 38, 6, fill="#000000", fill_opacity=0.18)
    bottom = "M8,58 C8,80 30,90 50,90 C70,90 92,80 92,58 Z"
    if is_open:
        # top half lifted well clear of the bottom one so the pearl reads at small sizes
        s.path("M12,40 C14,14 34,2 50,2 C66,2 86,14 88,40 C70,34 30,34 12,40 Z",
               fill=body_gradient(s, base), stroke=outline(base), stroke_width=2.5,
               stroke_linejoin="round")
        for x in (30, 50, 70):
            s.path(f"M50,6 Q{x},20 {x},36", fill="none", stroke=darken(base, 0.25),
                   stroke_width=1.6)
        s.path("M10,58 C14,40 86,40 90,58 Z", fill="#7a3a66", stroke=outline(base),
               stroke_width=2)
        glow(s, 50, 50, 22, "#ffffff", 0.6)
        s.circle(50, 51, 13, fill=s.rad([(0, "#ffffff"), (0.7, "#f3ecff"), (1, "#c4b4e0")],
                                        fx=0.35, fy=0.3), stroke="#8a7aa8", stroke_width=1.5)
        s.path(bottom, fill=body_gradient(s, lighten(base, 0.1)), stroke=outline(base),
               stroke_width=2.5, stroke_linejoin="round")
    else:
        s.path("M8,58 C8,30 28,14 50,14 C72,14 92,30 92,58 Z", fill=body_gradient(s, base),
               stroke=outline(base), stroke_width=2.5, stroke_linejoin="round")
        for x in (22, 36, 50, 64, 78):
            s.path(f"M50,18 Q{x},36 {x},56", fill="none", stroke=darken(base, 0.25),
                   stroke_width=1.6)
        s.path(bottom, fill=body_gradient(s, darken(base, 0.05)), stroke=outline(base),
               stroke_width=2.5, stroke_linejoin="round")
        top_gloss(s, 44, 26, 22, 6, 0.6)
    for x in (30, 50, 70):
        s.path(f"M{x},60 Q{x},78 50,88", fill="none", stroke=darken(base, 0.2), stroke_width=1.4)


def draw_gem_box(s, is_open):
    base = STEEL
    s.ellipse(50, 92, 40, 5, fill="#000000", fill_opacity=0.18)
    # chest body
    s.rect(10, 46, 80, 44, 8, fill=body_gradient(s, base), stroke=outline(base), stroke_width=2.5)
    s.rect(10, 58, 80, 8, 0, fill=darken(base, 0.2))
    if is_open:
        glow(s, 50, 36, 46, "#a8f0ff", 1.0)
        s.path("M12,46 L20,12 H80 L88,46 Z", fill=s.lin([(0, darken(base, 0.35)),
                                                        (1, darken(base, 0.1))]),
               stroke=outline(base), stroke_width=2.5, stroke_linejoin="round")
        gem(s, 50, 40, 17)
    else:
        s.path("M8,48 C8,24 24,14 50,14 C76,14 92,24 92,48 Z", fill=body_gradient(s, base),
               stroke=outline(base), stroke_width=2.5, stroke_linejoin="round")
        s.rect(8, 42, 84, 8, 3, fill=darken(base, 0.2), stroke=outline(base), stroke_width=1.5)
        gem(s, 50, 30, 11)
        top_gloss(s, 50, 22, 28, 5, 0.5)
    s.rect(43, 50, 14, 16, 3, fill=GOLD, stroke="#8a6010", stroke_width=1.8)
    s.circle(50, 57, 2.5, fill="#8a6010")


def gem(s, cx, cy, r):
    top = [(cx - r, cy - r * 0.3), (cx - r * 0.55, cy - r * 0.8), (cx + r * 0.55, cy - r * 0.8),
           (cx + r, cy - r * 0.3)]
    s.poly(top + [(cx, cy + r)], fill=s.lin([(0, "#d8fbff"), (1, "#25b4e8")]),
           stroke="#126a9a", stroke_width=1.8, stroke_linejoin="round")
    s.poly([(cx - r, cy - r * 0.3), (cx + r, cy - r * 0.3), (cx, cy + r)], fill="#4fc8f0",
           fill_opacity=0.6)
    s.poly([(cx - r * 0.55, cy - r * 0.8), (cx - r * 0.1, cy - r * 0.3),
            (cx - r, cy - r * 0.3)], fill="#ffffff", fill_opacity=0.6)


def draw_small_horse(s):
    base = "#332fa2"
    frame = GOLD
    drop_shadow_rect(s, 6, 6, 88, 88, 14)
    s.rect(6, 6, 88, 88, 14, fill=body_gradient(s, frame), stroke="#8a6010", stroke_width=2.5)
    s.rect(15, 15, 70, 70, 8, fill=s.lin([(0, "#dff1ff"), (1, "#a8d4f5")]), stroke="#a87818",
           stroke_width=2)
    # rocking horse
    s.path("M20,78 Q50,92 80,78", fill="none", stroke="#8a4a20", stroke_width=5,
           stroke_linecap="round")
    body = s.lin([(0, lighten(base, 0.35)), (1, base)])
    for x in (34, 62):
        s.path(f"M{x},58 L{x - 4},78", stroke=base, stroke_width=6, stroke_linecap="round")
    s.ellipse(48, 54, 20, 11, fill=body, stroke=darken(base, 0.4), stroke_width=2)
    s.path("M58,50 L66,30 C68,24 76,22 80,28 L84,36 C84,40 80,42 76,40 L72,38 L66,54 Z",
           fill=body, stroke=darken(base, 0.4), stroke_width=2, stroke_linejoin="round")
    s.path("M66,26 L66,18 L71,24 Z", fill=base, stroke=darken(base, 0.4), stroke_width=1.5,
           stroke_linejoin="round")
    s.path("M64,30 C58,34 58,44 60,50", fill="none", stroke="#ff9048", stroke_width=4,
           stroke_linecap="round")
    s.path("M28,50 C22,50 20,56 22,62", fill="none", stroke="#ff9048", stroke_width=4,
           stroke_linecap="round")
    s.circle(74, 30, 2, fill="#ffffff")
    top_gloss(s, 50, 14, 34, 5, 0.55)


def draw_jelly(s):
    base = "#fa2f9e"
    d = ("M14,70 C10,50 18,20 50,18 C82,20 90,50 86,70 C86,80 80,84 74,80 C70,88 62,90 58,84 "
         "C54,90 44,90 40,84 C34,90 26,86 26,80 C20,84 14,80 14,70 Z")
    s.ellipse(50, 88, 36, 6, fill="#000000", fill_opacity=0.18)
    s.path(d, fill=s.rad([(0, lighten(base, 0.6)), (0.6, base), (1, darken(base, 0.2))],
                         cx=0.4, cy=0.35, r=0.7), stroke=outline(base), stroke_width=2.5,
           stroke_linejoin="round", fill_opacity=0.95)
    s.ellipse(36, 32, 12, 7, fill="#ffffff", fill_opacity=0.65, transform="rotate(-20 36 32)")
    for x in (40, 60):
        s.ellipse(x, 52, 5, 7, fill=INK)
        s.circle(x + 1.5, 49.5, 1.8, fill="#ffffff")
    s.path("M44,64 Q50,70 56,64", fill="none", stroke=INK, stroke_width=2.5,
           stroke_linecap="round")


def draw_carrot(s, cx=50, cy=50, scale=1.0, shadow=True):
    s.group(f"translate({fmt(cx)} {fmt(cy)}) scale({fmt(scale)}) translate(-50 -50)")
    if shadow:
        s.ellipse(50, 92, 24, 4, fill="#000000", fill_opacity=0.15)
    for d, c in (("M58,26 C54,12 60,4 66,6 C66,14 64,20 60,28 Z", "#2e9e28"),
                 ("M60,28 C66,14 78,12 82,18 C76,22 70,26 62,30 Z", "#34c22a"),
                 ("M56,28 C46,16 36,18 36,24 C42,26 48,28 56,32 Z", "#2e9e28")):
        s.path(d, fill=s.lin([(0, lighten(c, 0.3)), (1, c)]), stroke="#1c6a18",
               stroke_width=1.8, stroke_linejoin="round")
    base = "#ff8a1f"
    s.path("M44,30 C54,24 70,30 66,42 L34,92 C30,94 28,92 28,88 L44,30 Z",
           fill=s.lin([(0, lighten(base, 0.3)), (1, darken(base, 0.1))], x2=1, y2=0),
           stroke=outline(base), stroke_width=2.2, stroke_linejoin="round")
    for d in ("M46,44 L54,46", "M42,58 L50,60", "M38,72 L44,73"):
        s.path(d, stroke=darken(base, 0.35), stroke_width=1.8, stroke_linecap="round")
    s.path("M48,34 L40,64", stroke="#ffffff", stroke_width=3, stroke_opacity=0.5,
           stroke_linecap="round")
    s.end()


def draw_carrot_pot(s):
    base = "#c8643a"
    s.ellipse(50, 92, 34, 5, fill="#000000", fill_opacity=0.18)
    for x, a in ((32, -18), (50, 0), (68, 18)):
        s.group(f"rotate({a} {x} 44) translate(0 -6)")
        s.path(f"M{x - 4},46 C{x - 8},30 {x - 12},20 {x - 6},14 C{x - 2},20 {x},30 {x + 2},46 Z",
               fill="#34c22a", stroke="#1c6a18", stroke_width=1.6, stroke_linejoin="round")
        s.path(f"M{x},46 C{x + 2},28 {x + 8},18 {x + 12},16 C{x + 10},26 {x + 6},36 {x + 4},46 Z",
               fill="#2e9e28", stroke="#1c6a18", stroke_width=1.6, stroke_linejoin="round")
        s.path(f"M{x - 7},46 C{x - 7},36 {x + 7},36 {x + 7},46 Z", fill="#ff8a1f",
               stroke="#a8500e", stroke_width=1.5)
        s.end()
    s.path("M14,46 H86 L78,90 H22 Z", fill=body_gradient(s, base), stroke=outline(base),
           stroke_width=2.5, stroke_linejoin="round")
    s.rect(10, 42, 80, 14, 5, fill=body_gradient(s, lighten(base, 0.1)), stroke=outline(base),
           stroke_width=2.5)
    s.ellipse(50, 46, 32, 3, fill="#5a3018", fill_opacity=0.5)
    s.path("M26,64 H74", stroke=lighten(base, 0.4), stroke_width=3, stroke_opacity=0.6,
           stroke_linecap="round")
    top_gloss(s, 50, 45, 34, 3, 0.6)


def draw_fish(s):
    """Drawn facing left; the board turns or flips it for the other directions."""
    base = "#2fb4d8"
    s.ellipse(50, 88, 34, 5, fill="#000000", fill_opacity=0.15)
    s.path("M70,50 L92,30 C96,40 96,60 92,70 Z", fill=s.lin([(0, "#ffb347"), (1, "#f07a1f")]),
           stroke="#a04a10", stroke_width=2.2, stroke_linejoin="round")
    s.path("M8,50 C16,28 40,20 58,24 C70,28 76,40 76,50 C76,60 70,72 58,76 C40,80 16,72 8,50 Z",
           fill=body_gradient(s, base), stroke=outline(base), stroke_width=2.5,
           stroke_linejoin="round")
    s.path("M40,24 C44,12 58,10 62,14 C60,20 58,24 56,25 Z", fill="#ffb347", stroke="#a04a10",
           stroke_width=2, stroke_linejoin="round")
    s.path("M42,56 C48,64 56,64 60,58 C54,56 48,56 42,56 Z", fill="#ffb347", stroke="#a04a10",
           stroke_width=1.8, stroke_linejoin="round")
    for x in (52, 62):
        s.path(f"M{x},34 Q{x - 6},50 {x},66", fill="none", stroke=darken(base, 0.3),
               stroke_width=1.6, stroke_opacity=0.7)
    s.circle(26, 44, 7, fill="#ffffff", stroke=darken(base, 0.5), stroke_width=1.5)
    s.circle(24, 44, 3.8, fill=INK)
    s.circle(23, 42.5, 1.3, fill="#ffffff")
    s.path("M12,54 Q16,58 20,56", fill="none", stroke=INK, stroke_width=2, stroke_linecap="round")
    top_gloss(s, 44, 32, 20, 5, 0.55)


def draw_honey(s, life):
    base = "#fc9a1f"
    drop_shadow_rect(s, 6, 6, 88, 88, 18)
    s.rect(6, 6, 88, 88, 18, fill=body_gradient(s, "#e08a22"), stroke=outline(base),
           stroke_width=2.5)
    cells = [(50, 50), (50, 26), (50, 74), (29, 38), (71, 38), (29, 62), (71, 62)]
    full = {3: 7, 2: 4, 1: 2}[min(life, 3)]
    for i, (x, y) in enumerate(cells):
        pts = polygon_points(x, y, 13, 6, rot=0)
        filled = i < full
        fill = (s.rad([(0, "#ffe58a"), (1, "#fc9a1f")], fx=0.4, fy=0.35) if filled
                else "#9a5410")
        s.path(rounded_poly_path(pts, 3), fill=fill, stroke="#7a3f08", stroke_width=2)
        if filled:
            s.circle(x - 4, y - 4, 2.5, fill="#ffffff", fill_opacity=0.7)
    if life < 3:
        s.path("M80,10 L72,22 L80,28", fill="none", stroke="#5a2e04", stroke_width=2,
               stroke_linecap="round", stroke_linejoin="round")
    top_gloss(s, 50, 18, 32, 6, 0.45)


def draw_watermelon(s, life):
    s.ellipse(50, 90, 36, 6, fill="#000000", fill_opacity=0.18)
    if life >= 2:
        s.circle(50, 50, 40, fill=s.rad([(0, "#8fe07a"), (0.7, "#3a9e2a"), (1, "#246a18")],
                                         cx=0.4, cy=0.35, r=0.7), stroke="#174a10",
                 stroke_width=2.5)
        for a in (-50, -20, 10, 40):
            s.path(f"M50,12 Q{50 + a},50 50,88", fill="none", stroke="#1f5a14", stroke_width=4,
                   stroke_opacity=0.75)
        s.ellipse(36, 28, 10, 6, fill="#ffffff", fill_opacity=0.5, transform="rotate(-30 36 28)")
        if life == 2:
            s.path("M26,46 L38,54 L46,44 L56,58 L64,48 L76,56 L70,70 L58,64 L48,72 L38,62 L30,68 Z",
                   fill="#e9342d", stroke="#174a10", stroke_width=2, stroke_linejoin="round")
            for x, y in ((40, 58), (52, 62), (62, 58)):
                s.ellipse(x, y, 1.6, 2.4, fill=INK)
    else:
        s.path("M10,40 H90 C90,66 72,86 50,86 C28,86 10,66 10,40 Z", fill="#3a9e2a",
               stroke="#174a10", stroke_width=2.5)
        s.path("M15,40 H85 C85,62 70,79 50,79 C30,79 15,62 15,40 Z", fill="#f4f7e0")
        s.path("M19,40 H81 C81,59 68,74 50,74 C32,74 19,59 19,40 Z",
               fill=s.lin([(0, "#ff6b5e"), (1, "#e9342d")]))
        s.ellipse(50, 40, 40, 6, fill="#ff8a7e", stroke="#b01e2a", stroke_width=1.5)
        for x, y in ((36, 52), (50, 58), (64, 52), (43, 64), (57, 64)):
            s.ellipse(x, y, 2, 3, fill=INK)


def draw_duck(s, cx=50, cy=50, scale=1.0, crown=False):
    base = "#ffd21f"
    s.group(f"translate({fmt(cx)} {fmt(cy)}) scale({fmt(scale)}) translate(-50 -50)")
    s.ellipse(52, 90, 36, 6, fill="#000000", fill_opacity=0.18)
    s.path("M14,60 C14,46 30,44 44,50 C56,54 66,48 76,44 C84,42 90,50 88,62 C86,80 70,88 50,88 "
           "C28,88 14,78 14,60 Z", fill=body_gradient(s, base), stroke=outline(base),
           stroke_width=2.5, stroke_linejoin="round")
    s.circle(40, 34, 22, fill=body_gradient(s, base), stroke=outline(base), stroke_width=2.5)
    s.path("M14,30 C8,32 6,38 12,40 C16,42 22,40 24,36 Z", fill="#ff8a1f", stroke="#a04a10",
           stroke_width=2, stroke_linejoin="round")
    s.circle(36, 28, 4, fill=INK)
    s.circle(35, 26.5, 1.4, fill="#ffffff")
    s.path("M50,64 C58,72 72,70 76,60", fill="none", stroke=darken(base, 0.3), stroke_width=2.5,
           stroke_linecap="round")
    s.ellipse(44, 20, 10, 5, fill="#ffffff", fill_opacity=0.6, transform="rotate(-20 44 20)")
    if crown:
        s.path("M28,14 L30,2 L36,9 L40,-1 L45,9 L51,2 L52,14 Z", fill=GOLD, stroke="#8a6010",
               stroke_width=1.8, stroke_linejoin="round")
    s.end()


def draw_bear(s, cx=50, cy=50, scale=1.0):
    base = "#b5733a"
    s.group(f"translate({fmt(cx)} {fmt(cy)}) scale({fmt(scale)}) translate(-50 -50)")
    for x in (24, 76):
        s.circle(x, 26, 13, fill=body_gradient(s, base), stroke=outline(base), stroke_width=2.5)
        s.circle(x, 26, 6, fill="#f0c08a")
    s.circle(50, 54, 34, fill=body_gradient(s, base), stroke=outline(base), stroke_width=2.5)
    s.ellipse(50, 66, 15, 11, fill="#f0c08a", stroke=darken(base, 0.3), stroke_width=1.5)
    s.ellipse(50, 60, 5, 3.5, fill=INK)
    s.path("M50,63 L50,68 M44,70 Q50,74 56,70", fill="none", stroke=INK, stroke_width=2,
           stroke_linecap="round")
    for x in (38, 62):
        s.circle(x, 48, 4, fill=INK)
        s.circle(x - 1, 46.5, 1.4, fill="#ffffff")
    top_gloss(s, 50, 30, 20, 5, 0.45)
    s.end()


def draw_can(s, cx=50, cy=50, scale=1.0):
    base = "#e94a8a"
    s.group(f"translate({fmt(cx)} {fmt(cy)}) scale({fmt(scale)}) translate(-50 -50)")
    s.ellipse(50, 90, 24, 5, fill="#000000", fill_opacity=0.18)
    s.rect(26, 16, 48, 72, 8, fill=s.lin([(0, darken(base, 0.15)), (0.3, lighten(base, 0.4)),
                                          (1, darken(base, 0.25))], x2=1, y2=0),
           stroke=outline(base), stroke_width=2.5)
    s.ellipse(50, 16, 24, 6, fill=s.lin([(0, "#f4f6fb"), (1, "#9aa3b5")]), stroke="#4b5366",
              stroke_width=2)
    s.ellipse(50, 16, 8, 2.5, fill="#6b7488")
    s.rect(26, 42, 48, 20, 0, fill="#ffffff", fill_opacity=0.9)
    spark(s, 50, 52, 9, "#ffc81f")
    s.rect(32, 22, 5, 60, 2.5, fill="#ffffff", fill_opacity=0.4)
    s.end()


def draw_container(s, kind):
    """The 2 x 2 containers; their items sit in the four slots and leave one by one."""
    base = WOOD if kind == "BigBearPool" else "#5aa8d8"
    s.rect(9, 13, 184, 184, 26, fill="#000000", fill_opacity=0.18)
    s.rect(8, 8, 184, 184, 26, fill=body_gradient(s, base), stroke=outline(base), stroke_width=3)
    s.rect(16, 16, 168, 168, 20, fill="none", stroke=lighten(base, 0.5), stroke_width=2,
           stroke_opacity=0.5)
    for x, y in ((24, 24), (104, 24), (24, 104), (104, 104)):
        s.rect(x, y, 72, 72, 16, fill=s.lin([(0, darken(base, 0.4)), (1, darken(base, 0.2))]),
               stroke=darken(base, 0.55), stroke_width=2)
        s.ellipse(x + 36, y + 60, 28, 6, fill="#000000", fill_opacity=0.2)
    if kind == "BigBearPool":
        for y in (100,):
            s.rect(8, y - 4, 184, 8, 0, fill=darken(base, 0.25))
    top_gloss(s, 100, 30, 70, 12, 0.5)


def draw_big_duck(s):
    glow(s, 100, 104, 98, "#fff3a0", 0.5)
    draw_duck(s, 100, 108, 1.8, crown=True)


def draw_ice(s, opaque=False):
    a = 0.92 if opaque else 0.62
    s.rect(4, 4, 92, 92, 14, fill=s.lin([(0, "#e8fbff", a), (0.5, "#9fdcf5", a),
                                         (1, "#5ab4e0", a)]),
           stroke="#3a8ab8", stroke_width=2.5)
    s.rect(10, 10, 80, 80, 10, fill="none", stroke="#ffffff", stroke_width=2, stroke_opacity=0.7)
    for d in ("M18,30 L34,14", "M16,46 L46,16", "M66,86 L86,66"):
        s.path(d, stroke="#ffffff", stroke_width=4, stroke_linecap="round", stroke_opacity=0.8)
    for x, y in ((80, 20), (22, 80)):
        spark(s, x, y, 6, "#ffffff")
    s.poly([(4, 60), (12, 64), (4, 70)], fill="#ffffff", fill_opacity=0.6)
    s.poly([(96, 34), (88, 40), (96, 46)], fill="#ffffff", fill_opacity=0.6)


def draw_bubble(s):
    s.circle(50, 50, 46, fill=s.rad([(0, "#ffffff", 0.0), (0.7, "#bfe8ff", 0.18),
                                     (0.9, "#9ad0ff", 0.45), (1, "#6aa8f0", 0.75)]),
             stroke="#5a8ae0", stroke_width=2, stroke_opacity=0.8)
    s.path("M16,40 A36,36 0 0 1 48,12", fill="none", stroke="#ffffff", stroke_width=6,
           stroke_linecap="round", stroke_opacity=0.85)
    s.path("M80,66 A34,34 0 0 1 62,84", fill="none", stroke="#ffb8e8", stroke_width=4,
           stroke_linecap="round", stroke_opacity=0.7)
    s.path("M84,40 A36,36 0 0 1 86,56", fill="none", stroke="#b8ffd8", stroke_width=3,
           stroke_linecap="round", stroke_opacity=0.7)
    s.circle(26, 30, 4, fill="#ffffff", fill_opacity=0.9)


def draw_pip(s):
    s.circle(50, 54, 40, fill="#000000", fill_opacity=0.2)
    s.circle(50, 50, 40, fill=s.rad([(0, "#fff7c0"), (0.6, GOLD), (1, "#d08a10")], fx=0.4,
                                    fy=0.35), stroke="#8a5a08", stroke_width=5)
    symbol_path = SYMBOLS["heart"]()
    s.group("translate(50 52) scale(22)")
    s.path(symbol_path, fill="#f0474b", stroke="#8a1e22", stroke_width=fmt(4 / 22))
    s.end()
    s.ellipse(40, 30, 16, 8, fill="#ffffff", fill_opacity=0.6)


# ---------------------------------------------------------------- background pieces
# A background piece covers one cell plus a 10-unit margin on every side: the outline of the
# field is drawn just outside the playing cells, in the space of the neighbouring outside cell.
BG_VIEWBOX = "-10 -10 120 120"
BG_TONES = {"Light": "#eef3ff", "Dark": "#d5e0fa"}
BG_LINE = "#4a5a9a"
BG_T = 8     # outline width
BG_R = 18    # corner radius
QUADS = {0: (0, 0), 1: (50, 0), 2: (0, 50), 3: (50, 50)}


def bg_svg():
    return new(120, 120, BG_VIEWBOX)


def quad_transform(q):
    """Pieces are drawn for quadrant 0 (top-left) and mirrored into the others."""
    sx = -1 if q in (1, 3) else 1
    sy = -1 if q in (2, 3) else 1
    return f"translate(50 50) scale({sx} {sy}) translate(-50 -50)"


def bg_fill(s, tone, rounded):
    fill = tone
    if rounded:
        r = BG_R
        s.path(f"M0,{r} A{r},{r} 0 0 1 {r},0 H50 V50 H0 Z", fill=fill)
    else:
        s.rect(0, 0, 50, 50, fill=fill)


def bg_piece(q, piece, tone):
    s = bg_svg()
    s.group(quad_transform(q))
    t, r = BG_T, BG_R
    if piece == "SquareFill":
        bg_fill(s, tone, False)
    elif piece == "RoundFill":
        bg_fill(s, tone, True)
    elif piece == "EdgeH":     # along the left side of quadrant 0 (L / R)
        s.rect(-t, 0, t, 50, fill=BG_LINE)
        s.rect(-2, 0, 2, 50, fill=lighten(BG_LINE, 0.5))
    elif piece == "EdgeV":     # along the top side of quadrant 0 (T / B)
        s.rect(0, -t, 50, t, fill=BG_LINE)
        s.rect(0, -2, 50, 2, fill=lighten(BG_LINE, 0.5))
    elif piece == "OuterCorner":
        ro = r + t
        s.path(f"M{-t},50 V{r} A{ro},{ro} 0 0 1 {r},{-t} H50 V0 H{r} A{r},{r} 0 0 0 0,{r} V50 Z",
               fill=BG_LINE)
        s.path(f"M-2,50 V{r} A{r + 2},{r + 2} 0 0 1 {r},-2 H50 V0 H{r} A{r},{r} 0 0 0 0,{r} V50 Z",
               fill=lighten(BG_LINE, 0.5))
    elif piece == "InnerCorner":
        # Quadrant 0 of an outside cell whose left, top and top-left neighbours are playing
        # cells: fill the notch with a rounded bay and carry the outline round it.
        s.path(f"M0,0 H{r} A{r},{r} 0 0 0 0,{r} Z", fill=tone)
        s.path(f"M0,50 V{r} A{r},{r} 0 0 1 {r},0 H50 V{t} H{r} "
               f"A{r - t},{r - t} 0 0 0 {t},{r} V50 Z", fill=BG_LINE)
        s.path(f"M0,50 V{r} A{r},{r} 0 0 1 {r},0 H50 V2 H{r} "
               f"A{r - 2},{r - 2} 0 0 0 2,{r} V50 Z", fill=lighten(BG_LINE, 0.5))
    s.end()
    return s


def background_pieces():
    names = []
    for tone_name, tone in BG_TONES.items():
        for q in range(4):
            names.append((f"Background/SquareFill_Q{q}_{tone_name}", bg_piece(q, "SquareFill", tone),
                          f"square fill of quadrant {q}, {tone_name.lower()} tone"))
            names.append((f"Background/RoundFill_Q{q}_{tone_name}", bg_piece(q, "RoundFill", tone),
                          f"rounded fill of quadrant {q} (outer corner of the field), "
                          f"{tone_name.lower()} tone"))
            names.append((f"Background/OuterCorner_Q{q}_{tone_name}",
                          bg_piece(q, "OuterCorner", tone),
                          f"outer-corner outline of quadrant {q}, {tone_name.lower()} tone"))
            names.append((f"Background/InnerCorner_Q{q}_{tone_name}",
                          bg_piece(q, "InnerCorner", tone),
                          f"inner-corner outline of quadrant {q}, {tone_name.lower()} tone"))
        edges = [(0, "L", "EdgeH"), (2, "L", "EdgeH"), (1, "R", "EdgeH"), (3, "R", "EdgeH"),
                 (0, "T", "EdgeV"), (1, "T", "EdgeV"), (2, "B", "EdgeV"), (3, "B", "EdgeV")]
        for q, side, piece in edges:
            names.append((f"Background/Edge{side}_Q{q}_{tone_name}", bg_piece(q, piece, tone),
                          f"edge \"{side}\" of quadrant {q}, {tone_name.lower()} tone"))
    return names


# ---------------------------------------------------------------- effects
def effect_svgs():
    out = []

    s = new()
    glow(s, 50, 50, 50, "#fff6c0", 0.9)
    s.rect(8, 8, 84, 84, 22, fill="none", stroke="#ffffff", stroke_width=5, stroke_opacity=0.85)
    out.append(("Effects/Highlight", s, "highlight glow behind a selected or collecting tile "
                "(`blockHighlightPool`)"))

    s = new()
    glow(s, 50, 50, 50, "#ffb81f", 0.95)
    for i in range(12):
        a = math.radians(i * 30)
        x1, y1 = 50 + 30 * math.cos(a), 50 + 30 * math.sin(a)
        x2, y2 = 50 + 48 * math.cos(a), 50 + 48 * math.sin(a)
        s.path(f"M{fmt(x1)},{fmt(y1)} L{fmt(x2)},{fmt(y2)}", stroke="#fff3a0", stroke_width=4,
               stroke_linecap="round", stroke_opacity=0.8)
    s.circle(50, 50, 38, fill="none", stroke="#ffffff", stroke_width=3, stroke_opacity=0.8)
    out.append(("Effects/ComboGlow", s, "glow around a booster that touches another booster "
                "(`comboBoosterParticlesPool`)"))

    s = new()
    s.rect(0, 34, 100, 32, 16, fill=s.lin([(0, "#ff5ad8", 0), (0.3, "#ff5ad8", 0.6),
                                           (0.5, "#ffffff", 1), (0.7, "#5ad8ff", 0.6),
                                           (1, "#5ad8ff", 0)]))
    s.rect(0, 45, 100, 10, 5, fill="#ffffff")
    out.append(("Effects/Laser", s, "colour-bomb laser beam, stretched along its length from "
                "bomb to target (`laserParticlesPool`)"))

    s = new()
    s.path("M96,50 C80,36 40,30 4,48 L4,52 C40,70 80,64 96,50 Z",
           fill=s.lin([(0, "#ffffff", 0), (0.6, "#fff3a0", 0.6), (1, "#ffffff", 1)], x2=1, y2=0))
    s.circle(90, 50, 8, fill="#ffffff")
    out.append(("Effects/Trail", s, "trail behind a tile flying to the goal panel; its head is "
                "on the right (`commonTailsParticlesPool`)"))

    s = new()
    glow(s, 50, 50, 46, "#ffe37a", 0.8)
    spark(s, 50, 50, 40, "#fff1a8")
    spark(s, 78, 22, 10, "#ffffff")
    out.append(("Effects/AwardSpark", s, "spark that flies to a cell when remaining moves are "
                "turned into boosters (`awardBooosterParticlesPool`)"))

    s = new()
    spark(s, 50, 50, 46, "#fff1a8")
    out.append(("Effects/Spark", s, "small four-point spark, a generic particle"))

    s = new()
    s.path(rounded_poly_path(star_points(50, 54, 46, 21), 5), fill=s.lin([(0, "#fff3a0"),
                                                                         (1, GOLD)]),
           stroke="#b07810", stroke_width=3, stroke_linejoin="round")
    s.ellipse(42, 34, 10, 5, fill="#ffffff", fill_opacity=0.7)
    out.append(("Effects/Star", s, "star particle of a completed goal (`starParticles`)"))

    s = new()
    for i in range(8):
        a = i * 45
        s.path("M50,50 L46,2 L54,2 Z", fill="#fff6c0", fill_opacity=0.75,
               transform=f"rotate({a} 50 50)")
    glow(s, 50, 50, 30, "#ffffff", 0.9)
    out.append(("Effects/Shine", s, "rotating shine behind a completed goal (`shineParticles`)"))

    # shards: one per colour plus the tintable white one
    def shard(col):
        sv = new()
        sv.path("M20,30 L62,10 L90,46 L70,88 L26,76 Z", fill=sv.lin([(0, lighten(col, 0.4)),
                                                                     (1, col)]),
                stroke=darken(col, 0.4), stroke_width=3, stroke_linejoin="round")
        sv.path("M30,34 L60,20 L70,34", fill="none", stroke="#ffffff", stroke_width=4,
                stroke_opacity=0.7, stroke_linecap="round")
        return sv

    for k, c in BLOCK_COLORS.items():
        out.append((f"Effects/Shard_Block{k}", shard(c),
                    f"piece thrown when a {COLOR_NAMES[k]} block breaks (`block{k}ParticlesPool`)"))
    out.append(("Effects/Shard_Ball", shard("#f96a9c"), "balloon scrap (`ballParticlesPool`)"))
    out.append(("Effects/Shard_Stone", shard("#c9a06a"), "stone chip (`stoneParticlesPool`)"))
    out.append(("Effects/Shard_SmallHorse", shard("#332fa2"),
                "frame splinter (`smallHorseParticlesPool`)"))
    out.append(("Effects/Shard_White", shard("#f4f4f4"),
                "white piece tinted by the block's explosion colour (`commonExplodeEffectPool`)"))

    s = new()
    s.path("M50,10 C64,24 70,40 70,56 C70,76 58,90 50,90 C42,90 30,76 30,56 C30,40 36,24 50,10 Z",
           fill=s.lin([(0, "#ffffff"), (1, "#fff0a0")]), stroke="#d0a010", stroke_width=3)
    s.path("M50,20 Q50,60 50,86", stroke="#d0a010", stroke_width=2)
    out.append(("Effects/Feather", s, "feather that flies when a collectable leaves the board "
                "(`collectableParticlesPool`)"))

    s = new()
    s.poly([(50, 6), (80, 40), (62, 94), (30, 70), (22, 30)], fill=s.lin([(0, "#ffffff", 0.95),
                                                                          (1, "#8fd4f5", 0.9)]),
           stroke="#3a8ab8", stroke_width=3, stroke_linejoin="round")
    s.path("M40,26 L56,20", stroke="#ffffff", stroke_width=4, stroke_linecap="round")
    out.append(("Effects/IceShard", s, "ice splinter (`iceParticlesPool`)"))

    s = new()
    s.circle(50, 50, 40, fill=s.rad([(0, "#ffffff", 0), (0.8, "#bfe8ff", 0.4),
                                     (1, "#6aa8f0", 0.9)]), stroke="#5a8ae0", stroke_width=3)
    s.circle(36, 36, 8, fill="#ffffff", fill_opacity=0.9)
    out.append(("Effects/BubbleDrop", s, "droplet of a burst bubble (`bubbleParticlesPool`)"))

    for name, vertical in (("LineHorizontal", False), ("LineVertical", True)):
        s = new()
        if vertical:
            s.group("rotate(90 50 50)")
        s.rect(0, 30, 100, 40, 20, fill=s.lin([(0, "#ff8a3a", 0), (0.25, "#ffb347", 0.7),
                                               (0.5, "#fff6c0", 1), (0.75, "#ffb347", 0.7),
                                               (1, "#ff8a3a", 0)], x2=1, y2=0))
        s.rect(0, 44, 100, 12, 6, fill=s.lin([(0, "#ffffff", 0), (0.5, "#ffffff", 1),
                                              (1, "#ffffff", 0)], x2=1, y2=0))
        if vertical:
            s.end()
        pool = "verticalBombParticlesPool" if vertical else "horizontalBombParticlesPool"
        what = "column" if vertical else "row"
        out.append((f"Effects/{name}", s, f"blast streak along the {what}, stretched over the "
                    f"board (`{pool}`)"))

    s = new()
    glow(s, 50, 50, 50, "#ffd34a", 0.95)
    s.path(rounded_poly_path(star_points(50, 50, 46, 26, n=9), 4), fill="#ff8a3a",
           fill_opacity=0.85)
    s.path(rounded_poly_path(star_points(50, 50, 30, 16, n=9, rot=-70), 3), fill="#fff3a0")
    s.circle(50, 50, 10, fill="#ffffff")
    out.append(("Effects/Explosion", s, "dynamite blast (`dynamiteParticlesPool`)"))

    def rainbow_ring(sv, r, w):
        cols = [BLOCK_COLORS[i] for i in (5, 3, 6, 2, 1, 4)]
        for i, c in enumerate(cols):
            a0 = math.radians(i * 60 - 90)
            a1 = math.radians((i + 1) * 60 - 90)
            sv.path(f"M{fmt(50 + r * math.cos(a0))},{fmt(50 + r * math.sin(a0))} "
                    f"A{r},{r} 0 0 1 {fmt(50 + r * math.cos(a1))},{fmt(50 + r * math.sin(a1))}",
                    fill="none", stroke=c, stroke_width=w, stroke_linecap="round")

    s = new()
    glow(s, 50, 50, 50, "#ffffff", 0.9)
    rainbow_ring(s, 36, 8)
    spark(s, 50, 50, 20, "#ffffff")
    out.append(("Effects/ColorBurst", s, "colour-bomb blast (`colorBombParticlesPool`)"))

    s = new()
    glow(s, 50, 50, 50, "#fff3a0", 0.95)
    rainbow_ring(s, 42, 6)
    rainbow_ring(s, 28, 6)
    for a in range(0, 360, 60):
        spark(s, 50 + 42 * math.cos(math.radians(a + 30)), 50 + 42 * math.sin(math.radians(a + 30)),
              7, "#ffffff")
    spark(s, 50, 50, 22, "#ffffff")
    out.append(("Effects/BigColorBurst", s, "double colour-bomb blast that clears the board "
                "(`bigColorBombParticlesPool`)"))

    s = new()
    s.circle(50, 50, 40, fill="none", stroke="#fff3a0", stroke_width=6, stroke_opacity=0.9)
    for a in range(0, 360, 45):
        spark(s, 50 + 40 * math.cos(math.radians(a)), 50 + 40 * math.sin(math.radians(a)), 8)
    out.append(("Effects/BoosterSpawn", s, "ring of sparks when a booster appears "
                "(`boosterSpawnParticlesPool`)"))

    s = new()
    glow(s, 50, 50, 50, "#ffb81f", 0.8)
    s.circle(50, 50, 44, fill="none", stroke="#ffffff", stroke_width=4)
    s.circle(50, 50, 32, fill="none", stroke="#ffe37a", stroke_width=3, stroke_dasharray="6 6")
    out.append(("Effects/ComboSpawn", s, "swirl behind two boosters merging into a combo "
                "(`comboBoosterSpawnPool`)"))

    s = new()
    glow(s, 50, 50, 50, "#ffffff", 0.9)
    rainbow_ring(s, 44, 5)
    s.circle(50, 50, 32, fill="none", stroke="#ffffff", stroke_width=3)
    out.append(("Effects/ComboColorBomb", s, "swirl behind two colour bombs merging "
                "(`comboColorBombPool`)"))

    s = new()
    s.circle(50, 50, 44, fill=s.rad([(0, "#ffffff", 0.6), (1, "#c8c8d8", 0)]))
    s.circle(40, 44, 22, fill="#ffffff", fill_opacity=0.7)
    s.circle(62, 52, 20, fill="#ffffff", fill_opacity=0.6)
    out.append(("Effects/Smoke", s, "soft puff under a blast"))
    return out


# ---------------------------------------------------------------- catalogue
def tiles():
    out = []
    for k in range(1, 7):
        s = new()
        draw_block(s, k)
        out.append((f"Tiles/Block{k}", s, f"colour block {k}: {COLOR_NAMES[k]}, "
                    f"{BLOCK_SYMBOLS[k]} symbol; hint entry 0"))
        for i, kind in enumerate(MATCH_BOOSTERS):
            s = new()
            draw_block(s, k, kind)
            out.append((f"Tiles/Block{k}_{kind}", s, f"block {k} whose group would make a "
                        f"`{kind}`; hint entry {1 + BOOSTERS.index(kind)}"))
    for k in range(1, 7):
        s = new()
        draw_crate(s, BLOCK_COLORS[k], k)
        out.append((f"Tiles/Box{k}", s, f"crate broken by {COLOR_NAMES[k]} blocks next to it"))
    for life in range(1, 6):
        s = new()
        draw_crate(s, WOOD, None, straps=life - 1)
        out.append((f"Tiles/LifeBox_Life{life}", s, f"crate with life {life} "
                    f"({life - 1} iron straps)"))
    s = new()
    draw_crate(s, WOOD, None, straps=2)
    out.append(("Tiles/LifeBox", s, "crate with lives, default picture (life 3)"))

    one = [("Ball", draw_balloon, "balloon obstacle"),
           ("Stone", draw_stone, "stone obstacle"),
           ("MetalBox", draw_metal_box, "steel crate"),
           ("SmallHorse", draw_small_horse, "framed rocking horse obstacle"),
           ("Jelly", draw_jelly, "jelly that spreads onto a neighbour"),
           ("CarrotPot", draw_carrot_pot, "pot that shoots carrots"),
           ("Carrot", draw_carrot, "carrot, a collect-goal item"),
           ("Fish", draw_fish, "fish that shoots; faces left"),
           ("Collectable", draw_duck, "duck collected at the bottom of its column"),
           ("BigBear", draw_bear, "bear held in a big bear container"),
           ("Can", draw_can, "can held in a big can container")]
    for name, fn, what in one:
        s = new()
        fn(s)
        out.append((f"Tiles/{name}", s, what))

    for life in (1, 2):
        s = new()
        draw_lamp(s, life)
        out.append((f"Tiles/Lamp_Life{life}", s, f"light bulb, life {life} "
                    f"({'lit' if life == 2 else 'cracked'})"))
    s = new()
    draw_lamp(s, 2)
    out.append(("Tiles/Lamp", s, "light bulb, default picture (life 2)"))

    s = new()
    draw_egg(s)
    out.append(("Tiles/Egg", s, "egg before it takes a colour"))
    for k in range(1, 7):
        s = new()
        draw_egg(s, k)
        out.append((f"Tiles/Egg_Block{k}", s, f"egg that took {COLOR_NAMES[k]}; "
                    f"prepare picture {k - 1}"))

    for state, is_open in (("Open", True), ("Closed", False)):
        s = new()
        draw_shell(s, is_open)
        out.append((f"Tiles/Shell_{state}", s, f"oyster, {state.lower()} "
                    f"(state picture {0 if is_open else 1})"))
        s = new()
        draw_gem_box(s, is_open)
        out.append((f"Tiles/GemBox_{state}", s, f"gem chest, {state.lower()} "
                    f"(state picture {0 if is_open else 1})"))
    s = new()
    draw_shell(s, False)
    out.append(("Tiles/Shell", s, "oyster, default picture (closed)"))
    s = new()
    draw_gem_box(s, False)
    out.append(("Tiles/GemBox", s, "gem chest, default picture (closed)"))

    for name, fn in (("Honey", draw_honey), ("Watermelon", draw_watermelon)):
        for life in (1, 2, 3):
            s = new()
            fn(s, life)
            out.append((f"Tiles/{name}_Life{life}", s, f"{name.lower()}, life {life}"))
        s = new()
        fn(s, 3)
        out.append((f"Tiles/{name}", s, f"{name.lower()}, default picture (life 3)"))

    for name in ("BigBearPool", "CanPool"):
        s = new(200, 200)
        draw_container(s, name)
        item = "bears" if name == "BigBearPool" else "cans"
        out.append((f"Tiles/{name}", s, f"2 x 2 container holding {item}; its own cell is the "
                    f"lower-left one"))
    s = new(200, 200)
    draw_big_duck(s)
    out.append(("Tiles/BigCollectable", s, "2 x 2 giant duck collectable"))

    s = new()
    draw_pip(s)
    out.append(("Tiles/Pip", s, "life pip shown on blocks with several lives; a copy of it is "
                "the life-loss piece"))

    for name, what in (("Empty", "outside the playing field: draws nothing"),
                       ("None", "placeholder of a cell that starts empty: draws nothing"),
                       ("BigSpot", "cell covered by a big block: the big block draws it")):
        s = new()
        s.rect(0, 0, 100, 100, fill="#ffffff", fill_opacity=0)
        out.append((f"Tiles/{name}", s, f"transparent; {what}"))
    return out


def boosters():
    out = []
    for kind in BOOSTERS:
        s = new()
        draw_booster(s, kind)
        extra = " (rainbow, before it has a colour)" if kind in ("ColorBomb", "ColorGenBomb") else ""
        out.append((f"Boosters/{kind}", s, f"`{kind}`{extra}"))
        if kind in ("ColorBomb", "ColorGenBomb"):
            for k in range(1, 7):
                s = new()
                draw_booster(s, kind, k)
                out.append((f"Boosters/{kind}_Block{k}", s, f"`{kind}` removing "
                            f"{COLOR_NAMES[k]} blocks; sprite list entry {k - 1}"))
    return out


def blockers():
    out = []
    s = new()
    draw_ice(s)
    out.append(("Blockers/Ice", s, "ice laid over a cell; the tile shows through"))
    s = new()
    draw_bubble(s)
    out.append(("Blockers/Bubble", s, "bubble laid over a cell; the tile shows through"))
    return out


def goal_icons(tile_list):
    """Goal panel pictures are named "Game/" + the type name."""
    by_name = {name: svg for name, svg, _ in tile_list}
    out = []
    goal_pictures = {f"Block{k}": f"Tiles/Block{k}" for k in range(1, 7)}
    goal_pictures.update({f"Box{k}": f"Tiles/Box{k}" for k in range(1, 7)})
    for t in ("Ball", "Stone", "Collectable", "LifeBox", "Lamp", "Egg", "Shell", "GemBox",
              "SmallHorse", "MetalBox", "Jelly", "CarrotPot", "Carrot", "Fish", "BigBear",
              "BigBearPool", "Can", "CanPool", "Honey", "Watermelon", "BigCollectable"):
        goal_pictures[t] = f"Tiles/{t}"
    for t, src in goal_pictures.items():
        out.append((f"Game/{t}", by_name[src], f"goal icon for `{t}`"))
    s = new()
    draw_ice(s, opaque=True)
    out.append(("Game/Ice", s, "goal icon for `Ice`"))
    s = new()
    s.circle(50, 50, 30, fill=body_gradient(s, "#7ab8f0"))
    draw_bubble(s)
    out.append(("Game/Bubble", s, "goal icon for `Bubble`"))
    return out


def item_icons():
    out = []
    s = new()
    s.circle(50, 54, 42, fill="#000000", fill_opacity=0.18)
    s.circle(50, 50, 42, fill=s.lin([(0, "#fff0a0"), (0.5, GOLD), (1, "#d08a10")]),
             stroke="#8a5a08", stroke_width=3)
    s.circle(50, 50, 32, fill="none", stroke="#b07810", stroke_width=3)
    s.path(rounded_poly_path(star_points(50, 52, 22, 10), 3), fill=s.lin([(0, "#fff7c0"),
                                                                         (1, "#f0a818")]),
           stroke="#a06a08", stroke_width=2)
    s.ellipse(36, 28, 14, 6, fill="#ffffff", fill_opacity=0.6, transform="rotate(-25 36 28)")
    out.append(("prefabs/Items/Coin", s, "`Coin`"))

    s = new()
    s.group("translate(50 56) scale(43)")
    s.path(SYMBOLS["heart"](), fill="#000000", fill_opacity=0.18)
    s.end()
    s.group("translate(50 52) scale(43)")
    s.path(SYMBOLS["heart"](), fill=body_gradient(s, "#f0474b"), stroke="#8a1e22",
           stroke_width=fmt(3 / 43))
    s.end()
    s.ellipse(32, 30, 12, 7, fill="#ffffff", fill_opacity=0.65, transform="rotate(-30 32 30)")
    out.append(("prefabs/Items/Live", s, "`Live`"))

    s = new()
    s.path(rounded_poly_path(star_points(51, 58, 46, 21), 6), fill="#000000", fill_opacity=0.18)
    s.path(rounded_poly_path(star_points(50, 54, 46, 21), 6), fill=body_gradient(s, GOLD),
           stroke="#8a5a08", stroke_width=3, stroke_linejoin="round")
    s.ellipse(40, 34, 10, 5, fill="#ffffff", fill_opacity=0.7)
    out.append(("prefabs/Items/Star", s, "`Star`"))

    for kind in MATCH_BOOSTERS:
        s = new()
        s.circle(50, 50, 48, fill=s.rad([(0, "#ffffff"), (1, "#c8d4f5")]), stroke="#8a9ad0",
                 stroke_width=2)
        s.group("translate(50 50) scale(0.86) translate(-50 -50)")
        draw_booster(s, kind)
        s.end()
        out.append((f"prefabs/Items/{kind}", s, f"stockpiled `{kind}`"))
    return out



def red_pack(s, question=False):
    s.rect(17, 12, 66, 82, 12, fill="#000000", fill_opacity=0.18)
    s.rect(16, 8, 68, 82, 12, fill=body_gradient(s, "#e8413c"), stroke="#7a1a1c", stroke_width=3)
    s.path("M16,30 Q50,52 84,30 L84,20 Q84,8 72,8 L28,8 Q16,8 16,20 Z",
           fill=body_gradient(s, "#c8282c"), stroke="#7a1a1c", stroke_width=2.5)
    s.circle(50, 40, 11, fill=s.lin([(0, "#fff0a0"), (1, GOLD)]), stroke="#a06a08", stroke_width=2)
    if question:
        s.path("M44,62 Q44,54 50,54 Q57,54 57,61 Q57,66 51,68 L51,73", fill="none",
               stroke="#fff0a0", stroke_width=5, stroke_linecap="round", stroke_linejoin="round")
        s.circle(51, 82, 3.5, fill="#fff0a0")
    s.ellipse(32, 18, 10, 4, fill="#ffffff", fill_opacity=0.45)


def red_pack_icons():
    out = []
    s = new()
    red_pack(s)
    out.append(("prefabs/Items/RedPack", s, "`RedPack` reward"))
    s = new()
    red_pack(s, question=True)
    out.append(("prefabs/Items/UnkonwRedPack", s, "`UnkonwRedPack`: a red packet whose amount is not shown"))
    return out


# ---------------------------------------------------------------- in-game booster buttons
def badge_plate(s, base):
    # Sliced by the game (border 30), so the corners keep their round and the middle stretches.
    s.rect(2, 6, 96, 92, 30, fill="#000000", fill_opacity=0.22)
    s.rect(2, 2, 96, 92, 30, fill=body_gradient(s, base), stroke="#ffffff", stroke_width=4)
    s.rect(16, 10, 68, 14, 7, fill="#ffffff", fill_opacity=0.35)


def booster_button_art():
    out = []
    s = new(160, 160)
    s.rect(6, 12, 148, 144, 40, fill="#000000", fill_opacity=0.25)
    s.rect(6, 6, 148, 144, 40, fill=s.lin([(0, "#7fa8f0"), (0.5, "#4a74d0"), (1, "#2c4ea0")]),
           stroke="#1b2f66", stroke_width=4)
    s.rect(16, 16, 128, 124, 32, fill=s.rad([(0, "#f4f8ff"), (0.7, "#d6e2fb"), (1, "#b4c6ef")]),
           stroke="#ffffff", stroke_width=2, stroke_opacity=0.7)
    s.ellipse(80, 34, 48, 12, fill="#ffffff", fill_opacity=0.5)
    out.append(("UI/BoosterSlot", s, "the well of an in-game booster button, sliced (border 48)"))

    s = new()
    badge_plate(s, ROCKET)
    out.append(("UI/BoosterBadge", s, "the count badge of a booster button (\"free\" or the stock), "
                "sliced (border 30)"))

    s = new()
    badge_plate(s, "#4cbf2e")
    out.append(("UI/BoosterMore", s, "the badge that offers more once the stock is empty, sliced "
                "(border 30); carries `UI/PlusSign`"))

    s = new()
    s.circle(50, 52, 44, fill="#000000", fill_opacity=0.18)
    s.circle(50, 50, 44, fill=s.lin([(0, "#ffffff"), (1, "#e4f6dc")]), stroke="#2f7d1e", stroke_width=3)
    s.rect(24, 41, 52, 18, 9, fill="#3fa82a")
    s.rect(41, 24, 18, 52, 9, fill="#3fa82a")
    out.append(("UI/PlusSign", s, "the plus sign on the badge that offers more"))

    s = new(100, 100)
    glow(s, 50, 50, 50, "#fff0a0", 0.9)
    for a in range(0, 360, 45):
        x = 50 + 40 * math.cos(math.radians(a))
        y = 50 + 40 * math.sin(math.radians(a))
        spark(s, x, y, 6)
    out.append(("UI/IconGlow", s, "the glow behind a booster's icon on the booster overlay and the "
                "purchase popup"))
    return out


# ---------------------------------------------------------------- reward screens
WHEEL_SEGMENTS = 8  # the wheel picture's wedges; the configuration table has as many segments


def wedge_path(cx, cy, r, a0, a1):
    """A pie slice between two clock angles (0 up, clockwise)."""
    x0, y0 = cx + r * math.sin(math.radians(a0)), cy - r * math.cos(math.radians(a0))
    x1, y1 = cx + r * math.sin(math.radians(a1)), cy - r * math.cos(math.radians(a1))
    return (f"M{fmt(cx)},{fmt(cy)} L{fmt(x0)},{fmt(y0)} "
            f"A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x1)},{fmt(y1)} Z")


def draw_chest(s, base, is_open, cx=100, cy=110):
    lid = darken(base, 0.08)
    band = GOLD
    s.ellipse(cx, cy + 62, 78, 12, fill="#000000", fill_opacity=0.2)
    # body
    s.rect(cx - 72, cy - 10, 144, 72, 14, fill=body_gradient(s, base), stroke=outline(base),
           stroke_width=4)
    s.rect(cx - 72, cy + 8, 144, 14, 0, fill=body_gradient(s, band), stroke="#8a5a08",
           stroke_width=2)
    if is_open:
        # lid thrown back, the inside glowing
        s.path(f"M{cx - 66},{cy - 10} L{cx + 66},{cy - 10} L{cx + 56},{cy - 30} L{cx - 56},{cy - 30} Z",
               fill="#5a2a10")
        glow(s, cx, cy - 30, 70, "#fff0a0", 0.95)
        s.path(f"M{cx - 70},{cy - 30} L{cx + 70},{cy - 30} L{cx + 62},{cy - 86} L{cx - 62},{cy - 86} Z",
               fill=body_gradient(s, lid), stroke=outline(base), stroke_width=4,
               stroke_linejoin="round")
        s.rect(cx - 14, cy - 86, 28, 56, 4, fill=body_gradient(s, band), stroke="#8a5a08",
               stroke_width=2)
        for dx, dy, r in ((-40, -52, 9), (30, -64, 7), (52, -38, 6), (-58, -30, 5)):
            spark(s, cx + dx, cy + dy, r * 1.6)
    else:
        s.path(f"M{cx - 76},{cy - 8} L{cx - 76},{cy - 40} Q{cx},{cy - 92} {cx + 76},{cy - 40} "
               f"L{cx + 76},{cy - 8} Z", fill=body_gradient(s, lid), stroke=outline(base),
               stroke_width=4, stroke_linejoin="round")
        s.path(f"M{cx - 14},{cy - 8} L{cx - 14},{cy - 64} Q{cx},{cy - 67} {cx + 14},{cy - 64} "
               f"L{cx + 14},{cy - 8} Z", fill=body_gradient(s, band), stroke="#8a5a08",
               stroke_width=2)
        top_gloss(s, cx - 20, cy - 52, 34, 8, 0.6)
    # lock
    s.rect(cx - 16, cy - 4, 32, 36, 8, fill=body_gradient(s, band), stroke="#8a5a08",
           stroke_width=2.5)
    s.circle(cx, cy + 10, 5, fill="#6a4006")
    s.rect(cx - 2, cy + 10, 4, 10, 1, fill="#6a4006")


def draw_gift(s, base, cx=100, cy=112):
    s.ellipse(cx, cy + 62, 74, 12, fill="#000000", fill_opacity=0.2)
    s.rect(cx - 66, cy - 20, 132, 82, 12, fill=body_gradient(s, base), stroke=outline(base),
           stroke_width=4)
    s.rect(cx - 76, cy - 44, 152, 30, 10, fill=body_gradient(s, lighten(base, 0.1)),
           stroke=outline(base), stroke_width=4)
    s.rect(cx - 14, cy - 44, 28, 106, 0, fill=body_gradient(s, GOLD), stroke="#8a5a08",
           stroke_width=2)
    for side in (-1, 1):
        s.path(f"M{cx},{cy - 44} C{cx + side * 20},{cy - 96} {cx + side * 70},{cy - 80} "
               f"{cx + side * 10},{cy - 44} Z", fill=body_gradient(s, GOLD), stroke="#8a5a08",
               stroke_width=2.5, stroke_linejoin="round")
    s.circle(cx, cy - 46, 10, fill=body_gradient(s, GOLD), stroke="#8a5a08", stroke_width=2)
    top_gloss(s, cx - 24, cy - 36, 30, 6, 0.55)


def reward_art():
    out = []
    colors = [BLOCK_COLORS[k] for k in (5, 6, 1, 2, 3, 4)]
    s = new(400, 400)
    s.circle(200, 206, 196, fill="#000000", fill_opacity=0.22)
    s.circle(200, 200, 196, fill=s.lin([(0, "#ffe27a"), (0.5, GOLD), (1, "#c27c0c")]),
             stroke="#7a4a08", stroke_width=4)
    step = 360 / WHEEL_SEGMENTS
    for k in range(WHEEL_SEGMENTS):
        base = colors[k % len(colors)] if k % 2 == 0 else "#fff3d6"
        a0, a1 = k * step - step / 2, k * step + step / 2
        s.path(wedge_path(200, 200, 168, a0, a1), fill=s.rad([(0, lighten(base, 0.35)),
                                                               (1, base)], r=0.9),
               stroke="#b07810", stroke_width=3, stroke_linejoin="round")
    s.circle(200, 200, 168, fill="none", stroke="#7a4a08", stroke_width=4)
    for k in range(WHEEL_SEGMENTS * 2):
        a = math.radians(k * step / 2 + step / 4)
        x, y = 200 + 182 * math.sin(a), 200 - 182 * math.cos(a)
        s.circle(x, y, 7, fill="#fffbe0" if k % 2 == 0 else "#ffb347", stroke="#8a5a08",
                 stroke_width=1.5)
    s.ellipse(200, 70, 120, 34, fill="#ffffff", fill_opacity=0.18)
    out.append(("UI/Rewards/Wheel", s, f"the lucky wheel: {WHEEL_SEGMENTS} segments, segment 1 "
                "at the top and the others clockwise"))

    s = new(400, 400)
    # The arrow turns about the picture's centre, so the hub sits there and the tip points up.
    s.poly([(200, 106), (228, 170), (172, 170)], fill="#000000", fill_opacity=0.2,
           transform="translate(3 6)")
    s.poly([(200, 106), (228, 170), (172, 170)], fill=body_gradient(s, ROCKET), stroke="#7a1a1c",
           stroke_width=4, stroke_linejoin="round")
    s.circle(200, 206, 58, fill="#000000", fill_opacity=0.22)
    s.circle(200, 200, 58, fill=s.lin([(0, "#fff0a0"), (0.5, GOLD), (1, "#d08a10")]),
             stroke="#8a5a08", stroke_width=4)
    s.circle(200, 200, 44, fill=body_gradient(s, ROCKET), stroke="#7a1a1c", stroke_width=3)
    top_gloss(s, 200, 180, 28, 10, 0.7)
    out.append(("UI/Rewards/WheelArrow", s, "the wheel's arrow: turns about its centre, the tip "
                "pointing up at rotation 0"))

    s = new(200, 200)
    draw_chest(s, "#b8642a", False)
    out.append(("UI/Rewards/Chest", s, "a star reward box, closed"))
    s = new(200, 200)
    draw_chest(s, "#b8642a", True)
    out.append(("UI/Rewards/ChestOpen", s, "a star reward box, open"))
    s = new(200, 200)
    draw_gift(s, BLOCK_COLORS[4])
    out.append(("UI/Rewards/Gift", s, "the free reward's gift box"))

    s = new(400, 400)
    glow(s, 200, 200, 200, "#fff0a0", 0.9)
    rays = 12
    for k in range(rays):
        a = 360 / rays * k
        s.path(wedge_path(200, 200, 200, a - 6, a + 6),
               fill=s.rad([(0, "#fff6b0", 0.6), (0.6, "#fff6b0", 0.3), (1, "#fff6b0", 0)], cx=200,
                          cy=200, r=200, user=True))
    for dx, dy, r in ((-120, -90, 12), (130, -60, 9), (100, 120, 11), (-110, 110, 8), (0, -160, 10)):
        spark(s, 200 + dx, 200 + dy, r)
    out.append(("UI/Rewards/Burst", s, "the light burst behind a reward"))

    s = new(100, 100)
    s.circle(50, 50, 44, fill=body_gradient(s, "#f0474b"), stroke="#ffffff", stroke_width=8)
    top_gloss(s, 50, 30, 22, 8, 0.6)
    out.append(("UI/Rewards/RedDot", s, "the red dot of a button with something to collect"))
    return out

# ---------------------------------------------------------------- level map and start-up
MEADOW = "#86cf5f"
MEADOW_LIGHT = "#a2dd76"
MEADOW_DARK = "#6cb84c"
NODE_BLUE = ("#7cc8ff", "#2f7fd6", "#1b4c87")     # played levels: the blue button's colours
NODE_GOLD = ("#ffd15a", "#f08a12", "#9a4f05")     # the next level: the orange button's
NODE_STONE = ("#c9d1de", "#8792a8", "#4b5366")    # locked levels


def lcg(seed):
    """A fixed sequence of numbers in [0, 1): the meadow's scattering is the same on every run."""
    state = seed
    while True:
        state = (state * 1103515245 + 12345) % 2147483648
        yield state / 2147483648


def draw_tree(s, x, y, k):
    s.ellipse(x + 4, y + 70, 62, 16, fill="#000000", fill_opacity=0.16)
    s.rect(x - 12, y + 10, 24, 60, 8, fill=s.lin([(0, "#b07440"), (1, "#7a4a22")], x2=1, y2=0),
           stroke="#5a3418", stroke_width=3)
    crowns = ["#4fae3a", "#3f9a32", "#5cbc44"]
    base = crowns[k % 3]
    for dx, dy, r in ((-34, -6, 44), (34, -6, 44), (0, -40, 56), (0, 4, 50)):
        s.circle(x + dx, y + dy, r, fill=body_gradient(s, base), stroke=darken(base, 0.45),
                 stroke_width=3)
    s.ellipse(x - 14, y - 62, 22, 10, fill="#ffffff", fill_opacity=0.35)


def draw_bush(s, x, y):
    s.ellipse(x, y + 26, 70, 12, fill="#000000", fill_opacity=0.14)
    for dx, r in ((-36, 30), (36, 30), (0, 40)):
        s.circle(x + dx, y, r, fill=body_gradient(s, "#58b441"), stroke="#2f6e22", stroke_width=3)
    for dx, dy, c in ((-30, -8, "#ff6b8a"), (10, -24, "#ffe05a"), (30, 4, "#ffffff")):
        s.circle(x + dx, y + dy, 7, fill=c, stroke=darken(c, 0.4), stroke_width=1.5)


def draw_rock(s, x, y, w):
    s.ellipse(x, y + w * 0.32, w * 0.6, w * 0.14, fill="#000000", fill_opacity=0.15)
    s.path(rounded_poly_path([(x - w * 0.55, y + w * 0.3), (x - w * 0.4, y - w * 0.2),
                              (x + w * 0.05, y - w * 0.38), (x + w * 0.5, y - w * 0.1),
                              (x + w * 0.58, y + w * 0.3)], w * 0.12),
           fill=body_gradient(s, "#b8c0cc"), stroke="#5e6675", stroke_width=3)


def draw_flower(s, x, y, c):
    for a in range(0, 360, 72):
        px, py = x + 9 * math.cos(math.radians(a)), y + 9 * math.sin(math.radians(a))
        s.circle(px, py, 7, fill=c, stroke=darken(c, 0.35), stroke_width=1.2)
    s.circle(x, y, 5.5, fill="#ffd23a", stroke="#b07810", stroke_width=1.2)


def draw_pond(s, x, y):
    s.ellipse(x, y + 6, 150, 66, fill="#5a9a3a")
    s.ellipse(x, y, 146, 60, fill=s.lin([(0, "#8fe0ff"), (1, "#3a9ee0")]), stroke="#2a6ea8",
              stroke_width=4)
    s.ellipse(x - 50, y - 18, 46, 10, fill="#ffffff", fill_opacity=0.5)
    s.ellipse(x + 60, y + 14, 22, 6, fill="#ffffff", fill_opacity=0.35)


def map_background():
    """One screen of meadow, 1.5 screens wide; it repeats upwards, so nothing crosses its top or
    bottom edge. The level path winds through the middle; trees keep to the sides."""
    s = new(1620, 1920)
    s.rect(0, 0, 1620, 1920, fill=MEADOW)
    rnd = lcg(7)
    for cx, cy, rx, ry, c in ((420, 330, 330, 190, MEADOW_LIGHT), (1220, 820, 360, 210, MEADOW_LIGHT),
                              (520, 1380, 380, 220, MEADOW_LIGHT), (1150, 1640, 300, 150, MEADOW_DARK),
                              (820, 560, 260, 120, MEADOW_DARK), (300, 980, 230, 140, MEADOW_DARK)):
        s.ellipse(cx, cy, rx, ry, fill=c, fill_opacity=0.75)
    for _ in range(70):
        x, y = 40 + next(rnd) * 1540, 60 + next(rnd) * 1800
        h = 10 + next(rnd) * 10
        s.path(f"M{fmt(x - 8)},{fmt(y)} L{fmt(x - 3)},{fmt(y - h)} L{fmt(x)},{fmt(y - 2)} "
               f"L{fmt(x + 4)},{fmt(y - h - 4)} L{fmt(x + 8)},{fmt(y)} Z", fill=MEADOW_DARK)
    colours = ["#ffffff", "#ff8fb0", "#ffe05a", "#b58cff"]
    for i in range(46):
        x, y = 40 + next(rnd) * 1540, 60 + next(rnd) * 1800
        draw_flower(s, x, y, colours[i % 4])
    draw_pond(s, 1270, 1240)
    for x, y in ((330, 560), (1330, 320), (300, 1620)):
        draw_bush(s, x, y)
    for x, y, w in ((1300, 1500, 70), (360, 1180, 56), (1180, 90 + 60, 48)):
        draw_rock(s, x, y, w)
    for i, (x, y) in enumerate(((220, 160), (340, 840), (200, 1400), (1410, 620), (1300, 1020),
                                (1420, 1760), (120, 1860 - 120), (1500, 160))):
        draw_tree(s, x, y, i)
    return s


def map_splash():
    s = new(1080, 1920)
    s.rect(0, 0, 1080, 1920, fill=s.lin([(0, "#6fd0ff"), (0.55, "#3a7fdc"), (1, "#1d2f55")]))
    rnd = lcg(3)
    for i in range(16):
        x, y = 60 + next(rnd) * 960, 80 + next(rnd) * 1760
        size = 70 + next(rnd) * 80
        base = BLOCK_COLORS[1 + i % 6]
        s.group(f"rotate({fmt(-20 + next(rnd) * 40)} {fmt(x)} {fmt(y)})", opacity=0.22)
        s.rect(x - size / 2, y - size / 2, size, size, size * 0.22, fill=base)
        s.end()
    for i in range(24):
        x, y = 40 + next(rnd) * 1000, 40 + next(rnd) * 1400
        spark(s, x, y, 6 + next(rnd) * 8, "#ffffff")
    # soft hills at the foot
    s.path("M0,1600 C220,1500 420,1560 560,1620 C720,1690 900,1560 1080,1590 V1920 H0 Z",
           fill="#4fae3a", fill_opacity=0.85)
    s.path("M0,1720 C200,1660 380,1700 560,1760 C760,1820 900,1720 1080,1740 V1920 H0 Z",
           fill="#3f9a32")
    return s


def map_logo():
    """The launch screen's picture: a pile of the six blocks under a booster."""
    s = new(860, 480)
    glow(s, 430, 250, 240, "#fff6c0", 0.55)
    spots = [(250, 330, 5), (360, 330, 1), (470, 330, 2), (580, 330, 3), (305, 225, 6),
             (415, 225, 4), (525, 225, 5), (360, 120, 1), (470, 120, 3)]
    for x, y, k in spots:
        s.group(f"translate({x - 55} {y - 55}) scale(1.1)")
        draw_block(s, k)
        s.end()
    s.group("translate(610 40) scale(1.5)")
    draw_booster(s, "ColorBomb")
    s.end()
    s.group("translate(110 60) scale(1.2) rotate(-20 50 50)")
    draw_rocket(s)
    s.end()
    for x, y, r in ((720, 300, 14), (160, 250, 11), (700, 60, 9), (90, 380, 8)):
        spark(s, x, y, r)
    return s


def map_node(colours, ring, current=False):
    top, bottom, edge = colours
    s = new()
    if current:
        glow(s, 50, 50, 50, "#fff3a0", 0.9)
    s.circle(50, 55, 40, fill="#000000", fill_opacity=0.22)
    s.circle(50, 53, 40, fill=edge)
    s.circle(50, 50, 40, fill=s.lin([(0, top), (1, bottom)]), stroke=ring, stroke_width=5)
    s.circle(50, 50, 31, fill="none", stroke="#ffffff", stroke_width=2, stroke_opacity=0.35)
    s.ellipse(50, 30, 24, 9, fill="#ffffff", fill_opacity=0.45)
    return s


def map_lock():
    s = new(90, 100, "0 0 90 100")
    s.path("M24,46 V30 C24,16 34,8 45,8 C56,8 66,16 66,30 V46", fill="none", stroke="#5e6675",
           stroke_width=12, stroke_linecap="round")
    s.path("M24,46 V30 C24,16 34,8 45,8 C56,8 66,16 66,30 V46", fill="none", stroke="#c9d1de",
           stroke_width=6, stroke_linecap="round")
    s.rect(12, 42, 66, 52, 12, fill=body_gradient(s, GOLD), stroke="#8a5a08", stroke_width=4)
    s.circle(45, 62, 7, fill="#6a4208")
    s.rect(42, 64, 6, 16, 3, fill="#6a4208")
    s.ellipse(45, 50, 22, 4, fill="#ffffff", fill_opacity=0.5)
    return s


def map_path_dot(played):
    s = new(40, 30, "0 0 40 30")
    base = "#ffd75a" if played else "#f2ead6"
    s.ellipse(20, 18, 17, 10, fill="#000000", fill_opacity=0.2)
    s.ellipse(20, 14, 17, 10, fill=body_gradient(s, base), stroke=darken(base, 0.45),
              stroke_width=2)
    s.ellipse(15, 10, 7, 3, fill="#ffffff", fill_opacity=0.6)
    return s


def map_avatar():
    """The player's marker on the map: a pin whose round window shows the chosen avatar."""
    s = new(100, 120, "0 0 100 120")
    s.ellipse(50, 114, 22, 5, fill="#000000", fill_opacity=0.25)
    base = "#ff6b8a"
    s.path("M50,112 C40,92 10,76 10,46 C10,22 28,6 50,6 C72,6 90,22 90,46 C90,76 60,92 50,112 Z",
           fill=body_gradient(s, base), stroke=outline(base), stroke_width=3.5,
           stroke_linejoin="round")
    s.circle(50, 46, 32, fill="#ffffff", stroke=outline(base), stroke_width=2.5)
    s.ellipse(28, 22, 10, 6, fill="#ffffff", fill_opacity=0.45, transform="rotate(-30 28 22)")
    return s


def map_gear():
    s = new()
    pts = []
    for i in range(16):
        a = math.radians(i * 22.5 - 90)
        r = 44 if i % 2 == 0 else 34
        pts.append((50 + r * math.cos(a), 50 + r * math.sin(a)))
    s.path(rounded_poly_path([(x, y + 3) for x, y in pts], 4), fill="#000000", fill_opacity=0.2)
    s.path(rounded_poly_path(pts, 4), fill=s.lin([(0, "#ffffff"), (1, "#d7dbe8")]),
           stroke="#1b4c87", stroke_width=4, stroke_linejoin="round")
    s.circle(50, 50, 14, fill="#2f7fd6", stroke="#1b4c87", stroke_width=4)
    return s


def map_locate():
    s = new()
    ink = "#9a4f05"
    s.circle(50, 52, 34, fill="none", stroke="#000000", stroke_width=10, stroke_opacity=0.2)
    s.circle(50, 50, 34, fill="none", stroke="#ffffff", stroke_width=9)
    s.circle(50, 50, 34, fill="none", stroke=ink, stroke_width=2, stroke_opacity=0.6)
    for d in ("M50,4 V24", "M50,76 V96", "M4,50 H24", "M76,50 H96"):
        s.path(d, stroke="#ffffff", stroke_width=9, stroke_linecap="round")
    s.circle(50, 50, 13, fill="#ff6b8a", stroke="#ffffff", stroke_width=5)
    return s


def map_sign():
    """The wooden sign past the last level."""
    s = new(200, 150, "0 0 200 150")
    s.ellipse(100, 142, 40, 7, fill="#000000", fill_opacity=0.2)
    s.rect(90, 60, 20, 84, 6, fill=s.lin([(0, "#b07440"), (1, "#7a4a22")], x2=1, y2=0),
           stroke="#5a3418", stroke_width=3)
    s.rect(8, 6, 184, 84, 16, fill="#7a4a22")
    s.rect(8, 4, 184, 80, 16, fill=body_gradient(s, WOOD), stroke="#7a4a22", stroke_width=4)
    for y in (30, 58):
        s.path(f"M20,{y} H180", stroke=darken(WOOD, 0.25), stroke_width=2, stroke_opacity=0.5)
    for x in (22, 178):
        s.circle(x, 44, 4, fill="#f4e0b8", stroke="#7a4a22", stroke_width=1.5)
    top_gloss(s, 100, 14, 80, 6, 0.45)
    return s


def map_wheel_button():
    """The lucky wheel's button on the map: few, bold wedges so it reads at button size."""
    s = new()
    colors = [BLOCK_COLORS[k] for k in (5, 6, 1, 2)]
    cx, cy, r = 50, 54, 40
    s.circle(cx, cy + 3, r + 3, fill="#000000", fill_opacity=0.22)
    s.circle(cx, cy, r + 3, fill=s.lin([(0, "#ffe27a"), (0.5, GOLD), (1, "#c27c0c")]),
             stroke="#7a4a08", stroke_width=3)
    for k in range(8):
        base = colors[(k // 2) % len(colors)] if k % 2 == 0 else "#fff3d6"
        s.path(wedge_path(cx, cy, r - 5, k * 45 - 22.5, k * 45 + 22.5),
               fill=s.rad([(0, lighten(base, 0.35)), (1, base)], r=0.9), stroke="#b07810",
               stroke_width=1.5, stroke_linejoin="round")
    s.circle(cx, cy, r - 5, fill="none", stroke="#7a4a08", stroke_width=2.5)
    s.circle(cx, cy, 9, fill=s.lin([(0, "#fff0a0"), (0.5, GOLD), (1, "#d08a10")]),
             stroke="#8a5a08", stroke_width=2.5)
    # The pointer stands over the rim at the top.
    s.poly([(50, 30), (60, 6), (40, 6)], fill="#000000", fill_opacity=0.2,
           transform="translate(1 3)")
    s.poly([(50, 30), (60, 6), (40, 6)], fill=body_gradient(s, ROCKET), stroke="#7a1a1c",
           stroke_width=2.5, stroke_linejoin="round")
    top_gloss(s, 50, 30, 26, 7, 0.35)
    return s


def map_calendar():
    """The daily check-in button's calendar page."""
    s = new()
    red = "#f0474b"
    s.rect(12, 20, 76, 72, 12, fill="#000000", fill_opacity=0.2, transform="translate(0 3)")
    s.rect(12, 20, 76, 72, 12, fill=s.lin([(0, "#ffffff"), (1, "#f1e6cf")]), stroke="#7a4a22",
           stroke_width=3.5)
    s.path("M12,44 V32 Q12,20 24,20 H76 Q88,20 88,32 V44 Z", fill=body_gradient(s, red),
           stroke=outline(red), stroke_width=3)
    for x in (32, 68):
        s.rect(x - 4, 10, 8, 20, 4, fill="#e6e9f0", stroke="#5a5f70", stroke_width=2)
    s.path("M34,66 L46,78 L68,54", fill="none", stroke=BLOCK_COLORS[2], stroke_width=8,
           stroke_linecap="round", stroke_linejoin="round")
    return s


def map_art():
    return [
        ("Map/Background", map_background(), "one screen of the level map's meadow, 1620 x 1920 "
         "(1.5 screens wide, so wide screens see meadow too); stacked upwards along the map"),
        ("Map/Splash", map_splash(), "background of the launch and loading screens, 1080 x 1920"),
        ("Map/Logo", map_logo(), "the launch and loading screens' picture, 860 x 480"),
        ("Map/Node_Played", map_node(NODE_BLUE, "#ffffff"), "level button of a played level"),
        ("Map/Node_Current", map_node(NODE_GOLD, "#ffffff", current=True),
         "level button of the next level to play"),
        ("Map/Node_Locked", map_node(NODE_STONE, "#e6e9f0"), "level button of a locked level"),
        ("Map/Lock", map_lock(), "padlock at the foot of a locked level's button"),
        ("Map/PathDot", map_path_dot(False), "stepping stone of the path ahead"),
        ("Map/PathDot_Played", map_path_dot(True), "stepping stone of the path already walked"),
        ("Map/Avatar", map_avatar(), "the player's marker over the next level; the chosen avatar (`UI/AvatarGirl`, `UI/AvatarBoy`) shows in its window"),
        ("Map/Settings", map_gear(), "gear on the map's settings button"),
        ("Map/Locate", map_locate(), "target on the button that scrolls back to the next level"),
        ("Map/Sign", map_sign(), "wooden sign past the last level, saying more levels are coming"),
        ("Map/Wheel", map_wheel_button(), "the map's lucky wheel button"),
        ("Map/CheckIn", map_calendar(), "the map's daily check-in button (hidden while check-in is off)"),
    ]

# ---------------------------------------------------------------- interface icons
# Glyphs sit on the screens' orange and blue buttons: a light body with a dark outline and a
# drop shadow, so they read on either colour. The "off" pictures cross the glyph out in red.
GLYPH = "#fffaf0"
GLYPH_EDGE = "#3a2a4a"
OFF_RED = "#f0474b"


def glyph_fill(s):
    return s.lin([(0, "#ffffff"), (1, "#ffe7b8")])


def glyph(s, draw):
    """Draws a glyph twice: a soft shadow 4 units down, then the body."""
    s.group("translate(0 4)", opacity=0.25)
    draw(s, "#000000", "#000000")
    s.end()
    draw(s, glyph_fill(s), GLYPH_EDGE)


def cross_out(s):
    s.path("M20 82 L82 20", fill="none", stroke="#000000", stroke_opacity=0.25,
           stroke_width=16, stroke_linecap="round", transform="translate(0 4)")
    s.path("M20 82 L82 20", fill="none", stroke=darken(OFF_RED, 0.45), stroke_width=16,
           stroke_linecap="round")
    s.path("M20 82 L82 20", fill="none", stroke=OFF_RED, stroke_width=10, stroke_linecap="round")


def draw_speaker(s, fill, edge, waves=True):
    s.path("M14 38 L32 38 L54 18 L54 82 L32 62 L14 62 Z", fill=fill, stroke=edge,
           stroke_width=4, stroke_linejoin="round")
    if waves:
        for d, w in (("M64 36 Q74 50 64 64", 7), ("M74 24 Q92 50 74 76", 7)):
            s.path(d, fill="none", stroke=edge, stroke_width=w + 6, stroke_linecap="round")
            s.path(d, fill="none", stroke=GLYPH if fill != "#000000" else "#000000",
                   stroke_width=w, stroke_linecap="round")


def draw_note(s, fill, edge):
    s.path("M36 70 L36 24 L80 14 L80 62", fill="none", stroke=edge, stroke_width=14,
           stroke_linejoin="round", stroke_linecap="round")
    s.path("M36 70 L36 24 L80 14 L80 62", fill="none",
           stroke=GLYPH if fill != "#000000" else "#000000", stroke_width=7,
           stroke_linejoin="round", stroke_linecap="round")
    s.path("M36 30 L80 20", fill="none", stroke=edge, stroke_width=3)
    for cx, cy in ((26, 72), (70, 64)):
        s.ellipse(cx, cy, 14, 11, fill=fill, stroke=edge, stroke_width=4,
                  transform=f"rotate(-20 {cx} {cy})")


def draw_exit(s, fill, edge):
    s.path("M18 12 L58 12 L58 88 L18 88 Z", fill=fill, stroke=edge, stroke_width=4,
           stroke_linejoin="round")
    s.path("M18 12 L44 22 L44 96 L18 88 Z", fill=edge if fill != "#000000" else "#000000",
           fill_opacity=0.35, stroke=edge, stroke_width=3, stroke_linejoin="round")
    s.path("M52 50 L90 50 M76 36 L90 50 L76 64", fill="none", stroke=edge, stroke_width=15,
           stroke_linecap="round", stroke_linejoin="round")
    s.path("M52 50 L90 50 M76 36 L90 50 L76 64", fill="none",
           stroke=GLYPH if fill != "#000000" else "#000000", stroke_width=8,
           stroke_linecap="round", stroke_linejoin="round")


def draw_phone(s, fill, edge):
    # A phone between buzz marks: the vibration switch.
    s.rect(34, 14, 32, 72, 7, fill=fill, stroke=edge, stroke_width=4)
    s.rect(40, 24, 20, 46, 2, fill=edge if fill != "#000000" else "#000000", fill_opacity=0.45)
    for d in ("M22 34 L14 42 L22 50 L14 58 L22 66", "M78 34 L86 42 L78 50 L86 58 L78 66"):
        s.path(d, fill="none", stroke=edge, stroke_width=11, stroke_linecap="round",
               stroke_linejoin="round")
        s.path(d, fill="none", stroke=GLYPH if fill != "#000000" else "#000000", stroke_width=5,
               stroke_linecap="round", stroke_linejoin="round")


def draw_globe(s, fill, edge):
    # A globe with its meridians and parallels: the language choice.
    s.circle(50, 50, 38, fill=fill, stroke=edge, stroke_width=4)
    line = edge if fill != "#000000" else "#000000"
    for d in ("M50 12 L50 88", "M14 50 L86 50", "M22 30 Q50 38 78 30", "M22 70 Q50 62 78 70",
              "M50 12 Q26 50 50 88", "M50 12 Q74 50 50 88"):
        s.path(d, fill="none", stroke=line, stroke_width=4, stroke_linecap="round")


def draw_home(s, fill, edge):
    s.path("M50 12 L90 48 L80 48 L80 88 L20 88 L20 48 L10 48 Z", fill=fill, stroke=edge,
           stroke_width=4, stroke_linejoin="round")
    s.rect(41, 60, 18, 28, 4, fill=edge if fill != "#000000" else "#000000", fill_opacity=0.55)


def draw_gear(s, fill, edge):
    # Eight teeth round a wheel with a hole: the settings button.
    import math
    pts = []
    for k in range(16):
        a0 = math.pi * 2 * k / 16 - math.pi / 32
        r = 42 if k % 2 == 0 else 32
        for a in (a0, a0 + math.pi / 16):
            pts.append(f"{50 + r * math.cos(a):.2f} {50 + r * math.sin(a):.2f}")
    s.path("M" + " L".join(pts) + " Z", fill=fill, stroke=edge, stroke_width=4,
           stroke_linejoin="round")
    s.circle(50, 50, 13, fill=edge if fill != "#000000" else "#000000", fill_opacity=0.6)


def draw_close(s, fill, edge):
    d = "M26 26 L74 74 M74 26 L26 74"
    s.path(d, fill="none", stroke=edge, stroke_width=22, stroke_linecap="round")
    s.path(d, fill="none", stroke=GLYPH if fill != "#000000" else "#000000", stroke_width=13,
           stroke_linecap="round")


def draw_avatar(s, girl):
    skin, hair = "#ffd9b8", ("#a8522a" if girl else "#4a3426")
    shirt = "#f0609a" if girl else "#3d9bf2"
    s.circle(50, 50, 47, fill=s.rad([(0, "#ffffff"), (1, "#c8d4f5")]), stroke="#8a9ad0",
             stroke_width=3)
    s.path("M18 92 Q50 58 82 92 Z", fill=body_gradient(s, shirt), stroke=outline(shirt),
           stroke_width=2.5)
    if girl:
        s.ellipse(50, 45, 29, 25, fill=body_gradient(s, hair), stroke=outline(hair),
                  stroke_width=2.5)
    s.circle(50, 48, 22, fill=body_gradient(s, skin), stroke=darken(skin, 0.35),
             stroke_width=2.5)
    if girl:
        s.path("M27 46 Q30 20 50 22 Q70 20 73 46 Q62 32 50 32 Q38 32 27 46 Z",
               fill=body_gradient(s, hair), stroke=outline(hair), stroke_width=2.5,
               stroke_linejoin="round")
        s.circle(70, 30, 7, fill=body_gradient(s, "#f0609a"), stroke=outline("#f0609a"),
                 stroke_width=2)
    else:
        s.path("M28 44 Q28 22 50 22 Q72 22 72 44 Q66 32 54 34 Q44 28 28 44 Z",
               fill=body_gradient(s, hair), stroke=outline(hair), stroke_width=2.5,
               stroke_linejoin="round")
    for x in (42, 58):
        s.ellipse(x, 50, 3, 4, fill=INK)
    s.path("M43 59 Q50 64 57 59", fill="none", stroke=INK, stroke_width=2.5,
           stroke_linecap="round")
    for x in (36, 64):
        s.ellipse(x, 57, 4, 2.5, fill="#f08080", fill_opacity=0.5)
    top_gloss(s, 50, 16, 24, 7, 0.5)


def ui_icons():
    out = []
    for rel, draw, what in (
            ("UI/Sound", lambda s, f, e: draw_speaker(s, f, e), "sound on (settings popup)"),
            ("UI/SoundOff", lambda s, f, e: draw_speaker(s, f, e, waves=False),
             "sound off, crossed out"),
            ("UI/Music", draw_note, "music on (settings popup)"),
            ("UI/MusicOff", draw_note, "music off, crossed out"),
            ("UI/Vibrate", draw_phone, "vibration switch (settings dialog)"),
            ("UI/Language", draw_globe, "language choice (settings dialog)"),
            ("UI/Exit", draw_exit, "leave the level"),
            ("UI/Home", draw_home, "the game screen's home button"),
            ("UI/Settings", draw_gear, "the game screen's settings button"),
            ("UI/Close", draw_close, "close a dialog")):
        s = new()
        glyph(s, draw)
        if rel.endswith("Off"):
            cross_out(s)
        out.append((rel, s, what))
    for girl in (True, False):
        s = new()
        draw_avatar(s, girl)
        out.append(("UI/Avatar" + ("Girl" if girl else "Boy"), s,
                    "avatar choice of the settings dialog (" + ("girl" if girl else "boy") + ")"))
    return out



# Which pictures each object pool's template uses; the board's templates are built from this.
# ---------------------------------------------------------------- guide
GLOVE = "#fff7ea"
CUFF = BLOCK_COLORS[1]


def draw_hand(s):
    # Drawn pointing straight up with the fingertip at (40, 6), then tipped to point up-left.
    s.group("rotate(-25 40 50)")
    s.rect(33, 48, 50, 44, 16, fill="#000000", fill_opacity=0.18)  # shadow
    edge = darken(GLOVE, 0.55)
    glove = s.lin([(0, "#ffffff"), (1, darken(GLOVE, 0.08))])
    s.rect(32, 4, 17, 54, 8.5, fill=glove, stroke=edge, stroke_width=2.5)
    s.ellipse(29, 64, 9, 14, fill=glove, stroke=edge, stroke_width=2.5)
    s.rect(30, 40, 48, 42, 16, fill=glove, stroke=edge, stroke_width=2.5)
    for cx in (54, 65):
        s.path(f"M{cx - 6} 41 Q{cx} 34 {cx + 6} 41", fill="none", stroke=edge, stroke_width=2,
               stroke_linecap="round")
    s.path("M49 52 L49 40", fill="none", stroke=edge, stroke_width=2, stroke_linecap="round")
    s.rect(36, 79, 44, 17, 6, fill=body_gradient(s, CUFF), stroke=outline(CUFF), stroke_width=2.5)
    s.rect(40, 82, 36, 4, 2, fill="#ffffff", fill_opacity=0.45)
    top_gloss(s, 40.5, 14, 5, 7, 0.9)
    s.end()


def draw_arrow(s):
    pts = [(50, 6), (92, 48), (66, 48), (66, 94), (34, 94), (34, 48), (8, 48)]
    s.poly([(x + 1, y + 4) for x, y in pts], fill="#000000", fill_opacity=0.2)
    s.poly(pts, fill=body_gradient(s, GOLD), stroke=outline(GOLD), stroke_width=3,
           stroke_linejoin="round")
    s.poly([(50, 16), (78, 44), (60, 44), (60, 54), (40, 54), (40, 44), (22, 44)],
           fill="#ffffff", fill_opacity=0.3)


def draw_frame(s):
    # A sliced frame: 40 units of each side keep their shape, the middle stretches.
    s.rect(3, 3, 114, 114, 34, fill="none", stroke=GOLD, stroke_width=6, stroke_opacity=0.35)
    s.rect(9, 9, 102, 102, 28, fill="none", stroke=outline(GOLD), stroke_width=9)
    s.rect(9, 9, 102, 102, 28, fill="none", stroke=s.lin([(0, lighten(GOLD, 0.5)), (1, GOLD)]),
           stroke_width=6)


def guide_art():
    out = []
    s = new()
    draw_hand(s)
    out.append(("Guide/Hand", s, "the guide's pointing hand; the fingertip is at (21, 10) of its 100 x 100"))
    s = new()
    draw_arrow(s)
    out.append(("Guide/Arrow", s, "the arrow of a guide overlay, pointing up"))
    s = new(120, 120)
    draw_frame(s)
    out.append(("Guide/Frame", s, "the frame a guide overlay puts round a panel; sliced, 40 units a side"))
    return out


def pool_table():
    rows = []
    for k in range(1, 7):
        rows.append((f"block{k}Pool", [f"Tiles/Block{k}"] + [f"Tiles/Block{k}_{b}" for b in MATCH_BOOSTERS]))
    for k in range(1, 7):
        rows.append((f"box{k}Pool", [f"Tiles/Box{k}"]))
    rows += [
        ("lifeBoxPool", [f"Tiles/LifeBox_Life{n}" for n in range(1, 6)] + ["Tiles/Pip"]),
        ("emptyTilePool", ["Tiles/Empty"]), ("ballPool", ["Tiles/Ball"]),
        ("stonePool", ["Tiles/Stone"]), ("collectablePool", ["Tiles/Collectable"]),
        ("noneTilePool", ["Tiles/None"]), ("bigCollectablePool", ["Tiles/BigCollectable"]),
        ("bigBearPotPool", ["Tiles/BigBearPool", "Tiles/BigBear", "Tiles/Pip"]),
        ("bigSpotPool", ["Tiles/BigSpot"]),
        ("lampPool", ["Tiles/Lamp_Life1", "Tiles/Lamp_Life2", "Tiles/Pip"]),
        ("eggPool", ["Tiles/Egg"] + [f"Tiles/Egg_Block{k}" for k in range(1, 7)]),
        ("shellPool", ["Tiles/Shell_Open", "Tiles/Shell_Closed", "Tiles/Pip"]),
        ("gemBoxPool", ["Tiles/GemBox_Open", "Tiles/GemBox_Closed", "Tiles/Pip"]),
        ("smallHorsePool", ["Tiles/SmallHorse"]), ("metalBoxPool", ["Tiles/MetalBox"]),
        ("jellyPool", ["Tiles/Jelly"]), ("carrotPotPool", ["Tiles/CarrotPot"]),
        ("carrotPool", ["Tiles/Carrot"]), ("fishPool", ["Tiles/Fish"]),
        ("cansPool", ["Tiles/CanPool", "Tiles/Can", "Tiles/Pip"]),
        ("honeyPool", [f"Tiles/Honey_Life{n}" for n in (1, 2, 3)] + ["Tiles/Pip"]),
        ("watermelonPool", [f"Tiles/Watermelon_Life{n}" for n in (1, 2, 3)] + ["Tiles/Pip"]),
        ("horizontalBombPool", ["Boosters/HorizontalBomb"]),
        ("verticalBombPool", ["Boosters/VerticalBomb"]),
        ("crossBombPool", ["Boosters/CrossBomb"]), ("dynamitePool", ["Boosters/Dynamite"]),
        ("bigDynamitePool", ["Boosters/BigDynamite"]),
        ("colorBombPool", ["Boosters/ColorBomb"] + [f"Boosters/ColorBomb_Block{k}" for k in range(1, 7)]),
        ("bigColorBombPool", ["Boosters/BigColorBomb"]),
        ("bigCrossBombPool", ["Boosters/BigCrossDynamite"]),
        ("colorGenBombPool", ["Boosters/ColorGenBomb"] + [f"Boosters/ColorGenBomb_Block{k}" for k in range(1, 7)]),
        ("icePool", ["Blockers/Ice"]), ("bubblePool", ["Blockers/Bubble"]),
        ("blockHighlightPool", ["Effects/Highlight"]),
        ("comboBoosterParticlesPool", ["Effects/ComboGlow"]),
    ]
    for k in range(1, 7):
        rows.append((f"block{k}ParticlesPool", [f"Effects/Shard_Block{k}", "Effects/Spark"]))
    rows += [
        ("ballParticlesPool", ["Effects/Shard_Ball"]),
        ("stoneParticlesPool", ["Effects/Shard_Stone", "Effects/Smoke"]),
        ("collectableParticlesPool", ["Effects/Feather", "Effects/Spark"]),
        ("commonTailsParticlesPool", ["Effects/Trail"]),
        ("boosterSpawnParticlesPool", ["Effects/BoosterSpawn", "Effects/Spark"]),
        ("horizontalBombParticlesPool", ["Effects/LineHorizontal"]),
        ("verticalBombParticlesPool", ["Effects/LineVertical"]),
        ("dynamiteParticlesPool", ["Effects/Explosion", "Effects/Smoke"]),
        ("colorBombParticlesPool", ["Effects/ColorBurst", "Effects/Spark"]),
        ("iceParticlesPool", ["Effects/IceShard"]),
        ("bubbleParticlesPool", ["Effects/BubbleDrop"]),
        ("laserParticlesPool", ["Effects/Laser"]),
        ("commonExplodeEffectPool", ["Effects/Shard_White"]),
        ("awardBooosterParticlesPool", ["Effects/AwardSpark"]),
        ("comboBoosterSpawnPool", ["Effects/ComboSpawn"]),
        ("comboColorBombPool", ["Effects/ComboColorBomb"]),
        ("bigColorBombParticlesPool", ["Effects/BigColorBurst", "Effects/Spark"]),
        ("smallHorseParticlesPool", ["Effects/Shard_SmallHorse"]),
        ("goal element (`shineParticles`, `starParticles`)", ["Effects/Shine", "Effects/Star"]),
    ]
    return rows

SECTION_NOTES = {
    "Interface icons": "Glyphs for the dialog and popup buttons: a light body with a dark outline "
                       "and a soft shadow, readable on the orange and the blue buttons. `...Off` "
                       "pictures are the same glyph crossed out in red. The avatars are round "
                       "portraits for the settings dialog.",
    "Colour blocks": "One colour and one shape symbol each (blue drop, green triangle, orange "
                     "diamond, purple moon, red heart, yellow star), so no colour is ever the only "
                     "cue. The booster-hint picture list of a colour block is, in order: entry 0 the "
                     "plain block (`Tiles/Block1` for colour 1), entry 1 `_HorizontalBomb`, 2 "
                     "`_VerticalBomb`, 3 `_Dynamite`, "
                     "4 `_ColorBomb` (entry 1 + the booster kind). Only these four kinds can come "
                     "from a matched group.",
    "Obstacles": "A multi-state obstacle has one picture per state (`_LifeN` by life, `_Open` and "
                 "`_Closed`, `_BlockK` for the colour an egg took) plus a default picture under the "
                 "bare type name. Life pips are `Tiles/Pip`. The 2 x 2 pictures use a 200 x 200 "
                 "view box; the big block's own cell is the lower-left one. The fish and the "
                 "carrot pot are drawn facing left.",
    "Boosters": "The colour bombs have one picture per colour they remove (`_BlockK`, the sprite "
                "list entry K − 1) plus a rainbow picture.",
    "Blockers": "Half transparent, drawn over the tile of the cell.",
    "Background": "Two tones (`_Light`, `_Dark`) of every piece, one picture per quadrant "
                  "(Q0 top-left, Q1 top-right, Q2 bottom-left, Q3 bottom-right). Every piece uses "
                  "the view box `-10 -10 120 120`: the cell is the middle 100 x 100 and the outline "
                  "reaches 10 units beyond it, so draw each piece 1.2 cells wide, centred on the "
                  "cell. Edge L and T exist for the quadrants that have that side (L: Q0, Q2; "
                  "R: Q1, Q3; T: Q0, Q1; B: Q2, Q3). An inner corner belongs to an outside cell "
                  "and closes the outline where the field bends round it. The fills are light so "
                  "that a tint by the background colour multiplies cleanly.",
    "Effects": "Particles and glows; a particle system tints the white and light ones.",
    "Goal icons": "Named \"Game/\" + the block or blocker type name, as the goal panel loads them.",
    "Item icons": "Named by the item kind.",
    "Booster buttons": "Pieces of the game screen drawn on the interface canvas: the booster buttons' "
                       "well and badges, and the glow behind a booster's icon.",
    "Reward screens": "The lucky wheel, its arrow, the star and free reward boxes, the light "
                      "burst of the reward popup and the red dot of a button. Pictures that "
                      "turn (the arrow) turn about their centre.",
    "Level map": "The level map, the launch screen and the loading screen. The meadow repeats "
                 "upwards without a seam; the buttons use the button palette of the screens (blue "
                 "played, orange next, grey locked) so the map and the dialogs read as one game.",
    "Guide": "The tutorial's hand and the parts of its overlays (the frame round a panel and the "
             "arrow that points at it); drawn over the darkening, so they carry their own shadow.",
}


def main():
    tile_list = tiles()
    groups = [
        ("Colour blocks", [t for t in tile_list if t[0].startswith("Tiles/Block")]),
        ("Obstacles", [t for t in tile_list if not t[0].startswith("Tiles/Block")]),
        ("Boosters", boosters()),
        ("Blockers", blockers()),
        ("Background", background_pieces()),
        ("Effects", effect_svgs()),
        ("Goal icons", goal_icons(tile_list)),
        ("Item icons", item_icons() + red_pack_icons()),
        ("Reward screens", reward_art()),
        ("Level map", map_art()),
        ("Guide", guide_art()),
        ("Interface icons", ui_icons()),
        ("Booster buttons", booster_button_art()),
    ]
    for section, items in groups:
        for rel, svg, what in items:
            write(rel, svg, section, what)

    lines = ["# Board art", "",
             "Generated by `python3 tools/art/make_art.py` from the palette and shapes in "
             "`tools/art/`, with the six block colours from `assets/palette.json` (the game "
             "compiles the same file in for its block sparks); do not edit the SVG files by "
             "hand. The game loads a picture by its "
             "resource path without the extension (`Tiles/Block1` is `assets/Tiles/Block1.svg`).",
             "",
             "Style: one palette, a soft top-to-bottom gradient, a subtle darker outline and a "
             "glossy highlight on top. Cell pictures use a 100 x 100 view box, 2 x 2 blocks "
             "200 x 200. Only paths, rectangles, circles, ellipses, polygons and linear or "
             "radial gradients are used, which SDL2_image rasterises itself.",
             "",
             "`tools/art/sheet.cpp` renders any list of these through SDL2_image into a contact "
             "sheet; `docs/art_sheet.png` is one such sheet.", ""]
    for section, _ in groups:
        lines += [f"## {section}", "", SECTION_NOTES[section], "", "| Picture | What it is for |",
                  "|---|---|"]
        for rel, sec, what in REGISTRY:
            if sec == section:
                lines.append(f"| `{rel}` | {what} |")
        lines.append("")
    lines += ["## Pictures by pool", "",
              "The template of each object pool and the pictures it uses (the life-loss piece "
              "that flies off a block is a copy of its pip, `Tiles/Pip`).", "",
              "| Pool | Pictures |", "|---|---|"]
    made = {rel for rel, _, _ in REGISTRY}
    for pool, pics in pool_table():
        missing = [p for p in pics if p not in made]
        if missing:
            raise SystemExit(f"{pool} names pictures that are not drawn: {missing}")
        lines.append(f"| {pool} | " + ", ".join(f"`{p}`" for p in pics) + " |")
    lines.append("")
    text = "\n".join(lines)
    path = os.path.join(ASSETS, "ART.md")
    if CHECK:
        with open(path, encoding="utf-8") as f:
            if f.read() != text:
                raise SystemExit("out of date: ART.md")
        print(f"{len(REGISTRY)} pictures up to date")
        return
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    print(f"wrote {len(REGISTRY)} pictures and assets/ART.md")


CHECK = "--check" in sys.argv

if __name__ == "__main__":
    main()

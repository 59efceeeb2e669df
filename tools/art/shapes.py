"""Shape outlines shared by the tiles, goal icons and item icons (100 x 100 space)."""
import math

from svg import fmt


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def polygon_points(cx, cy, r, n, rot=-90):
    return [(cx + r * math.cos(math.radians(rot + i * 360 / n)),
             cy + r * math.sin(math.radians(rot + i * 360 / n))) for i in range(n)]


def rounded_poly_path(pts, rad):
    """Closed path through pts with every corner rounded by rad (quadratic curves)."""
    n = len(pts)
    d = []
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1, l2 = math.hypot(*v1), math.hypot(*v2)
        r = min(rad, l1 / 2, l2 / 2)
        a = (p1[0] + v1[0] / l1 * r, p1[1] + v1[1] / l1 * r)
        b = (p1[0] + v2[0] / l2 * r, p1[1] + v2[1] / l2 * r)
        d.append(("M" if i == 0 else "L") + f"{fmt(a[0])},{fmt(a[1])}")
        d.append(f"Q{fmt(p1[0])},{fmt(p1[1])} {fmt(b[0])},{fmt(b[1])}")
    return " ".join(d) + " Z"


def path_scale(cmds, cx, cy, s, dx=0, dy=0):
    """Helper for symbols defined in a unit box around (0, 0): returns a transform."""
    return f"translate({fmt(cx + dx)} {fmt(cy + dy)}) scale({fmt(s)})"


# Symbol outlines in a box of about -1 .. 1, centred on (0, 0). Each colour block
# carries one so that colour is never the only cue.
def sym_drop():
    return ("M0,-1 C0.18,-0.72 0.72,-0.2 0.72,0.28 C0.72,0.72 0.38,1 0,1 "
            "C-0.38,1 -0.72,0.72 -0.72,0.28 C-0.72,-0.2 -0.18,-0.72 0,-1 Z")


def sym_triangle():
    pts = [(0, -0.95), (0.95, 0.75), (-0.95, 0.75)]
    return rounded_poly_path(pts, 0.22)


def sym_diamond():
    pts = [(0, -1), (0.82, 0), (0, 1), (-0.82, 0)]
    return rounded_poly_path(pts, 0.16)


def sym_moon():
    return ("M0.25,-0.95 A0.95,0.95 0 1 0 0.95,0.45 "
            "A0.72,0.72 0 1 1 0.25,-0.95 Z")


def sym_heart():
    return ("M0,0.92 C-0.2,0.74 -0.98,0.22 -0.98,-0.32 C-0.98,-0.72 -0.68,-0.95 -0.4,-0.95 "
            "C-0.18,-0.95 -0.04,-0.82 0,-0.68 C0.04,-0.82 0.18,-0.95 0.4,-0.95 "
            "C0.68,-0.95 0.98,-0.72 0.98,-0.32 C0.98,0.22 0.2,0.74 0,0.92 Z")


def sym_star():
    return rounded_poly_path(star_points(0, 0.06, 1.0, 0.46), 0.08)


SYMBOLS = {
    "drop": sym_drop,
    "triangle": sym_triangle,
    "diamond": sym_diamond,
    "moon": sym_moon,
    "heart": sym_heart,
    "star": sym_star,
}


def roundrect_path(x, y, w, h, r):
    return (f"M{fmt(x + r)},{fmt(y)} H{fmt(x + w - r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + w)},{fmt(y + r)} "
            f"V{fmt(y + h - r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + w - r)},{fmt(y + h)} "
            f"H{fmt(x + r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x)},{fmt(y + h - r)} "
            f"V{fmt(y + r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + r)},{fmt(y)} Z")

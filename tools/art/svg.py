"""Tiny SVG writer kept to what SDL2_image's nanosvg rasteriser understands:
path, rect, circle, ellipse, polygon, linear and radial gradients, transforms,
fill/stroke opacity. No filters, masks, text or CSS."""


def fmt(v):
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


def mix(c1, c2, t):
    """Blend two #rrggbb colours, t = 0 gives c1."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(a, b))


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


class Svg:
    def __init__(self, w=100, h=100, viewbox=None):
        self.w, self.h = w, h
        self.viewbox = viewbox or f"0 0 {w} {h}"
        self.defs = []
        self.body = []
        self._n = 0
        self._groups = 0

    def _id(self, prefix):
        self._n += 1
        return f"{prefix}{self._n}"

    @staticmethod
    def _stops(stops):
        out = []
        for st in stops:
            off, col = st[0], st[1]
            op = st[2] if len(st) > 2 else 1
            extra = f' stop-opacity="{fmt(op)}"' if op != 1 else ""
            out.append(f'<stop offset="{fmt(off)}" stop-color="{col}"{extra}/>')
        return "".join(out)

    @staticmethod
    def _frac(v, user):
        # nanosvg reads a bare number as user units even in bounding-box space,
        # so bounding-box coordinates are written as percentages.
        return fmt(v) if user else fmt(v * 100.0) + "%"

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        gid = self._id("g")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        f = lambda v: self._frac(v, user)  # noqa: E731
        self.defs.append(
            f'<linearGradient id="{gid}" x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" '
            f'y2="{f(y2)}"{units}>{self._stops(stops)}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        gid = self._id("r")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        f = lambda v: self._frac(v, user)  # noqa: E731
        focus = ""
        if fx is not None:
            focus = f' fx="{f(fx)}" fy="{f(fy)}"'
        self.defs.append(
            f'<radialGradient id="{gid}" cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"{focus}{units}>'
            f'{self._stops(stops)}</radialGradient>')
        return f"url(#{gid})"

    @staticmethod
    def _attrs(kw):
        out = []
        for k, v in kw.items():
            if v is None:
                continue
            out.append(f'{k.rstrip("_").replace("_", "-")}="{fmt(v)}"')
        return " ".join(out)

    def el(self, tag, **kw):
        self.body.append(f"<{tag} {self._attrs(kw)}/>")

    def rect(self, x, y, w, h, rx=0, **kw):
        self.el("rect", x=x, y=y, width=w, height=h, rx=rx if rx else None,
                ry=rx if rx else None, **kw)

    def circle(self, cx, cy, r, **kw):
        self.el("circle", cx=cx, cy=cy, r=r, **kw)

    def ellipse(self, cx, cy, rx, ry, **kw):
        self.el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **kw)

    def path(self, d, **kw):
        self.el("path", d=d, **kw)

    def poly(self, pts, **kw):
        self.el("polygon", points=" ".join(f"{fmt(x)},{fmt(y)}" for x, y in pts), **kw)

    def group(self, transform=None, opacity=None):
        attrs = []
        if transform:
            attrs.append(f'transform="{transform}"')
        if opacity is not None:
            attrs.append(f'opacity="{fmt(opacity)}"')
        self.body.append(f"<g {' '.join(attrs)}>" if attrs else "<g>")
        self._groups += 1

    def end(self):
        self.body.append("</g>")
        self._groups -= 1

    def text(self):
        assert self._groups == 0, "unclosed group"
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="{self.viewbox}">\n{defs}\n' + "\n".join(self.body) + "\n</svg>\n")

#!/usr/bin/env python3
"""Small charts as PNG files with nothing but the standard library: a canvas, filled columns,
lines, dots and a digit font for the axes. Used by report.py and career.py."""
import struct
import zlib

# 3 x 5 digits (and '%', '-', 'k'), one string of rows a glyph.
FONT = {
    '0': "111101101101111", '1': "010110010010111", '2': "111001111100111", '3': "111001111001111",
    '4': "101101111001001", '5': "111100111001111", '6': "111100111101111", '7': "111001001001001",
    '8': "111101111101111", '9': "111101111001111", '%': "101001010100101", '-': "000000111000000",
    'k': "100101110101101", '.': "000000000000010",
}


class Canvas:
    def __init__(self, w, h, bg=(255, 255, 255)):
        self.w, self.h = w, h
        self.px = bytearray(bytes(bg) * (w * h))

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 3
            self.px[i:i + 3] = bytes(c)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, min(y0, y1)), min(self.h, max(y0, y1) + 1)):
            for x in range(max(0, min(x0, x1)), min(self.w, max(x0, x1) + 1)):
                i = (y * self.w + x) * 3
                self.px[i:i + 3] = bytes(c)

    def line(self, x0, y0, x1, y1, c, width=1):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        r = width // 2
        while True:
            self.rect(x0 - r, y0 - r, x0 + r + (width + 1) % 2 - 1, y0 + r + (width + 1) % 2 - 1, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def text(self, x, y, s, c, scale=2):
        for ch in s:
            glyph = FONT.get(ch)
            if glyph:
                for k, bit in enumerate(glyph):
                    if bit == '1':
                        gx, gy = k % 3, k // 3
                        self.rect(x + gx * scale, y + gy * scale, x + gx * scale + scale - 1,
                                  y + gy * scale + scale - 1, c)
            x += 4 * scale

    def save(self, path):
        raw = b"".join(b"\0" + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3]) for y in range(self.h))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        open(path, "wb").write(png)


class Chart:
    """A plot area with x from x0 to x1 and y from 0 to ymax, axes labelled with numbers."""

    def __init__(self, w, h, x0, x1, ymax, yticks, xticks, ylabel=lambda v: str(v)):
        self.c = Canvas(w, h)
        self.left, self.right, self.top, self.bottom = 70, w - 20, 20, h - 40
        self.x0, self.x1, self.ymax = x0, x1, ymax
        grid = (225, 225, 225)
        for v in yticks:
            y = self.Y(v)
            self.c.line(self.left, y, self.right, y, grid)
            label = ylabel(v)
            self.c.text(self.left - 10 - 8 * len(label), y - 5, label, (60, 60, 60))
        for v in xticks:
            x = self.X(v)
            self.c.line(x, self.bottom, x, self.bottom + 6, (60, 60, 60))
            self.c.text(x - 4 * len(str(v)), self.bottom + 12, str(v), (60, 60, 60))
        self.c.line(self.left, self.top, self.left, self.bottom, (60, 60, 60))
        self.c.line(self.left, self.bottom, self.right, self.bottom, (60, 60, 60))

    def X(self, v):
        return int(round(self.left + (v - self.x0) / max(1e-9, self.x1 - self.x0) * (self.right - self.left)))

    def Y(self, v):
        return int(round(self.bottom - v / self.ymax * (self.bottom - self.top)))

    def band(self, xs, lows, highs, colour):
        for i, x in enumerate(xs):
            xa = self.X(x - 0.5)
            xb = max(xa, self.X(x + 0.5) - 1)
            self.c.rect(xa, self.Y(highs[i]), xb, self.Y(lows[i]), colour)

    def series(self, xs, ys, colour, width=2, dots=False):
        pts = [(self.X(x), self.Y(y)) for x, y in zip(xs, ys)]
        for a, b in zip(pts, pts[1:]):
            self.c.line(a[0], a[1], b[0], b[1], colour, width)
        if dots:
            for x, y in pts:
                self.c.rect(x - 1, y - 1, x + 1, y + 1, colour)

    def save(self, path):
        self.c.save(path)


def curve(path, rows):
    """Win rate per level (blue) over its target band (green), 0 to 100 %."""
    xs = [r["level"] for r in rows]
    ch = Chart(1400, 460, 0.5, max(xs) + 0.5, 1.0, [0, 0.25, 0.5, 0.75, 1.0],
               [1] + list(range(50, max(xs) + 1, 50)), ylabel=lambda v: f"{int(v * 100)}%")
    ch.band(xs, [r["band_low"] for r in rows], [r["band_high"] for r in rows], (200, 235, 200))
    ch.c.line(ch.left, ch.Y(0.15), ch.right, ch.Y(0.15), (230, 120, 120))
    ch.series(xs, [r["win_rate"] for r in rows], (40, 90, 200), width=1, dots=True)
    ch.save(path)

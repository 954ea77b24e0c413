#!/usr/bin/python3
"""Draws the plot context menu's icons (24 x 24 PNG) into app/resources/ccustomplot."""
import math
import os
import struct
import sys
import zlib

SIZE = 24
INK = (40, 60, 110, 255)
ACCENT = (200, 60, 40, 255)
GRID = (120, 120, 120, 255)


class Canvas:
    def __init__(self):
        self.px = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]

    def dot(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[int(y)][int(x)] = c

    def fill(self, inside, c):
        for y in range(SIZE):
            for x in range(SIZE):
                if inside(x + 0.5, y + 0.5):
                    self.dot(x, y, c)

    def line(self, x0, y0, x1, y1, c, w=1.6):
        def inside(x, y):
            dx, dy = x1 - x0, y1 - y0
            l2 = dx * dx + dy * dy or 1e-9
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / l2))
            px, py = x0 + t * dx, y0 + t * dy
            return (x - px) ** 2 + (y - py) ** 2 <= (w / 2) ** 2
        self.fill(inside, c)

    def polyline(self, pts, c, w=1.6):
        for a, b in zip(pts, pts[1:]):
            self.line(*a, *b, c, w)

    def circle(self, cx, cy, r, c, ring=None):
        if ring is None:
            self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, c)
        else:
            self.fill(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= ring / 2, c)

    def polygon(self, pts, c):
        def inside(x, y):
            odd = False
            j = len(pts) - 1
            for i in range(len(pts)):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    odd = not odd
                j = i
            return odd
        self.fill(inside, c)

    def png(self):
        raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in self.px)
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def star(cx, cy, r_out, r_in, n=5):
    return [(cx + (r_out if k % 2 == 0 else r_in) * math.sin(k * math.pi / n),
             cy - (r_out if k % 2 == 0 else r_in) * math.cos(k * math.pi / n)) for k in range(2 * n)]


def icons():
    c = {}
    k = Canvas()  # hide: an eye crossed out
    k.fill(lambda x, y: abs(math.hypot(x - 12, (y - 12) * 2) - 9) <= 1.2, INK)
    k.circle(12, 12, 3, INK)
    k.line(4, 20, 20, 4, ACCENT, 2)
    c["hide"] = k
    k = Canvas()  # grid
    for v in (4, 9.3, 14.6, 20):
        k.line(v, 3, v, 21, GRID, 1.2)
        k.line(3, v, 21, v, GRID, 1.2)
    c["grid"] = k
    k = Canvas()  # scatter: a cloud of points
    for x, y in ((5, 17), (9, 12), (12, 15), (15, 8), (19, 6), (7, 7), (17, 16)):
        k.circle(x, y, 1.8, INK)
    c["scatter"] = k
    k = Canvas()
    k.line(6, 6, 18, 18, INK, 2.2)
    k.line(18, 6, 6, 18, INK, 2.2)
    c["cross"] = k
    k = Canvas()
    k.line(12, 4, 12, 20, INK, 2.2)
    k.line(4, 12, 20, 12, INK, 2.2)
    c["plus"] = k
    k = Canvas()
    k.circle(12, 12, 7, INK, ring=2)
    c["circle"] = k
    k = Canvas()
    k.circle(12, 12, 7.5, INK)
    c["disc"] = k
    k = Canvas()
    k.polyline([(5, 5), (19, 5), (19, 19), (5, 19), (5, 5)], INK, 2)
    c["square"] = k
    k = Canvas()
    k.polyline([(12, 3), (21, 12), (12, 21), (3, 12), (12, 3)], INK, 2)
    c["diamond"] = k
    k = Canvas()
    k.polygon(star(12, 13, 9.5, 4), INK)
    c["star"] = k
    k = Canvas()
    k.polyline([(12, 4), (21, 19), (3, 19), (12, 4)], INK, 2)
    c["triangle"] = k
    k = Canvas()  # lines: the sub-menu of line styles
    k.polyline([(3, 18), (8, 10), (13, 14), (21, 5)], INK, 2)
    k.line(3, 21, 21, 21, GRID, 1.2)
    c["lines"] = k
    k = Canvas()
    k.polyline([(3, 17), (9, 9), (15, 14), (21, 6)], INK, 2)
    c["line"] = k
    k = Canvas()  # steps taken on the left point
    k.polyline([(3, 18), (3, 12), (10, 12), (10, 7), (17, 7), (17, 15), (21, 15)], INK, 2)
    k.circle(10, 12, 1.8, ACCENT)
    c["left"] = k
    k = Canvas()
    k.polyline([(3, 18), (10, 18), (10, 12), (17, 12), (17, 7), (21, 7)], INK, 2)
    k.circle(10, 12, 1.8, ACCENT)
    c["right"] = k
    k = Canvas()
    k.polyline([(3, 18), (7, 18), (7, 12), (14, 12), (14, 7), (21, 7)], INK, 2)
    k.circle(10.5, 12, 1.8, ACCENT)
    c["center"] = k
    k = Canvas()
    k.line(3, 20, 21, 20, GRID, 1.2)
    for x, top in ((5, 12), (9, 6), (13, 14), (17, 9), (20, 16)):
        k.line(x, 20, x, top, INK, 1.8)
    c["impulse"] = k
    return c


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "app", "resources", "ccustomplot")
    for name, canvas in icons().items():
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(canvas.png())


if __name__ == "__main__":
    main()

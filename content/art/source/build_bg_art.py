"""Writes the areas' scenery art (content/art/bg_*.svg): run python3 build_bg_art.py.

Every tile of a tile layer is drawn on its file's canvas in world units (x right, y up from
the canvas's bottom-left corner) and converted to canvas pixels here. Tiles of one layer
share their edge profile (the height of a hill line or a band at x = 0 and x = width), so any
tile joins any other. Scenery behind the world is kept darker and less saturated than the
world's objects; foreground pieces stay low, inside the ground's soil.
"""
import math
import os
import random

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


class Canvas:
    def __init__(self, w, h, ppu):
        self.w, self.h, self.ppu = w, h, ppu
        self.parts = []

    def px(self, x, y):
        return "%.1f,%.1f" % (x * self.ppu, (self.h - y) * self.ppu)

    def poly(self, pts, fill, opacity=None):
        op = ' fill-opacity="%.2f"' % opacity if opacity is not None else ""
        self.parts.append('<polygon points="%s" fill="%s"%s/>' % (" ".join(self.px(x, y) for x, y in pts), fill, op))

    def rect(self, x, y, w, h, fill, opacity=None):
        self.poly([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], fill, opacity)

    def circle(self, x, y, r, fill, opacity=None, stroke=None, sw=0.0):
        op = ' fill-opacity="%.2f"' % opacity if opacity is not None else ""
        st = ' stroke="%s" stroke-width="%.1f"' % (stroke, sw * self.ppu) if stroke else ""
        self.parts.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"%s%s/>' % (
            x * self.ppu, (self.h - y) * self.ppu, r * self.ppu, fill, op, st))

    def ellipse(self, x, y, rx, ry, fill, opacity=None):
        op = ' fill-opacity="%.2f"' % opacity if opacity is not None else ""
        self.parts.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s"%s/>' % (
            x * self.ppu, (self.h - y) * self.ppu, rx * self.ppu, ry * self.ppu, fill, op))

    def line(self, pts, stroke, sw, opacity=None):
        op = ' stroke-opacity="%.2f"' % opacity if opacity is not None else ""
        self.parts.append('<polyline points="%s" fill="none" stroke="%s" stroke-width="%.1f"%s/>' % (
            " ".join(self.px(x, y) for x, y in pts), stroke, sw * self.ppu, op))

    def take(self):
        body, self.parts = "".join(self.parts), []
        return body


def profile(width, base, bumps, rnd, step=0.16):
    """A line from x = 0 to width at `base` at both ends, with bumps that vanish there."""
    waves = [(rnd.uniform(0.3, 1.0) * a, k, rnd.uniform(0, math.pi)) for a, k in bumps]
    pts = []
    n = int(width / step)
    for i in range(n + 1):
        x = width * i / n
        t = x / width
        y = base
        for a, k, ph in waves:
            y += a * math.sin(math.pi * k * t) * (0.6 + 0.4 * math.sin(ph + 3.0 * t))
        pts.append((x, y))
    return pts


def filled(line, bottom=-0.2):
    """The area under a line, reaching a little past the canvas's sides and bottom, so that
    the edge texels are whole and neighbouring tiles join without a seam."""
    x0, y0 = line[0]
    x1, y1 = line[-1]
    return [(x0 - 0.2, bottom), (x0 - 0.2, y0)] + line + [(x1 + 0.2, y1), (x1 + 0.2, bottom)]


def write(name, c, sprites, comment, pivot="0.5 0"):
    w, h = int(round(c.w * c.ppu)), int(round(c.h * c.ppu))
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- %s Canvas %d x %d px at %d px per unit (%.2f x %.2f units), pivot %s. Written by source/build_bg_art.py. -->"
           % (comment, w, h, c.ppu, c.w, c.h, pivot),
           '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" data-ppu="%d" data-pivot="%s" data-max-scale="1">'
           % (w, h, w, h, c.ppu, pivot)]
    for sid, body in sprites:
        out.append('  <g id="%s">%s</g>' % (sid, body))
    out.append("</svg>")
    with open(os.path.join(OUT, name), "w") as f:
        f.write("\n".join(out) + "\n")


# ------------------------------------------------------------------------- skies ----
# A sky is a column of horizontal bands, 0.4 x 9 units, stretched across the view by its
# tile's scale: it costs a sliver of the atlas. Pivot bottom centre, 4.5 below the view's
# centre.

SKY_W, SKY_H = 0.4, 9.0


def bands(c, colours, top=SKY_H):
    """Horizontal bands from the top down: [(height from the top, colour), ...]."""
    y = top
    for hgt, col in colours:
        c.rect(-0.2, y - hgt, c.w + 0.4, hgt, col)
        y -= hgt


def sky(colours, sea=None):
    c = Canvas(SKY_W, SKY_H, 20)
    bands(c, colours)
    if sea:
        bands(c, sea[1], top=sea[0])
    return c.take()


SKIES = {
    "jungle": [(1.2, "#bcd7a4"), (1.0, "#c8deaa"), (1.0, "#d3e4b0"), (5.8, "#dbe8b6")],
    "cave": [(1.0, "#221b27"), (2.0, "#2b2230"), (3.0, "#30263a"), (1.6, "#3a2a34"), (1.4, "#4a2c2a")],
    "treetop": [(1.5, "#7ec0e6"), (1.3, "#8ccbea"), (1.3, "#9cd4ee"), (1.2, "#addcf0"), (3.7, "#bfe4f2")],
    "underwater": [(1.4, "#2d7ba8"), (1.3, "#276f9c"), (1.3, "#22638f"), (1.5, "#1d5783"), (3.5, "#184b73")],
    "beach": [(1.6, "#79bde6"), (1.3, "#8cc8ea"), (1.2, "#a2d3ee"), (0.9, "#bde0f0"), (0.7, "#d8ecf2")],
}
# The beach's sea, from the horizon (4.3 units above the sky's bottom) down.
BEACH_SEA = (4.3, [(0.3, "#62aecb"), (0.5, "#4f9fc2"), (0.8, "#4796bb"), (2.7, "#3f8fb6")])

# ------------------------------------------------------------------ far silhouettes ----
# 10.24 x 3 units, pivot bottom centre.
FAR_W, FAR_H = 10.24, 3.0


def far_jungle(seed):
    rnd = random.Random(seed)
    c = Canvas(FAR_W, FAR_H, 24)
    c.poly(filled(profile(FAR_W, 2.2, [(0.7, 2), (0.4, 5)], rnd)), "#9fbf95")
    c.poly(filled(profile(FAR_W, 1.6, [(0.6, 3), (0.3, 7)], rnd)), "#86aa84")
    c.poly(filled(profile(FAR_W, 1.0, [(0.4, 4), (0.25, 9)], rnd)), "#6e9575")
    for _ in range(7):
        c.ellipse(rnd.uniform(0.5, FAR_W - 0.5), 1.1 + rnd.uniform(0, 0.3), rnd.uniform(0.3, 0.6), 0.35, "#5f876a")
    return c.take()


def far_cave(seed):
    rnd = random.Random(seed)
    c = Canvas(FAR_W, FAR_H, 24)
    c.poly(filled(profile(FAR_W, 2.4, [(0.5, 2), (0.3, 5)], rnd)), "#3a2f42")
    c.poly(filled(profile(FAR_W, 1.6, [(0.8, 3), (0.4, 7)], rnd)), "#2a2130")
    for _ in range(5):
        x = rnd.uniform(0.4, FAR_W - 0.4)
        h = rnd.uniform(1.4, 2.8)
        c.poly([(x - 0.35, 0.0), (x, h), (x + 0.35, 0.0)], "#241c2a")
    for _ in range(5):
        x, y = rnd.uniform(0.5, FAR_W - 0.5), rnd.uniform(0.4, 1.4)
        c.circle(x, y, 0.12, "#6fc4c9", 0.18)
        c.circle(x, y, 0.05, "#a8f0ee", 0.7)
    c.ellipse(rnd.uniform(2, 8), 0.1, 2.8, 0.8, "#c0501e", 0.2)
    return c.take()


def far_treetop(seed):
    rnd = random.Random(seed)
    c = Canvas(FAR_W, FAR_H, 24)
    c.poly(filled(profile(FAR_W, 1.4, [(0.4, 4), (0.25, 9)], rnd)), "#a5cdb6")
    for _ in range(14):
        c.circle(rnd.uniform(0.3, FAR_W - 0.3), 1.3 + rnd.uniform(0, 0.4), rnd.uniform(0.35, 0.7), "#93c0a6")
    c.poly(filled(profile(FAR_W, 0.6, [(0.3, 5), (0.2, 11)], rnd)), "#7fae93")
    return c.take()


def far_underwater(seed):
    rnd = random.Random(seed)
    c = Canvas(FAR_W, FAR_H, 24)
    c.poly(filled(profile(FAR_W, 1.2, [(0.7, 3), (0.3, 7)], rnd)), "#15405f")
    for _ in range(4):
        x = rnd.uniform(0.5, FAR_W - 0.5)
        c.poly([(x - 0.6, 0.0), (x - 0.2, rnd.uniform(1.5, 2.4)), (x + 0.3, rnd.uniform(1.2, 2.0)), (x + 0.6, 0.0)], "#133a57")
    return c.take()


# ------------------------------------------------------------------ middle layers ----
MID_W, MID_H = 10.24, 4.2


def tree(c, x, base, h, crown, trunk, leaf, rnd):
    c.poly([(x - 0.12, base), (x + 0.12, base), (x + 0.07, base + h), (x - 0.07, base + h)], trunk)
    for _ in range(5):
        c.circle(x + rnd.uniform(-0.55, 0.55), base + h + rnd.uniform(-0.2, 0.3), crown * rnd.uniform(0.7, 1.0), leaf)


def mid_jungle(seed, temple=False):
    rnd = random.Random(seed)
    c = Canvas(MID_W, MID_H, 27)
    back = filled(profile(MID_W, 1.3, [(0.5, 3), (0.3, 6)], rnd))
    for i in range(8):
        x = 0.6 + i * 1.3 + rnd.uniform(-0.3, 0.3)
        tree(c, x, 0.8, rnd.uniform(1.7, 2.6), 0.55, "#4e5b43", "#56805e", rnd)
    c.poly(back, "#3f6a4c")
    if temple:
        # A stepped Aztec temple with its stair and shrine, weathered grey-green.
        cx = MID_W / 2
        steps = [(3.6, 0.55), (3.0, 0.5), (2.4, 0.5), (1.8, 0.45), (1.25, 0.45)]
        y = 0.6
        for i, (w, h) in enumerate(steps):
            c.rect(cx - w / 2, y, w, h, ["#7d8c7c", "#738272"][i % 2])
            c.rect(cx - w / 2, y + h - 0.08, w, 0.08, "#98a796")
            y += h
        c.rect(cx - 0.55, y, 1.1, 0.7, "#6b7a6b")
        c.rect(cx - 0.25, y, 0.5, 0.45, "#3a4a3e")
        c.rect(cx - 0.7, y + 0.7, 1.4, 0.12, "#98a796")
        c.poly([(cx - 0.35, 0.6), (cx + 0.35, 0.6), (cx + 0.25, y), (cx - 0.25, y)], "#8f9e8d")
        for k in range(9):
            yy = 0.6 + k * (y - 0.6) / 9
            c.rect(cx - 0.33 + k * 0.01, yy, 0.66 - k * 0.02, 0.04, "#6d7c6c")
        for _ in range(6):
            x0 = cx + rnd.uniform(-1.6, 1.6)
            c.line([(x0, rnd.uniform(2.0, 3.3)), (x0 + rnd.uniform(-0.2, 0.2), rnd.uniform(0.8, 1.6))], "#4f7a4c", 0.05)
    for _ in range(10):
        c.circle(rnd.uniform(0, MID_W), 1.15 + rnd.uniform(0, 0.3), rnd.uniform(0.25, 0.5), "#446f50")
    return c.take()


def mid_cave(seed, kind):
    rnd = random.Random(seed)
    c = Canvas(MID_W, MID_H, 27)
    floor = filled(profile(MID_W, 0.9, [(0.3, 4), (0.2, 9)], rnd))
    if kind == 0:  # crystals
        for _ in range(4):
            x = rnd.uniform(1, MID_W - 1)
            h = rnd.uniform(1.2, 2.6)
            c.poly([(x - 0.5, 0.5), (x - 0.3, h * 0.7), (x, h), (x + 0.25, h * 0.6), (x + 0.45, 0.5)], "#3d3347")
            for _ in range(3):
                cx, cy = x + rnd.uniform(-0.3, 0.3), rnd.uniform(0.9, h * 0.7)
                s = rnd.uniform(0.18, 0.35)
                c.circle(cx, cy + s, s * 1.2, "#5fd0d8", 0.08)
                c.poly([(cx - s * 0.5, cy), (cx, cy + s * 2.2), (cx + s * 0.5, cy)], "#4b9aa3")
                c.poly([(cx - s * 0.1, cy), (cx, cy + s * 2.0), (cx + s * 0.45, cy)], "#78c3c9")
    elif kind == 1:  # rock pillars
        for _ in range(3):
            x = rnd.uniform(1, MID_W - 1)
            w = rnd.uniform(0.5, 0.9)
            top = rnd.uniform(2.4, 3.8)
            c.poly([(x - w, 0.5), (x - w * 0.3, top * 0.7), (x + w * 0.05, top), (x + w * 0.4, top * 0.6), (x + w, 0.5)], "#372d3f")
            c.poly([(x + w * 0.05, top), (x + w * 0.4, top * 0.6), (x + w, 0.5), (x + w * 0.2, 0.5)], "#3f3448")
    else:  # lava glow
        x = MID_W / 2 + rnd.uniform(-1.5, 1.5)
        c.ellipse(x, 0.9, 3.0, 1.1, "#c8501c", 0.10)
        c.ellipse(x, 0.8, 2.0, 0.6, "#e06a24", 0.14)
        c.ellipse(x, 0.75, 1.1, 0.25, "#f0953a", 0.35)
        for _ in range(5):
            c.circle(x + rnd.uniform(-1.5, 1.5), rnd.uniform(1.2, 2.4), 0.05, "#e08a3a", 0.6)
    c.poly(floor, "#30273a")
    return c.take()


def mid_treetop(seed):
    rnd = random.Random(seed)
    c = Canvas(MID_W, MID_H, 27)
    for i in range(6):
        x = 0.9 + i * 1.7 + rnd.uniform(-0.3, 0.3)
        top = rnd.uniform(1.6, 2.6)
        for _ in range(6):
            c.circle(x + rnd.uniform(-0.8, 0.8), top + rnd.uniform(-0.5, 0.2), rnd.uniform(0.45, 0.75), "#5d9a6b")
        for _ in range(3):
            c.circle(x + rnd.uniform(-0.5, 0.5), top + rnd.uniform(0.0, 0.3), rnd.uniform(0.25, 0.4), "#72ad7b")
    c.poly(filled(profile(MID_W, 1.3, [(0.3, 5), (0.2, 10)], rnd)), "#4f8a5e")
    return c.take()


def mid_underwater(seed, kind):
    rnd = random.Random(seed)
    c = Canvas(MID_W, MID_H, 27)
    if kind != 1:
        for _ in range(2 + kind):
            x = rnd.uniform(0.8, MID_W - 0.8)
            w, h = rnd.uniform(0.8, 1.6), rnd.uniform(0.8, 1.8)
            c.poly([(x - w, 0.4), (x - w * 0.7, h * 0.8), (x - w * 0.1, h), (x + w * 0.6, h * 0.7), (x + w, 0.4)], "#1f4b62")
            c.poly([(x - w * 0.1, h), (x + w * 0.6, h * 0.7), (x + w, 0.4), (x + w * 0.2, 0.4)], "#255670")
    for _ in range(7 if kind == 1 else 4):
        x = rnd.uniform(0.3, MID_W - 0.3)
        h = rnd.uniform(1.2, 2.8)
        pts = [(x + 0.15 * math.sin(k * 1.3 + seed), 0.4 + h * k / 8) for k in range(9)]
        c.line(pts, "#2f7a5a", 0.12)
    c.poly(filled(profile(MID_W, 0.7, [(0.25, 4), (0.15, 9)], rnd)), "#1a4258")
    return c.take()


def mid_beach(seed):
    rnd = random.Random(seed)
    c = Canvas(MID_W, MID_H, 27)
    c.poly(filled(profile(MID_W, 1.25, [(0.5, 2), (0.25, 5)], rnd)), "#e2c994")
    c.poly(filled(profile(MID_W, 0.95, [(0.35, 3), (0.15, 7)], rnd)), "#d4b57c")
    for _ in range(6):
        x = rnd.uniform(0.3, MID_W - 0.3)
        c.line([(x, 1.0), (x - 0.1, 1.35)], "#a59a5a", 0.04)
        c.line([(x, 1.0), (x + 0.12, 1.3)], "#a59a5a", 0.04)
    return c.take()


# ----------------------------------------------------------- ceilings (top of view) ----
CEIL_W, CEIL_H = 10.24, 1.6


def ceil_jungle(seed):
    rnd = random.Random(seed)
    c = Canvas(CEIL_W, CEIL_H, 30)
    for _ in range(4):
        x = rnd.uniform(0.4, CEIL_W - 0.4)
        low = rnd.uniform(0.0, 0.6)
        pts = [(x + 0.18 * math.sin(k * 1.1 + seed), CEIL_H - (CEIL_H - low) * k / 8) for k in range(9)]
        c.line(pts, "#3c5a2e", 0.06)
        for k in range(1, 8, 2):
            px, py = pts[k]
            c.ellipse(px + 0.09, py, 0.1, 0.05, "#4f7a3a")
    edge = [(x, CEIL_H - y + CEIL_H * 0.0) for x, y in profile(CEIL_W, 0.55, [(0.3, 6), (0.15, 13)], rnd)]
    c.poly([(0, CEIL_H)] + edge + [(CEIL_W, CEIL_H)], "#355a34")
    for _ in range(16):
        c.circle(rnd.uniform(0, CEIL_W), CEIL_H - rnd.uniform(0.2, 0.6), rnd.uniform(0.15, 0.3), "#416b3c")
    return c.take()


def ceil_cave(seed):
    rnd = random.Random(seed)
    c = Canvas(CEIL_W, CEIL_H, 30)
    c.rect(0, CEIL_H - 0.35, CEIL_W, 0.35, "#241c29")
    for _ in range(7):
        x = rnd.uniform(0.3, CEIL_W - 0.3)
        w, h = rnd.uniform(0.2, 0.45), rnd.uniform(0.6, 1.7)
        c.poly([(x - w, CEIL_H - 0.3), (x + w, CEIL_H - 0.3), (x + w * 0.1, CEIL_H - 0.3 - h)], "#2c2332")
        c.poly([(x, CEIL_H - 0.3), (x + w, CEIL_H - 0.3), (x + w * 0.1, CEIL_H - 0.3 - h)], "#342a3b")
    for _ in range(3):
        x = rnd.uniform(0.5, CEIL_W - 0.5)
        c.poly([(x - 0.1, CEIL_H - 0.33), (x, CEIL_H - 0.75), (x + 0.1, CEIL_H - 0.33)], "#7fd4da")
    return c.take()


def ceil_water(seed):
    rnd = random.Random(seed)
    c = Canvas(CEIL_W, CEIL_H, 30)
    c.rect(0, CEIL_H - 0.25, CEIL_W, 0.25, "#5fb3d9", 0.55)
    for _ in range(8):
        x = rnd.uniform(0, CEIL_W - 0.6)
        c.line([(x, CEIL_H - 0.32), (x + 0.3, CEIL_H - 0.4), (x + 0.6, CEIL_H - 0.32)], "#a8e2f5", 0.05, 0.55)
    for _ in range(3):
        x = rnd.uniform(0.5, CEIL_W - 2.0)
        c.poly([(x, CEIL_H - 0.25), (x + 0.6, CEIL_H - 0.25), (x + 1.3, 0.0), (x + 0.9, 0.0)], "#d5f3ff", 0.08)
    return c.take()


# ------------------------------------------------- foregrounds (the soil, low only) ----
FG_W, FG_H = 5.12, 0.8


def fg_jungle(seed, kind):
    rnd = random.Random(seed)
    c = Canvas(FG_W, FG_H, 36)
    spots = [rnd.uniform(0.8, FG_W - 0.8)]
    for x in spots:
        if kind == 1:  # broken temple stones, the temple's companion
            c.rect(x - 0.45, 0.0, 0.9, 0.42, "#4c5a4e")
            c.rect(x - 0.35, 0.42, 0.55, 0.22, "#58685a")
            c.rect(x - 0.3, 0.12, 0.2, 0.12, "#3a463c")
        else:
            for k in range(6):
                a = math.pi * (0.15 + 0.7 * k / 5)
                l = rnd.uniform(0.45, 0.75)
                c.poly([(x, 0.0), (x + math.cos(a) * l - 0.05, math.sin(a) * l * 0.9),
                        (x + math.cos(a) * l + 0.05, math.sin(a) * l * 0.9)], "#1f3b22")
    return c.take()


def fg_cave(seed):
    rnd = random.Random(seed)
    c = Canvas(FG_W, FG_H, 36)
    x = rnd.uniform(1.0, FG_W - 1.0)
    c.poly([(x - 1.0, 0.0), (x - 0.7, 0.45), (x - 0.1, 0.7), (x + 0.5, 0.4), (x + 0.9, 0.0)], "#150f18")
    c.line([(x - 0.8, 0.3), (x - 0.2, 0.6), (x + 0.4, 0.35)], "#ff7a22", 0.03, 0.5)
    return c.take()


def fg_treetop(seed):
    rnd = random.Random(seed)
    c = Canvas(FG_W, FG_H, 36)
    for _ in range(1):
        x = rnd.uniform(0.8, FG_W - 0.8)
        for _ in range(4):
            c.circle(x + rnd.uniform(-0.4, 0.4), rnd.uniform(0.1, 0.3), rnd.uniform(0.22, 0.35), "#24502c")
    return c.take()


def fg_underwater(seed):
    rnd = random.Random(seed)
    c = Canvas(FG_W, FG_H, 36)
    for _ in range(1):
        x = rnd.uniform(0.5, FG_W - 0.5)
        for d in (-0.12, 0.0, 0.14):
            h = rnd.uniform(0.55, 0.85)
            c.line([(x + d + 0.06 * math.sin(k * 1.5), h * k / 6) for k in range(7)], "#123a2e", 0.07)
    return c.take()


def fg_beach(seed):
    rnd = random.Random(seed)
    c = Canvas(FG_W, FG_H, 36)
    for _ in range(1):
        x = rnd.uniform(0.6, FG_W - 0.6)
        for k in range(5):
            a = math.pi * (0.25 + 0.5 * k / 4)
            l = rnd.uniform(0.35, 0.6)
            c.line([(x, 0.0), (x + math.cos(a) * l * 0.6, math.sin(a) * l)], "#6d6a34", 0.04)
    return c.take()


# ------------------------------------------------------------------- decorations ----

def clouds(kind_tint):
    c = Canvas(3.2, 1.4, 30)
    out = []
    for i in range(3):
        rnd = random.Random(40 + i)
        for _ in range(6):
            c.circle(rnd.uniform(0.7, 2.5), rnd.uniform(0.45, 0.75), rnd.uniform(0.3, 0.55), kind_tint[0])
        c.ellipse(1.6, 0.4, 1.3, 0.25, kind_tint[1])
        out.append(c.take())
    return c, out


def mountains():
    c = Canvas(6.4, 3.2, 18)
    out = []
    for i in range(2):
        rnd = random.Random(60 + i)
        peak = 3.2 - rnd.uniform(0.0, 0.4)
        px = rnd.uniform(2.6, 3.8)
        c.poly([(0.0, 0.0), (px, peak), (6.4, 0.0)], "#7d9c8c")
        c.poly([(px - 0.5, peak - 0.45), (px, peak), (px + 0.6, peak - 0.5), (px + 0.1, peak - 0.35)], "#b4c8b8")
        if i == 1:  # a smoking volcano
            c.circle(px + 0.1, peak + 0.1, 0.15, "#b9c6bc", 0.7)
            c.circle(px + 0.35, peak + 0.1, 0.12, "#b9c6bc", 0.5)
        out.append(c.take())
    return c, out


def bubbles():
    c = Canvas(0.8, 3.0, 30)
    out = []
    for i in range(2):
        rnd = random.Random(80 + i)
        for _ in range(9):
            c.circle(rnd.uniform(0.15, 0.65), rnd.uniform(0.1, 2.9), rnd.uniform(0.04, 0.12), "#bfe9ff", 0.15,
                     stroke="#d8f4ff", sw=0.02)
        out.append(c.take())
    return c, out


def rays():
    c = Canvas(2.0, 7.0, 12)
    out = []
    for i in range(2):
        w = 0.5 + 0.3 * i
        c.poly([(0.1, 7.0), (0.1 + w, 7.0), (1.95, 0.0), (1.95 - w * 1.5, 0.0)], "#cdeeff", 0.10 + 0.03 * i)
        out.append(c.take())
    return c, out


def sun():
    c = Canvas(1.6, 1.6, 30)
    c.circle(0.8, 0.8, 0.78, "#fff3c4", 0.45)
    c.circle(0.8, 0.8, 0.5, "#fff8dc")
    return c, [c.take()]


def palm_pieces():
    """The beach's palm forest: 5.12-unit pieces, pivot bottom left, crowns high up."""
    c = Canvas(5.12, 6.0, 21)
    out = []
    trunk, frond, dark = "#6b5a44", "#4f7d55", "#43694a"

    def palm(x, h, lean):
        pts = [(x + lean * (k / 8) ** 2, h * k / 8) for k in range(9)]
        c.line(pts, trunk, 0.16)
        tx, ty = pts[-1]
        for k in range(7):
            a = math.pi * (-0.1 + 1.2 * k / 6)
            l = 1.2
            c.poly([(tx, ty), (tx + math.cos(a) * l, ty + math.sin(a) * l * 0.5 - 0.25),
                    (tx + math.cos(a) * l * 0.6, ty + math.sin(a) * l * 0.45 + 0.05)], frond if k % 2 else dark)

    def undergrowth(x0, x1, rnd):
        for _ in range(5):
            c.circle(rnd.uniform(x0, x1), rnd.uniform(0.2, 0.5), rnd.uniform(0.4, 0.7), "#557f58")

    rnd = random.Random(5)
    palm(3.6, 4.2, 0.5)
    undergrowth(2.4, 5.12, rnd)
    out.append(("palm_forest_left", c.take()))
    for i in range(2):
        rnd = random.Random(6 + i)
        palm(1.2 + i * 0.6, 4.8 - i * 0.5, -0.4)
        palm(3.6 - i * 0.4, 4.0 + i * 0.6, 0.6)
        undergrowth(0.0, 5.12, rnd)
        out.append(("palm_forest_middle_%d" % i, c.take()))
    rnd = random.Random(9)
    palm(1.4, 4.0, -0.5)
    undergrowth(0.0, 2.6, rnd)
    out.append(("palm_forest_right", c.take()))
    return c, out


def liana_piece():
    c = Canvas(1.2, 3.0, 21)
    pts = [(0.6 + 0.25 * math.sin(k * 0.9), 3.0 - 2.6 * k / 10) for k in range(11)]
    c.line(pts, "#3f6b3a", 0.06)
    for k in range(1, 10, 2):
        x, y = pts[k]
        c.ellipse(x + 0.08, y, 0.1, 0.05, "#4f7d45")
    return c, [("palm_forest_liana", c.take())]


def main():
    c = Canvas(SKY_W, SKY_H, 20)
    write("bg_sky.svg", c, [("bg_%s_sky" % k, sky(v, BEACH_SEA if k == "beach" else None)) for k, v in SKIES.items()],
          "The areas' skies (the cave's rock, the water's depths, the beach's sea), stretched across the view by their tiles' scale.")
    c = Canvas(FAR_W, FAR_H, 24)
    write("bg_far.svg", c, [
        ("bg_jungle_far_0", far_jungle(1)), ("bg_jungle_far_1", far_jungle(2)), ("bg_jungle_far_2", far_jungle(3)),
        ("bg_cave_far_0", far_cave(4)), ("bg_cave_far_1", far_cave(5)),
        ("bg_treetop_far_0", far_treetop(6)), ("bg_treetop_far_1", far_treetop(7)),
        ("bg_underwater_far_0", far_underwater(8)), ("bg_underwater_far_1", far_underwater(9)),
    ], "The areas' far silhouettes: hills, rock, distant canopy, sea-bed ridges. Tiles of one area join in any order.")
    c = Canvas(MID_W, MID_H, 27)
    write("bg_middle.svg", c, [
        ("bg_jungle_trees_0", mid_jungle(21)), ("bg_jungle_trees_1", mid_jungle(22)),
        ("bg_jungle_temple", mid_jungle(23, temple=True)),
        ("bg_cave_rocks_0", mid_cave(24, 0)), ("bg_cave_rocks_1", mid_cave(25, 1)), ("bg_cave_rocks_2", mid_cave(26, 2)),
        ("bg_treetop_canopy_0", mid_treetop(27)), ("bg_treetop_canopy_1", mid_treetop(28)),
        ("bg_underwater_rocks_0", mid_underwater(29, 0)), ("bg_underwater_rocks_1", mid_underwater(30, 1)),
        ("bg_underwater_rocks_2", mid_underwater(31, 2)),
        ("bg_beach_dunes_0", mid_beach(32)), ("bg_beach_dunes_1", mid_beach(33)),
    ], "The areas' middle layers: trees and the Aztec temple, cave crystals and lava glow, canopy, sea bed, dunes.")
    c = Canvas(CEIL_W, CEIL_H, 30)
    write("bg_ceiling.svg", c, [
        ("bg_jungle_vines_0", ceil_jungle(41)), ("bg_jungle_vines_1", ceil_jungle(42)),
        ("bg_cave_ceiling_0", ceil_cave(43)), ("bg_cave_ceiling_1", ceil_cave(44)),
        ("bg_underwater_surface_0", ceil_water(45)), ("bg_underwater_surface_1", ceil_water(46)),
    ], "Ceilings along the top of the view: jungle canopy with hanging vines, stalactites, the water's surface.", "0.5 1")
    c = Canvas(FG_W, FG_H, 36)
    write("bg_front.svg", c, [
        ("bg_jungle_front_0", fg_jungle(51, 0)), ("bg_jungle_front_1", fg_jungle(52, 1)),
        ("bg_jungle_front_2", fg_jungle(53, 2)),
        ("bg_cave_front_0", fg_cave(54)), ("bg_cave_front_1", fg_cave(55)),
        ("bg_treetop_front_0", fg_treetop(56)), ("bg_treetop_front_1", fg_treetop(57)),
        ("bg_underwater_front_0", fg_underwater(58)), ("bg_underwater_front_1", fg_underwater(59)),
        ("bg_beach_front_0", fg_beach(60)), ("bg_beach_front_1", fg_beach(61)),
    ], "Foreground pieces drawn over the ground's soil at the bottom edge only, one to a tile.")
    c, cl = clouds(("#f4f8fa", "#dfe9ee"))
    write("bg_clouds.svg", c, [("bg_cloud_%d" % i, b) for i, b in enumerate(cl)], "Clouds of the decoration layers.")
    c, mo = mountains()
    write("bg_mountains.svg", c, [("bg_mountain_%d" % i, b) for i, b in enumerate(mo)],
          "Distant mountains of the jungle's decoration layer, one a smoking volcano.")
    c, bu = bubbles()
    write("bg_bubbles.svg", c, [("bg_bubbles_%d" % i, b) for i, b in enumerate(bu)], "Rising bubble columns under water.")
    c, ra = rays()
    write("bg_rays.svg", c, [("bg_light_ray_%d" % i, b) for i, b in enumerate(ra)], "Light rays falling through the water.", "0.5 0")
    c, su = sun()
    write("bg_sun.svg", c, [("bg_sun", su[0])], "The beach's sun.", "0.5 0.5")
    c, pa = palm_pieces()
    write("bg_palm_forest.svg", c, pa, "The beach's palm forest pieces, 5.12 units wide.", "0 0")
    c, li = liana_piece()
    write("bg_palm_liana.svg", c, li, "A liana hanging in the beach's palm forest.", "0.5 0")


if __name__ == "__main__":
    main()

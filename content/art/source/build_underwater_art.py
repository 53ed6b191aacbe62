#!/usr/bin/env python3
"""Writes the underwater creatures' art: content/art/world_underwater_*.svg.

One file per creature, every pose of it a sprite on the file's canvas (100 px per world
unit, pivot at the canvas centre so the turning creatures turn about their middle).
Python 3, no packages: python3 content/art/source/build_underwater_art.py
"""
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
LINE = "#1d2b3a"


def f(x):
    return ("%.1f" % x).rstrip("0").rstrip(".")


def pts(points):
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in points)


def poly(points, fill, stroke=LINE, sw=1.5, extra=""):
    return '<polygon points="%s" fill="%s" stroke="%s" stroke-width="%s"%s/>' % (
        pts(points), fill, stroke, f(sw), extra)


def circle(cx, cy, r, fill, stroke=None, sw=1.5, extra=""):
    s = ' stroke="%s" stroke-width="%s"' % (stroke, f(sw)) if stroke else ""
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"%s%s/>' % (f(cx), f(cy), f(r), fill, s, extra)


def ellipse(cx, cy, rx, ry, fill, stroke=None, sw=1.5, extra=""):
    s = ' stroke="%s" stroke-width="%s"' % (stroke, f(sw)) if stroke else ""
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s%s/>' % (
        f(cx), f(cy), f(rx), f(ry), fill, s, extra)


def path(d, fill="none", stroke=LINE, sw=2, extra=""):
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="%s"%s/>' % (d, fill, stroke, f(sw), extra)


def write(name, comment, w, h, sprites, scale=1.0):
    """Every sprite is drawn on a w x h canvas; `scale` shrinks the drawing and the canvas."""
    cw, ch = int(round(w * scale)), int(round(h * scale))
    wrap = '<g transform="scale(%s)">' % f(scale) if scale != 1.0 else ""
    body = "\n".join('  <g id="%s">%s%s%s</g>' % (sid, wrap, "".join(parts), "</g>" if wrap else "")
                     for sid, parts in sprites)
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n<!-- %s Canvas %d x %d px at 100 px per '
            'unit, pivot 0.5 0.5 (the centre). Written by source/build_underwater_art.py. -->\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
            'data-ppu="100" data-pivot="0.5 0.5">\n%s\n</svg>\n') % (comment, cw, ch, cw, ch, cw, ch, body)
    with open(os.path.join(OUT, name), "w") as out:
        out.write(text)


def eye(x, y, r, look=0.4, dead=False):
    if dead:
        d = r * 0.8
        return [path("M %s %s L %s %s M %s %s L %s %s" % (f(x - d), f(y - d), f(x + d), f(y + d),
                                                          f(x - d), f(y + d), f(x + d), f(y - d)),
                     stroke="#000000", sw=2)]
    return [circle(x, y, r, "#ffffff", LINE, 1), circle(x + r * look, y, r * 0.5, "#000000")]


# Blowfish: one drawing (its looks are tints of it in the templates), 56 x 56: swimming
# (2 frames), puffing up (2), puffed (2), dead.
BLOWFISH = ("", "#f4c83a", "#fff0b0", "#c89a20", "#8a6410")
BC = 28


def blowfish(look, r, tail, spikes_out, dead=False):
    _, body, belly, spike, dark = look
    cx, cy = BC, BC
    parts = []
    n = 14
    for i in range(n):
        a = 2 * math.pi * i / n + (0.1 if dead else 0)
        l = r + (2.5 + 6 * spikes_out)
        w = 0.16
        parts.append(poly([(cx + r * math.cos(a - w), cy + r * math.sin(a - w)),
                           (cx + l * math.cos(a), cy + l * math.sin(a)),
                           (cx + r * math.cos(a + w), cy + r * math.sin(a + w))], spike, dark, 1))
    tx = cx - r - 1
    parts.append(poly([(tx + 3, cy), (tx - 6, cy - 6 + tail), (tx - 6, cy + 6 + tail)], spike, dark, 1.5))
    parts.append(circle(cx, cy, r, body, dark, 2))
    parts.append(ellipse(cx, cy + r * 0.4, r * 0.7, r * 0.4, belly))
    parts += eye(cx + r * 0.4, cy - r * 0.3, max(2.6, r * 0.2), dead=dead)
    parts.append(ellipse(cx + r * 0.92, cy + r * 0.1, 2, 2.4 if not dead else 1.2, "#c0502a"))
    return parts


def blowfish_file():
    sprites = [("blowfish_swim_0", blowfish(BLOWFISH, 12, -3, 0)),
               ("blowfish_swim_1", blowfish(BLOWFISH, 12, 3, 0)),
               ("blowfish_grow_0", blowfish(BLOWFISH, 14.5, 0, 0.3)),
               ("blowfish_grow_1", blowfish(BLOWFISH, 17, 0, 0.65)),
               ("blowfish_puff_0", blowfish(BLOWFISH, 19, -2, 1)),
               ("blowfish_puff_1", blowfish(BLOWFISH, 18.5, 2, 0.9))]
    dead = blowfish(BLOWFISH, 15, 0, 0.3, dead=True)
    sprites.append(("blowfish_dead", ['<g transform="rotate(180 %d %d)">' % (BC, BC)] + dead + ["</g>"]))
    write("world_underwater_blowfish.svg",
          "Blowfish (BLOWFISH, BLOWFISH_UP, BLOWFISH_DOWN), facing right: swimming, puffing "
          "up, puffed and dead (belly up); its looks tint this drawing.", 56, 56, sprites)


def eel_file():
    sprites = []
    for i in range(2):
        ph = i * math.pi
        top, bot = [], []
        for k in range(0, 29):
            x = 8 + k * 5
            w = 7 - 5.5 * (k / 28.0) ** 1.5
            y = 15 + 4 * math.sin(k * 0.45 + ph) * (k / 28.0)
            top.append((x, y - w))
            bot.append((x, y + w))
        outline = top + bot[::-1]
        parts = [poly(outline, "#3f7fd0", "#1d3c6a", 2)]
        for k in range(3, 26, 4):
            x = 8 + k * 5
            y = 15 + 4 * math.sin(k * 0.45 + ph) * (k / 28.0)
            parts.append(poly([(x, y - 3), (x + 3, y), (x - 1, y + 1), (x + 2, y + 4)],
                              "#ffe040", "#c8a000", 0.8))
        parts.append(ellipse(12, 15, 6, 5, "#4a90e0", "#1d3c6a", 1.5))
        parts += eye(11, 12, 2.6, look=-0.5)
        parts.append(path("M 5 17 L 12 18", stroke="#1d3c6a", sw=1.5))
        sprites.append(("eel_%d" % i, parts))
    write("world_underwater_eel.svg", "Electric eel (ANGUILLA), facing left, two wiggles.",
          160, 30, sprites, 0.875)


def red_fish(tail, mouth):
    cx, cy = 30, 20
    parts = [poly([(cx - 16, cy), (cx - 27, cy - 9 + tail), (cx - 27, cy + 9 + tail)], "#d0302a", "#6a1010", 1.5),
             poly([(cx - 4, cy - 11), (cx + 4, cy - 19), (cx + 8, cy - 10)], "#d0302a", "#6a1010", 1.2),
             ellipse(cx, cy, 18, 12, "#e8443a", "#6a1010", 2),
             ellipse(cx - 2, cy + 5, 12, 5, "#ffb0a0")]
    parts += eye(cx + 8, cy - 4, 4, look=0.3)
    if mouth:
        parts.append(ellipse(cx + 16, cy + 3, 3.5, 5, "#3a0808"))
        # The scream's alarm sign above the fish.
        parts.append(poly([(cx + 14, 0), (cx + 20, 0), (cx + 18, 10), (cx + 16, 10)], "#ffe040", "#6a1010", 1))
        parts.append(circle(cx + 17, 13, 1.8, "#ffe040", "#6a1010", 1))
    else:
        parts.append(path("M %s %s L %s %s" % (f(cx + 14), f(cy + 3), f(cx + 18), f(cy + 3)), stroke="#6a1010", sw=1.5))
    return parts


def red_fish_file():
    write("world_underwater_red_fish.svg",
          "The red fish that screams before an eel comes (ALERT_FISH), facing right: swimming "
          "and screaming.", 60, 40,
          [("red_fish_swim_0", red_fish(-3, False)), ("red_fish_swim_1", red_fish(3, False)),
           ("red_fish_scream_0", red_fish(0, True))], 0.75)


def jelly(phase):
    squash = [0, 4, 8][phase]
    cx = 25
    top = 6 + squash * 0.5
    w = 19 + squash * 0.6
    bell = "M %s 34 Q %s %s %s %s Q %s %s %s 34 Z" % (
        f(cx - w), f(cx - w), f(top), f(cx), f(top), f(cx + w), f(top), f(cx + w))
    parts = []
    for k in range(5):
        x = cx - 14 + k * 7
        sway = (k % 2 * 2 - 1) * (3 - squash * 0.4)
        parts.append(path("M %s 34 Q %s 46 %s %s" % (f(x), f(x + sway), f(x - sway * 0.5), f(60 - squash)),
                          stroke="#e070c0", sw=2.5))
    parts.append(path(bell, fill="#f0a0e0", stroke="#8a2a78", sw=2, extra=' fill-opacity="0.85"'))
    parts.append(ellipse(cx, top + 10, w * 0.5, 6, "#ffe0f8", extra=' fill-opacity="0.8"'))
    parts += [circle(cx - 6, 26, 2, "#5a1050"), circle(cx + 6, 26, 2, "#5a1050")]
    return parts


def jelly_file():
    write("world_underwater_jellyfish.svg",
          "Jellyfish (JELLY_FISH): its pulse, open and squeezed.", 50, 64,
          [("jellyfish_0", jelly(0)), ("jellyfish_1", jelly(2))], 0.8)


def squid(phase):
    # Drawn head up; the game turns it along its way.
    cx = 30
    parts = []
    spread = [0, 6][phase]
    for k in range(6):
        x = cx - 12 + k * 4.8
        off = (x - cx) * (0.3 + spread * 0.08)
        parts.append(path("M %s 48 Q %s 62 %s 76" % (f(x), f(x + off * 0.5), f(x + off)),
                          stroke="#a05ac8", sw=3.5))
    parts.append(path("M 30 4 Q 52 20 46 50 L 14 50 Q 8 20 30 4 Z", fill="#a05ac8", stroke="#4a1a70", sw=2))
    parts.append(poly([(9, 16), (20, 20), (14, 30)], "#a05ac8", "#4a1a70", 1.2))
    parts.append(poly([(51, 16), (40, 20), (46, 30)], "#a05ac8", "#4a1a70", 1.2))
    parts.append(ellipse(30, 22, 6, 9, "#c88ae8"))
    parts += eye(22, 40, 5, look=0) + eye(38, 40, 5, look=0)
    return parts


def squid_file():
    write("world_underwater_squid.svg",
          "Squid (SQUID, SQUID_CIRCLE), head up: tentacles closed and spread.", 60, 80,
          [("squid_0", squid(0)), ("squid_1", squid(1))], 0.8)


def piranha(tail, jaw, dark=False):
    cx, cy = 25, 20
    body = "#7a8aa0" if not dark else "#56627a"
    belly = "#e04a3a"
    parts = [poly([(cx - 14, cy), (cx - 23, cy - 8 + tail), (cx - 23, cy + 8 + tail)], body, LINE, 1.5),
             poly([(cx - 6, cy - 11), (cx + 2, cy - 18), (cx + 6, cy - 10)], body, LINE, 1.2),
             ellipse(cx, cy, 16, 12, body, LINE, 2),
             path("M %s %s Q %s %s %s %s" % (f(cx - 13), f(cy + 3), f(cx), f(cy + 15), f(cx + 14), f(cy + 4)),
                  fill=belly, stroke="none")]
    parts += eye(cx + 7, cy - 4, 3.5, look=0.3)
    if jaw:
        parts.append(poly([(cx + 10, cy + 1), (cx + 22, cy - 4), (cx + 22, cy + 10)], "#3a0808", LINE, 1))
        for k in range(3):
            x = cx + 13 + k * 3
            parts.append(poly([(x, cy - 1 - k), (x + 1.5, cy + 3), (x + 3, cy - 1.5 - k)], "#ffffff", "#888888", 0.5))
    else:
        parts.append(path("M %s %s L %s %s" % (f(cx + 10), f(cy + 4), f(cx + 16), f(cy + 3)), stroke=LINE, sw=1.5))
        parts.append(poly([(cx + 12, cy + 3), (cx + 13.5, cy + 6), (cx + 15, cy + 3)], "#ffffff", "#888888", 0.5))
    return parts


def piranha_file():
    write("world_underwater_piranha.svg",
          "Piranha under water (PIRANHA_UNDERWATER, PIRANHA_FROM_BEHIND), facing right: "
          "swimming from behind, bobbing, and biting.", 50, 40,
          [("piranha_water_0", piranha(-3, False)), ("piranha_water_1", piranha(3, False)),
           ("piranha_water_bite", piranha(0, True))])


def stream(phase, w=200, h=60):
    parts = ['<rect x="0" y="6" width="%d" height="%d" fill="#bfefff" fill-opacity="0.28"/>' % (w, h - 12)]
    for row, y in enumerate([16, 30, 44]):
        for k in range(5):
            x0 = (k * 44 + phase * 15 + row * 13) % (w - 30)
            parts.append(path("M %s %s Q %s %s %s %s" % (f(x0), f(y), f(x0 + 12), f(y - 5), f(x0 + 26), f(y)),
                              stroke="#ffffff", sw=2.5, extra=' stroke-opacity="0.75"'))
        ax = (phase * 15 + row * 60 + 140) % (w - 20)
        parts.append(poly([(ax, y - 5), (ax + 9, y), (ax, y + 5)], "#ffffff", "none", 0,
                          extra=' fill-opacity="0.8"'))
    return parts


def stream_file():
    write("world_underwater_stream.svg",
          "Water stream that carries the ape to the right (STREAM): two frames of its flow.",
          200, 60, [("water_stream_%d" % i, stream(i * 1.5)) for i in range(2)], 0.8)


def geyser(phase, w=70, h=320):
    parts = ['<rect x="15" y="0" width="40" height="%d" fill="#e8fbff" fill-opacity="0.3"/>' % (h - 20)]
    for k in range(9):
        y = h - 30 - ((k * 36 + phase * 12) % (h - 40))
        x = 25 + (k * 13) % 20
        r = 3 + (k % 3) * 2
        parts.append(circle(x, y, r, "#ffffff", "#8fd8f0", 1, extra=' fill-opacity="0.6"'))
    for side in (20, 50):
        parts.append(path("M %s %d Q %s %d %s %d Q %s %d %s 0" % (
            side, h - 20, side + (6 if phase % 2 else -6), h * 2 // 3, side, h // 2,
            side + (-6 if phase % 2 else 6), h // 4, side), stroke="#ffffff", sw=2.5,
            extra=' stroke-opacity="0.7"'))
    parts.append(poly([(8, h), (20, h - 22), (50, h - 22), (62, h)], "#6a5a48", "#3a2e22", 2))
    parts.append(ellipse(35, h - 22, 15, 4, "#2a2018"))
    return parts


def geyser_file():
    write("world_underwater_geyser.svg",
          "Geyser on the sea bed that pushes the ape up (STREAM_VERTICAL): its vent and the "
          "rising column, two frames.", 70, 320, [("geyser_%d" % i, geyser(i)) for i in range(2)],
          0.625)


def little_fish(tail):
    return [poly([(8, 10), (1, 5 + tail), (1, 15 + tail)], "#ffd070", "#8a5a10", 1),
            ellipse(16, 10, 10, 6, "#ffb040", "#8a5a10", 1.2),
            path("M 14 4 L 14 16", stroke="#ffffff", sw=2),
            circle(22, 8, 1.6, "#000000")]


def little_fish_file():
    write("world_underwater_little_fish.svg",
          "Little background fish (LITTLE_FISH), facing right, two frames.", 30, 20,
          [("little_fish_0", little_fish(-2)), ("little_fish_1", little_fish(2))])


def naked_turtle(phase):
    sk = "#f0a8a0"
    dk = "#8a4a40"
    flip = [-6, 6][phase]
    return [poly([(34, 30), (16, 40 + flip), (24, 44 + flip)], sk, dk, 1.5),
            poly([(60, 30), (76, 42 - flip), (66, 46 - flip)], sk, dk, 1.5),
            ellipse(48, 32, 22, 11, sk, dk, 2),
            ellipse(48, 35, 16, 6, "#ffd0c8"),
            ellipse(76, 26, 10, 8, sk, dk, 2),
            circle(80, 24, 2.2, "#000000"),
            path("M 82 29 Q 85 31 87 28", stroke=dk, sw=1.5),
            # blushing cheek: it lost its shell
            ellipse(75, 29, 3, 2, "#e86060", extra=' fill-opacity="0.7"'),
            poly([(26, 32), (14, 30), (24, 36)], sk, dk, 1.2)]


def naked_turtle_file():
    write("world_underwater_naked_turtle.svg",
          "The turtle out of its shell after a ride (NAKED_TURTLE), swimming off to the right, "
          "two strokes.", 100, 60, [("naked_turtle_%d" % i, naked_turtle(i)) for i in range(2)],
          0.8)


if __name__ == "__main__":
    blowfish_file()
    eel_file()
    red_fish_file()
    jelly_file()
    squid_file()
    piranha_file()
    stream_file()
    geyser_file()
    little_fish_file()
    naked_turtle_file()

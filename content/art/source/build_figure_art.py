"""Writes the ape's ride and swim figures into content/art/ (ape_*.svg) and the hat's place
on each of their frames into content/outfit.json (run from anywhere: python3 build_figure_art.py).

Every figure is drawn from the same jointed ape as ape.svg (head, body, two arms, two legs,
at the same size and colours) posed frame by frame, on or under its animal. The ape gets a
dark outline and a light rim so he reads on the cave's and the sea's dark backgrounds and on
the beach's light sand alike. The hat's pivot is the centre of the ape's head (ui_hats_run),
so each frame's hat entry is where this script put the head, as an offset from the figure's
pivot in world units, and the head's turn.
"""
import json
import math
import re
import os
import sys

sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.join(HERE, "..")
OUTFIT = os.path.join(HERE, "..", "..", "outfit.json")

FUR = "#5b3a1e"
FUR_FAR = "#462c15"
SKIN = "#e0b07a"
INK = "#1c120a"
RIM = "#f3e3c0"
OUTLINE = 2.0  # dark outline, canvas pixels
RIM_W = 1.3    # light rim outside the outline


def f(v):
    s = "%.1f" % v
    return s[:-2] if s.endswith(".0") else s


def pts(points):
    return " ".join(f(x) + "," + f(y) for x, y in points)


def rot(p, deg, c=(0.0, 0.0)):
    a = math.radians(deg)
    x, y = p[0] - c[0], p[1] - c[1]
    return (c[0] + x * math.cos(a) - y * math.sin(a), c[1] + x * math.sin(a) + y * math.cos(a))


# ---------------------------------------------------------------------------------------
# Primitives: each shape is drawn with an optional dark outline (grown silhouette) and
# belongs to the ape's rim pass when `rim` is set.

class Shape:
    def __init__(self, kind, geo, fill=None, stroke=None, width=0.0, outline=True, rim=True,
                 opacity=None, angle=0.0):
        self.kind, self.geo, self.fill, self.stroke, self.width = kind, geo, fill, stroke, width
        self.outline, self.rim, self.opacity, self.angle = outline, rim, opacity, angle

    def svg(self, grow=0.0, colour=None):
        op = "" if self.opacity is None or colour else ' opacity="%s"' % f(self.opacity)
        if self.kind == "line":
            c = colour or self.stroke
            return '<polyline points="%s" fill="none" stroke="%s" stroke-width="%s"%s/>' % (
                pts(self.geo), c, f(self.width + 2 * grow), op)
        if self.kind == "ellipse":
            (cx, cy), rx, ry = self.geo
            t = ' transform="rotate(%s %s %s)"' % (f(self.angle), f(cx), f(cy)) if self.angle else ""
            return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s%s/>' % (
                f(cx), f(cy), f(rx + grow), f(ry + grow), colour or self.fill, t, op)
        if self.kind == "poly":
            if grow:
                return '<polygon points="%s" fill="%s" stroke="%s" stroke-width="%s"/>' % (
                    pts(self.geo), colour, colour, f(2 * grow))
            return '<polygon points="%s" fill="%s"%s/>' % (pts(self.geo), self.fill, op)
        if self.kind == "path":
            d = self.geo
            if grow and self.fill:
                nums = [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", d)]
                xs, ys = nums[0::2], nums[1::2]
                cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
                sx = 1 + 2 * grow / max(1.0, max(xs) - min(xs))
                sy = 1 + 2 * grow / max(1.0, max(ys) - min(ys))
                return ('<path d="%s" fill="%s" transform="translate(%s %s) scale(%.4f %.4f) '
                        'translate(%s %s)"/>') % (d, colour, f(cx), f(cy), sx, sy, f(-cx), f(-cy))
            if grow:
                return '<path d="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (
                    d, colour, f(self.width + 2 * grow))
            fill = self.fill or "none"
            st = ' stroke="%s" stroke-width="%s"' % (self.stroke, f(self.width)) if self.stroke else ""
            return '<path d="%s" fill="%s"%s%s/>' % (d, fill, st, op)
        raise ValueError(self.kind)


def line(points, colour, width, outline=True, rim=True, opacity=None):
    return Shape("line", points, stroke=colour, width=width, outline=outline, rim=rim, opacity=opacity)


def ell(c, rx, ry, colour, angle=0.0, outline=True, rim=True, opacity=None):
    return Shape("ellipse", (c, rx, ry), fill=colour, angle=angle, outline=outline, rim=rim,
                 opacity=opacity)


def circ(c, r, colour, outline=True, rim=True, opacity=None):
    return ell(c, r, r, colour, 0.0, outline, rim, opacity)


def poly(points, colour, outline=True, rim=False, opacity=None):
    return Shape("poly", points, fill=colour, outline=outline, rim=rim, opacity=opacity)


def path(d, fill=None, stroke=None, width=0.0, outline=False, rim=False, opacity=None):
    return Shape("path", d, fill=fill, stroke=stroke, width=width, outline=outline, rim=rim,
                 opacity=opacity)


def render(layers):
    """`layers` is a list of shape lists in drawing order. The rim goes under everything
    flagged for it, then every shape with its outline directly under it."""
    out = []
    for layer in layers:
        for s in layer:
            if s.rim:
                out.append(s.svg(OUTLINE + RIM_W, RIM))
    for layer in layers:
        for s in layer:
            if s.outline:
                out.append(s.svg(OUTLINE, INK))
            out.append(s.svg())
    return "".join(out)


# ---------------------------------------------------------------------------------------
# The ape, as ape.svg draws him: head radius 17, body 19 x 23, legs 11 and arms 9 wide.

class Pose:
    def __init__(self, body, body_rot, head, turn, far_leg, near_leg, far_arm, near_arm,
                 face="normal"):
        self.body, self.body_rot, self.head, self.turn = body, body_rot, head, turn
        self.legs = [far_leg, near_leg]
        self.arms = [far_arm, near_arm]
        self.face = face
        self.arm_behind = False  # the near arm goes behind the head (arms raised over it)

    def moved(self, dx=0.0, dy=0.0, deg=0.0, c=None):
        c = c or self.body
        tr = lambda p: (rot(p, deg, c)[0] + dx, rot(p, deg, c)[1] + dy)
        p = Pose(tr(self.body), self.body_rot + deg, tr(self.head), self.turn + deg,
                 [tr(p) for p in self.legs[0]], [tr(p) for p in self.legs[1]],
                 [tr(p) for p in self.arms[0]], [tr(p) for p in self.arms[1]], self.face)
        p.arm_behind = self.arm_behind
        return p

    def with_face(self, face):
        p = self.moved()
        p.face = face
        return p


def foot(end, before, colour):
    a = math.degrees(math.atan2(end[1] - before[1], end[0] - before[0])) - 90.0
    c = (end[0] + 3 * math.cos(math.radians(a)), end[1] + 3 * math.sin(math.radians(a)))
    return ell(c, 6.5, 3.5, colour, a)


def head_shapes(p):
    hx, hy = p.head
    t = p.turn
    at = lambda dx, dy: rot((hx + dx, hy + dy), t, (hx, hy))
    s = [circ(at(-13, -6), 6, FUR), circ(at(-13, -6), 3, SKIN, outline=False, rim=False),
         circ((hx, hy), 17, FUR)]
    s.append(ell(at(8, 4), 11, 9, SKIN, t, outline=False, rim=False))
    s.append(ell(at(4, -7), 9, 5, SKIN, t, outline=False, rim=False))
    face = p.face
    dark = INK
    if face in ("normal", "grin", "scared", "shock"):
        big = face in ("scared", "shock")
        s.append(ell(at(6, -7), 4.2 if big else 3.2, 4.6 if big else 3.6, "#ffffff", t,
                     outline=False, rim=False))
        s.append(circ(at(7, -7), 1.3 if big else 1.8, dark, outline=False, rim=False))
    elif face == "dazed":
        for a, b in (((3, -10), (9, -4)), ((3, -4), (9, -10))):
            s.append(line([at(*a), at(*b)], dark, 1.6, outline=False, rim=False))
    elif face == "squint":
        s.append(path("M %s %s Q %s %s %s %s" % (*map(f, at(2, -6)), *map(f, at(6, -10)),
                                                *map(f, at(10, -6))), stroke=dark, width=1.8))
    s.append(circ(at(15, 1), 1.2, dark, outline=False, rim=False))
    if face in ("normal", "squint"):
        s.append(path("M %s %s Q %s %s %s %s" % (*map(f, at(7, 6)), *map(f, at(11, 10)),
                                                *map(f, at(15, 6))), stroke=dark, width=1.6))
    elif face in ("grin", "scared"):
        s.append(path("M %s %s Q %s %s %s %s Z" % (*map(f, at(6, 5)), *map(f, at(11, 13)),
                                                  *map(f, at(16, 5))), fill="#7a1f1a", stroke=dark,
                      width=1.2))
        s.append(path("M %s %s L %s %s" % (*map(f, at(7, 5.6)), *map(f, at(15, 5.6))),
                      stroke="#ffffff", width=1.4))
    else:  # shock, dazed: an open mouth
        s.append(ell(at(11, 8), 2.6, 3.2, "#7a1f1a", t, outline=False, rim=False))
    return s


def ape_back(p):
    s = []
    leg, arm = p.legs[0], p.arms[0]
    s.append(line(leg, FUR_FAR, 11))
    s.append(foot(leg[-1], leg[-2], SKIN))
    s.append(line(arm, FUR_FAR, 9))
    s.append(circ(arm[-1], 4.5, SKIN))
    return s


def ape_body(p):
    bx, by = p.body
    belly = (bx + 5 * math.cos(math.radians(p.body_rot)), by + 5 * math.sin(math.radians(p.body_rot)))
    arm = ape_near_arm(p) if p.arm_behind else []
    return [ell((bx, by), 19, 23, FUR, p.body_rot),
            ell(belly, 10.5, 14.3, SKIN, p.body_rot, outline=False, rim=False)] + arm + head_shapes(p)


def ape_front(p, arm=True):
    s = []
    leg = p.legs[1]
    s.append(line(leg, FUR, 11))
    s.append(foot(leg[-1], leg[-2], SKIN))
    if arm and not p.arm_behind:
        s += ape_near_arm(p)
    return s


def ape_near_arm(p):
    a = p.arms[1]
    return [line(a, FUR, 9), circ(a[-1], 4.5, SKIN)]


def ape_all(p):
    return [ape_back(p), ape_body(p), ape_front(p)]


def plain(shapes):
    """Shapes of an animal or effect: outlined, no rim."""
    for s in shapes:
        s.rim = False
    return shapes


# ---------------------------------------------------------------------------------------
# Files and the hat table.

FILES = {}
HATS = {}
HATLESS = []


class Canvas:
    def __init__(self, name, w, h, pivot_x, pivot_y, comment, shift=(0, 0)):
        self.name, self.w, self.h, self.px, self.py, self.comment = name, w, h, pivot_x, pivot_y, comment
        self.shift = shift  # drawing offset of every sprite (canvas pixels)
        self.sprites = []
        FILES[name] = self

    def add(self, sprite, layers, pose=None, hat=True):
        drawn = render(layers)
        if self.shift != (0, 0):
            drawn = '<g transform="translate(%s %s)">%s</g>' % (f(self.shift[0]), f(self.shift[1]), drawn)
        self.sprites.append((sprite, drawn))
        if pose is not None and hat:
            hx, hy = pose.head[0] + self.shift[0], pose.head[1] + self.shift[1]
            HATS[sprite] = [round((hx - self.px) / 100.0, 2), round((self.py - hy) / 100.0, 2),
                            float(round(-pose.turn, 1))]
        else:
            HATLESS.append(sprite)

    def text(self):
        piv = "%.4g %.4g" % (self.px / self.w, 1.0 - self.py / self.h)
        body = "\n".join('  <g id="%s">%s</g>' % (n, s) for n, s in self.sprites)
        return ('<?xml version="1.0" encoding="UTF-8"?>\n<!-- %s\n     Written by source/'
                'build_figure_art.py. -->\n<svg xmlns="http://www.w3.org/2000/svg" width="%d" '
                'height="%d" viewBox="0 0 %d %d" data-ppu="100" data-pivot="%s">\n%s\n</svg>\n') % (
                    self.comment, self.w, self.h, self.w, self.h, piv, body)


# ---------------------------------------------------------------------------------------
# Effects

def speed_lines(x, ys, length, colour="#ffffff"):
    return [line([(x, y), (x - length * (0.6 + 0.4 * ((i * 37) % 5) / 4), y)], colour, 2.4,
                 outline=False, rim=False, opacity=0.85) for i, y in enumerate(ys)]


def bubbles(spots):
    out = []
    for x, y, r in spots:
        out.append(circ((x, y), r, "#d8f4ff", outline=False, rim=False, opacity=0.55))
        out.append(circ((x - r * 0.35, y - r * 0.35), r * 0.3, "#ffffff", outline=False, rim=False))
    return out


def stars(cx, cy, phase=0):
    out = []
    for i in range(3):
        a = math.radians(phase + i * 120)
        x, y = cx + 16 * math.cos(a), cy + 5 * math.sin(a)
        p = []
        for k in range(10):
            r = 5.0 if k % 2 == 0 else 2.2
            b = math.radians(-90 + k * 36)
            p.append((x + r * math.cos(b), y + r * math.sin(b)))
        out.append(poly(p, "#ffd83a"))
    return out


def bolt(points):
    return [line(points, "#fff27a", 4.5, outline=False, rim=False),
            line(points, "#ffffff", 1.6, outline=False, rim=False)]


# ---------------------------------------------------------------------------------------
# Swimming: canvas 170 x 120, pivot at the bottom centre (85, 120). The box is 0.756 x 0.56:
# x 47..123, y 64..120. The poses are drawn 5 px left and 18 px up of where they show.
# The ape lies along the water, head to the right.

def swim_pose(stroke, kick, bob=0.0):
    body = (74, 74 + bob)
    head = (108, 60 + bob)
    legs = {
        0: ([(56, 70), (42, 62), (28, 66)], [(56, 78), (42, 86), (28, 82)]),
        1: ([(56, 70), (42, 68), (26, 62)], [(56, 78), (42, 80), (26, 86)]),
    }[kick]
    arms = {
        0: ([(88, 64), (104, 52), (124, 50)], [(90, 70), (108, 76), (128, 74)]),  # reach
        1: ([(88, 64), (100, 46), (92, 38)], [(90, 70), (102, 86), (92, 94)]),    # sweep out
        2: ([(88, 64), (76, 54), (62, 56)], [(90, 70), (78, 84), (62, 84)]),      # pull back
        3: ([(88, 64), (100, 62), (106, 70)], [(90, 70), (100, 80), (110, 76)]),  # recover
    }[stroke]
    far_leg, near_leg = legs
    return Pose(body, 75, head, 12, far_leg, near_leg, arms[0], arms[1])


def build_swim():
    c = Canvas("ape_swim", 170, 120, 85, 120,
               "The swimming ape, facing right. Canvas 170 x 120 px at 100 px per unit; the pivot "
               "is the bottom centre. The collision box is 0.756 x 0.56 units: x 47..123, y 64..120.",
               (5, 18))
    for i, (stroke, kick) in enumerate(((0, 0), (1, 1), (2, 0), (3, 1))):
        p = swim_pose(stroke, kick)
        trail = bubbles([(24 - 3 * i, 60 + 2 * i, 3), (14, 70 - i, 2)])
        c.add("ape_swim_%d" % i, [trail] + ape_all(p), p)
    # Idle float: upright-ish, paddling softly.
    for i in range(2):
        b = 2 * i - 6
        p = Pose((78, 70 + b), 40, (102, 48 + b), 4,
                 [(70, 84 + b), (62, 92 + b), (50, 94 + b)], [(76, 88 + b), (72, 96), (60, 96)],
                 [(82, 58 + b), (98, 66 + b), (106, 62 - 2 * i)], [(86, 62 + b), (100, 76 + b), (110, 80 - 3 * i)])
        c.add("ape_swim_idle_%d" % i, [bubbles([(118, 30 - 6 * i, 2.5)])] + ape_all(p), p)
    # Dive: heading down, arms together over the head.
    p = Pose((70, 58), 125, (94, 76), 40, [(54, 48), (42, 36), (30, 28)],
             [(56, 54), (42, 46), (28, 40)], [(84, 66), (108, 82), (128, 94)],
             [(86, 70), (108, 86), (130, 98)], "squint")
    p.arm_behind = True
    c.add("ape_swim_dive", [bubbles([(40, 20, 3), (28, 28, 2.2), (52, 14, 2)])] + ape_all(p), p)
    # Eel: stiff as a board, limbs spread, shocked; the second frame flashes.
    base = Pose((76, 66), 80, (106, 56), 0, [(58, 70), (42, 78), (28, 90)], [(58, 74), (44, 60), (30, 50)],
                [(90, 60), (98, 40), (104, 26)], [(92, 68), (106, 84), (116, 96)], "shock")
    for i in range(2):
        shapes = ape_all(base)
        zig = [bolt([(18, 40), (30, 48), (24, 56), (38, 62)]), bolt([(120, 28), (132, 36), (126, 44), (140, 50)]),
               bolt([(96, 8), (102, 18), (94, 24), (102, 34)])]
        if i == 1:
            glow = [circ((80, 60), 40, "#fff27a", outline=False, rim=False, opacity=0.35)]
            c.add("ape_swim_eel_%d" % i, [glow] + shapes + zig, base)
        else:
            c.add("ape_swim_eel_%d" % i, shapes + zig[:1] + zig[2:], base)
    # Jellyfish stuck on the head: arms up to it, dazed.
    for i in range(2):
        p = Pose((76, 70), 62, (104, 56 - i), 10, [(58, 76), (44, 86 - 4 * i), (30, 88)],
                 [(60, 80), (48, 92), (34, 96 - 4 * i)], [(88, 62), (92, 42), (100, 36)],
                 [(90, 68), (112, 60), (118, 44 + 2 * i)], "dazed")
        hx, hy = p.head
        jelly = [path("M %s %s Q %s %s %s %s Z" % (f(hx - 19), f(hy - 4), f(hx), f(hy - 38 + 2 * i),
                                                  f(hx + 19), f(hy - 4)), fill="#f49ad8",
                      stroke="#8a2a72", width=1.8, opacity=0.9)]
        for k in range(5):
            x0 = hx - 14 + 7 * k
            jelly.append(path("M %s %s Q %s %s %s %s" % (f(x0), f(hy - 4), f(x0 + (4 if (k + i) % 2 else -4)),
                                                        f(hy + 6), f(x0), f(hy + 14)),
                              stroke="#c24aa8", width=2.0))
        jelly.append(circ((hx - 5, hy - 16), 2.5, "#ffffff", outline=False, rim=False, opacity=0.8))
        c.add("ape_swim_jelly_%d" % i, ape_all(p) + [jelly], p)
    # Squid ink over the face: rubbing his eyes.
    for i in range(2):
        p = Pose((76, 70), 58, (104, 54), 6 - 4 * i, [(58, 76), (44, 84), (30, 84 + 3 * i)],
                 [(60, 80), (46, 90), (32, 92 - 3 * i)], [(88, 62), (100, 46), (108, 46 + 2 * i)],
                 [(90, 68), (106, 62), (114, 52 - 2 * i)], "shock")
        hx, hy = p.head
        ink = [path("M %s %s Q %s %s %s %s Q %s %s %s %s Q %s %s %s %s Z" % (
            f(hx - 12), f(hy - 6), f(hx - 2), f(hy - 22), f(hx + 14), f(hy - 12), f(hx + 26), f(hy - 4),
            f(hx + 16), f(hy + 4), f(hx - 2), f(hy + 10), f(hx - 12), f(hy - 6)), fill="#15121c")]
        for k, dx in enumerate((-6, 6, 16)):
            ink.append(line([(hx + dx, hy), (hx + dx + 1, hy + 10 + 4 * ((k + i) % 2))], "#15121c", 3.2,
                            outline=False, rim=False))
        ink.append(circ((hx + 7, hy - 8), 2.4, "#ffffff", outline=False, rim=False))
        ink.append(circ((hx + 13, hy - 9), 2.0, "#ffffff", outline=False, rim=False))
        ink += [circ((130 + 6 * i, 30), 5, "#15121c", outline=False, rim=False, opacity=0.6),
                circ((140, 42 - 4 * i), 3.5, "#15121c", outline=False, rim=False, opacity=0.5)]
        c.add("ape_swim_squid_%d" % i, ape_all(p) + [ink], p)


# ---------------------------------------------------------------------------------------
# The boar: canvas 180 x 160, pivot at the bottom centre (90, 160). The box is
# 0.756 x 0.882 units: x 52..128, y 72..160.

BOAR = "#7a4a2a"
BOAR_DARK = "#4e2e18"


def boar_shapes(legs, bob=0.0, deg=0.0, dazed=False, low=False, dx=0.0):
    """The boar, body centre (88, 126); `legs` = four (hip dx, foot dx, foot dy) offsets."""
    cx, cy = 88 + dx, 126 + bob
    T = lambda p: rot((p[0] + dx, p[1] + bob), deg, (cx, cy))
    back, front = [], []
    hips = [(56, 136), (68, 138), (108, 138), (118, 136)]
    for i, (h, (fx, fy)) in enumerate(zip(hips, legs)):
        knee = (h[0] + fx * 0.5 + (3 if i >= 2 else -3), h[1] + (fy - h[1]) * 0.5 + 2)
        leg = [T(h), T(knee), T((h[0] + fx, fy))]
        (back if i in (0, 2) else front).append(line(leg, BOAR_DARK, 8))
        hoof = T((h[0] + fx, fy))
        (back if i in (0, 2) else front).append(circ(hoof, 3.4, "#2a1a0e", outline=False))
    body = [ell(T((88, 126)), 44, 20, BOAR, deg)]
    mane = [(52, 112), (60, 100), (68, 108), (76, 96), (84, 106), (92, 97), (100, 106), (108, 100), (112, 112)]
    body.append(poly([T(p) for p in mane], BOAR_DARK))
    body.append(path("M %s %s Q %s %s %s %s" % (*map(f, T((45, 120))), *map(f, T((36, 110))),
                                                *map(f, T((40, 104)))), stroke=BOAR_DARK, width=3))
    hy = 130 if low else 122
    body.append(ell(T((132, hy)), 17, 15, BOAR, deg))
    body.append(poly([T((124, hy - 12)), T((130, hy - 24)), T((137, hy - 11))], BOAR_DARK))
    body.append(ell(T((147, hy + 4)), 6, 8, "#c88a7a", deg))
    body.append(circ(T((148, hy + 2)), 1.1, INK, outline=False))
    body.append(circ(T((148, hy + 7)), 1.1, INK, outline=False))
    body.append(path("M %s %s Q %s %s %s %s" % (*map(f, T((138, hy + 12))), *map(f, T((150, hy + 14))),
                                                *map(f, T((152, hy - 2)))), stroke="#fff6e0", width=3.2))
    if dazed:
        for a, b in (((130, hy - 9), (136, hy - 3)), ((130, hy - 3), (136, hy - 9))):
            body.append(line([T(a), T(b)], INK, 1.6, outline=False))
    else:
        body.append(circ(T((134, hy - 6)), 2.6, "#ffffff", outline=False))
        body.append(circ(T((135, hy - 6)), 1.3, INK, outline=False))
    return plain(back), plain(body), plain(front)


def boar_rider(bob=0.0, lean=0.0, arms="hold", face="grin", legs_up=False):
    p = Pose((84, 88), 12, (98, 60), 4,
             [(78, 104), (92, 112), (86, 126)], [(80, 106), (96, 116), (92, 130)],
             [(88, 76), (104, 92), (116, 102)], [(90, 80), (106, 96), (120, 106)], face)
    if arms == "wave":
        p.arms[0] = [(86, 76), (74, 58), (76, 38)]
    elif arms == "up":
        p.arms = [[(86, 76), (76, 60), (70, 46)], [(90, 80), (114, 72), (124, 56)]]
    elif arms == "flail":
        p.arms = [[(86, 76), (70, 62), (66, 44)], [(90, 80), (110, 86), (126, 78)]]
    if legs_up:
        p.legs = [[(78, 104), (94, 104), (100, 116)], [(80, 106), (98, 106), (104, 118)]]
    return p.moved(0, bob, lean, (84, 106))


def build_boar():
    c = Canvas("ape_boar", 180, 160, 90, 160,
               "The ape riding the boar, facing right. Canvas 180 x 160 px at 100 px per unit; the "
               "pivot is the bottom centre, where the hooves touch the ground. The collision box is "
               "0.756 x 0.882 units: x 52..128, y 72..160.")
    gallop = [
        [(-14, 158), (-6, 160), (14, 156), (20, 158)],
        [(0, 152), (8, 156), (-4, 160), (6, 158)],
        [(12, 156), (16, 158), (-14, 156), (-8, 160)],
        [(2, 158), (-2, 152), (4, 154), (10, 150)],
    ]
    for i, legs in enumerate(gallop):
        bob = (0, -3, 0, -2)[i]
        back, body, front = boar_shapes(legs, bob)
        p = boar_rider(bob + (0, -1, 1, 0)[i])
        c.add("ape_boar_run_%d" % i, [back, ape_back(p), body, ape_body(p), front, ape_front(p)], p)
    # Jump: nose up, legs tucked; the ape waves.
    tuck = [(-22, 148), (-18, 150), (16, 146), (20, 148)]
    back, body, front = boar_shapes(tuck, -10, -14)
    p = boar_rider(-10, -14, "wave")
    c.add("ape_boar_jump", [back, ape_back(p), body, ape_body(p), front, ape_front(p)], p)
    # Fall: nose down a little, legs reaching for the ground.
    reach = [(-6, 162), (0, 162), (6, 162), (12, 160)]
    back, body, front = boar_shapes(reach, -6, 10)
    p = boar_rider(-6, 10, "up", "scared")
    c.add("ape_boar_fall", [back, ape_back(p), body, ape_body(p), front, ape_front(p)], p)
    # Fast fall: steeply down, speed lines above.
    back, body, front = boar_shapes(tuck, -12, 24)
    p = boar_rider(-12, 24, "hold", "squint", True)
    lines = [line([(x, 4), (x, 26 + (x % 3) * 4)], "#ffffff", 2.4, outline=False, rim=False, opacity=0.85)
             for x in (60, 76, 92)]
    c.add("ape_boar_fastfall", [lines, back, ape_back(p), body, ape_body(p), front, ape_front(p)], p)
    # Dash: head low, tusks first, the ape crouched flat; speed lines behind.
    stretch = [(-24, 156), (-18, 158), (22, 156), (28, 154)]
    back, body, front = boar_shapes(stretch, 2, 6, low=True)
    p = boar_rider(4, 22, "hold", "squint", True)
    c.add("ape_boar_dash", [speed_lines(36, (96, 112, 128, 144), 30), back, ape_back(p), body,
                            ape_body(p), front, ape_front(p)], p)
    # Hit: recoiling, both dazed, stars over the ape.
    back, body, front = boar_shapes([(-10, 158), (-4, 160), (-16, 158), (-10, 160)], -2, -8,
                                    dazed=True, dx=-6)
    p = boar_rider(-4, -16, "flail", "dazed").moved(-6, 0)
    c.add("ape_boar_hit", [back, ape_back(p), body, ape_body(p), front, ape_front(p),
                           stars(p.head[0], p.head[1] - 24)], p)


# ---------------------------------------------------------------------------------------
# The toucan: canvas 200 x 180, pivot at the bottom centre (100, 180). The box is
# 0.756 x 1.1 units: x 62..138, y 70..180 (the poses are drawn 10 px above where they show).
# The ape hangs from the toucan's feet.

def toucan_shapes(wing, dy=0.0, deg=0.0, dazed=False):
    cx, cy = 104, 40 + dy
    T = lambda p: rot((p[0], p[1] + dy), deg, (cx, cy))
    far_w = {"up": [(96, 34), (84, 4), (60, -2), (76, 20)],
             "mid": [(96, 34), (70, 26), (46, 26), (72, 38)],
             "down": [(96, 36), (80, 54), (62, 66), (80, 44)],
             "spread": [(96, 34), (66, 22), (36, 24), (68, 38)]}[wing]
    near_w = {"up": [(100, 34), (92, 0), (70, -6), (84, 24)],
              "mid": [(100, 36), (76, 34), (50, 40), (80, 44)],
              "down": [(100, 38), (88, 62), (70, 76), (88, 46)],
              "spread": [(100, 36), (72, 32), (40, 36), (76, 46)]}[wing]
    back = [poly([T(p) for p in far_w], "#2a2a32")]
    body = [poly([T((80, 36)), T((60, 30)), T((58, 44)), T((82, 46))], "#1c1c22"),  # tail
            ell(T((104, 40)), 26, 16, "#1c1c22", deg),
            ell(T((126, 30)), 13, 13, "#1c1c22", deg),
            ell(T((128, 36)), 8, 7, "#fff6d0", deg, outline=False),
            ell(T((104, 52)), 9, 3.5, "#e02a3a", deg, outline=False),
            path("M %s %s Q %s %s %s %s Q %s %s %s %s Z" % (*map(f, T((134, 22))), *map(f, T((156, 14))),
                                                            *map(f, T((172, 28))), *map(f, T((160, 36))),
                                                            *map(f, T((136, 36)))), fill="#ff8a1a",
                 stroke="#8a3a00", width=1.4, outline=True),
            path("M %s %s Q %s %s %s %s Q %s %s %s %s Z" % (*map(f, T((136, 31))), *map(f, T((158, 30))),
                                                            *map(f, T((171, 29))), *map(f, T((160, 36))),
                                                            *map(f, T((136, 36)))), fill="#ffcc2a"),
            poly([T((166, 24)), T((172, 28)), T((167, 31))], "#1c1c22", outline=False)]
    if dazed:
        for a, b in (((124, 22), (130, 28)), ((124, 28), (130, 22))):
            body.append(line([T(a), T(b)], "#ffffff", 1.8, outline=False))
    else:
        body.append(circ(T((128, 25)), 3.4, "#3ab0ff", outline=False))
        body.append(circ(T((128.6, 25)), 1.6, INK, outline=False))
    feet = [line([T((98, 54)), T((96, 62))], "#6a4a20", 2.4, outline=False),
            line([T((108, 54)), T((110, 62))], "#6a4a20", 2.4, outline=False)]
    front = [poly([T(p) for p in near_w], "#33333d")]
    return plain(back), plain(body + feet), plain(front)


def toucan_rider(sway=0.0, legs="hang", face="grin", dy=0.0):
    p = Pose((102, 122), -4, (102, 92), -6,
             [(96, 138), (92, 152), (90, 166)], [(104, 140), (106, 154), (108, 167)],
             [(94, 104), (88, 82), (96, 64)], [(108, 106), (116, 84), (108, 64)], face)
    p.arm_behind = True
    if legs == "swing":
        p.legs = [[(96, 138), (86, 150), (78, 160)], [(104, 140), (98, 152), (92, 164)]]
    elif legs == "forward":
        p.legs = [[(96, 138), (108, 148), (116, 160)], [(104, 140), (116, 148), (126, 158)]]
    elif legs == "kick":
        p.legs = [[(96, 138), (84, 146), (76, 160)], [(104, 140), (118, 150), (124, 164)]]
    return p.moved(0, dy, sway, (102, 64))


def build_toucan():
    c = Canvas("ape_toucan", 200, 180, 100, 180,
               "The ape carried by the toucan, facing right: he hangs from its feet. Canvas 200 x 170 "
               "px at 100 px per unit; the pivot is the bottom centre, under the ape's feet. The "
               "collision box is 0.756 x 1.1 units: x 62..138, y 70..180.", (0, 10))
    for i, (wing, dy, legs) in enumerate((("up", 2, "hang"), ("mid", 0, "swing"), ("down", -3, "hang"),
                                          ("mid", -1, "forward"))):
        back, body, front = toucan_shapes(wing, dy)
        p = toucan_rider((0, -3, 0, 3)[i], legs, dy=dy)
        c.add("ape_toucan_flap_%d" % i, [back, body, ape_back(p), ape_body(p), ape_front(p), front], p)
    back, body, front = toucan_shapes("spread", 0, 6)
    p = toucan_rider(6, "forward", "normal")
    c.add("ape_toucan_glide", [back, body, ape_back(p), ape_body(p), ape_front(p), front], p)
    back, body, front = toucan_shapes("down", 4, -18, dazed=True)
    p = toucan_rider(-10, "kick", "dazed", 4)
    feathers = [ell((60, 30), 7, 2.4, "#1c1c22", 30, rim=False), ell((150, 60), 7, 2.4, "#ff8a1a", -40, rim=False),
                ell((70, 70), 6, 2.2, "#e02a3a", 70, rim=False)]
    c.add("ape_toucan_hit", [back, body, ape_back(p), ape_body(p), ape_front(p), front, feathers,
                             stars(116, 8)], p)


# ---------------------------------------------------------------------------------------
# The turtle: canvas 200 x 150, pivot at the bottom centre (100, 150). The box is
# 0.945 x 1.1025 units: x 53..147, y 40..150.

TURTLE = "#9ac06a"
SHELL = "#4a8a3a"


def turtle_shapes(front_deg, back_deg, dy=0.0, deg=0.0, eyes="calm", stretch=0.0):
    cx, cy = 96, 122 + dy
    T = lambda p: rot((p[0], p[1] + dy), deg, (cx, cy))
    behind = [ell(T((132, 136)), 17, 6, "#86ad58", front_deg - 10),  # far front flipper
              ell(T((60, 136)), 12, 5, "#86ad58", back_deg + 10)]
    hx = 164 + stretch
    body = [ell(T((hx - 4, 122)), 10 + stretch * 0.4, 7, TURTLE, deg),  # neck
            ell(T((hx, 116)), 13, 11, TURTLE, deg)]
    if eyes == "calm":
        body += [circ(T((hx + 5, 112)), 2.6, INK, outline=False)]
        body.append(path("M %s %s Q %s %s %s %s" % (*map(f, T((hx + 4, 121))), *map(f, T((hx + 8, 123))),
                                                    *map(f, T((hx + 12, 119)))), stroke="#3a5a2a", width=1.2))
    else:
        body += [circ(T((hx + 4, 111)), 4.4, "#ffffff", outline=False), circ(T((hx + 5, 111)), 1.6, INK, outline=False)]
        body.append(ell(T((hx + 8, 121)), 3, 2.2, "#3a1a12", deg, outline=False))
    body.append(path("M %s %s Q %s %s %s %s Q %s %s %s %s Z" % (
        *map(f, T((38, 128))), *map(f, T((42, 90))), *map(f, T((96, 88))), *map(f, T((150, 90))),
        *map(f, T((154, 128)))), fill=SHELL, outline=True))
    body.append(poly([T((36, 126)), T((156, 126)), T((150, 136)), T((42, 136))], "#d8c88a"))
    for x, y in ((62, 110), (96, 100), (130, 110), (80, 120), (112, 120)):
        hexa = [T((x + 9 * math.cos(math.radians(a)), y + 8 * math.sin(math.radians(a)))) for a in range(0, 360, 60)]
        body.append(poly(hexa, "#2e5e24", outline=False))
    body.append(ell(T((32, 130)), 8, 3.5, TURTLE, deg))  # tail
    front = [ell(T((138, 138)), 20, 7, TURTLE, front_deg), ell(T((56, 140)), 14, 6, TURTLE, back_deg)]
    return plain(behind), plain(body), plain(front)


def turtle_rider(dy=0.0, lean=0.0, face="grin", arms="hold"):
    p = Pose((92, 80), 8, (104, 52), 4,
             [(86, 96), (104, 98), (112, 106)], [(88, 98), (108, 100), (118, 110)],
             [(96, 68), (112, 80), (126, 92)], [(98, 72), (116, 84), (132, 94)], face)
    if arms == "up":
        p.arms = [[(94, 66), (84, 48), (80, 34)], [(98, 68), (110, 50), (116, 36)]]
    return p.moved(0, dy, lean, (92, 100))


def build_turtle():
    c = Canvas("ape_turtle", 200, 150, 100, 150,
               "The ape riding the sea turtle, facing right. Canvas 200 x 150 px at 100 px per unit; "
               "the pivot is the bottom centre, under the turtle's belly. The collision box is "
               "0.945 x 1.1025 units: x 53..147, y 40..150.")
    for i, (fd, bd) in enumerate(((-30, 20), (0, 0), (30, -20), (0, 0))):
        dy = (0, -2, -3, -1)[i]
        behind, body, front = turtle_shapes(fd, bd, dy)
        p = turtle_rider(dy)
        c.add("ape_turtle_swim_%d" % i, [behind, ape_back(p), body, ape_body(p), front, ape_front(p)], p)
    # Frightened dash: head out, flippers swept back, the ape flat on the shell.
    for i in range(3):
        dy = (0, -2, -1)[i]
        fd = (-40, -20, -50)[i]
        behind, body, front = turtle_shapes(fd, 30, dy, -4, "scared", 8)
        p = turtle_rider(dy - 2, 24, "scared")
        trail = bubbles([(20 - 4 * i, 110, 3.5), (10, 124 - 2 * i, 2.5), (26, 132, 2)])
        c.add("ape_turtle_dash_%d" % i, [trail, behind, ape_back(p), body, ape_body(p), front,
                                         speed_lines(30, (96, 108, 140), 22, "#d8f4ff"), ape_front(p)], p)
    # Kick: one big stroke; the ape is bounced up with his arms in the air.
    for i in range(2):
        fd = (-60, 50)[i]
        behind, body, front = turtle_shapes(fd, -40 if i else 30, -3 * i, -8 + 8 * i, "scared", 4)
        p = turtle_rider(-8 - 4 * i, -6, "grin", "up")
        burst = bubbles([(150 - 20 * i, 146, 4), (136 - 20 * i, 140, 3), (160, 136 - 4 * i, 2.5)])
        c.add("ape_turtle_kick_%d" % i, [behind, ape_back(p), body, ape_body(p), front, ape_front(p), burst], p)


# ---------------------------------------------------------------------------------------
# The snake on the rope: canvas 180 x 130, pivot at the bottom centre (90, 130); the rope is
# 0.8 units above the pivot (y 50). The box is 0.756 x 0.882 units: x 52..128, y 42..130.
# The snake lies along the rope, coiled round it, and the ape hangs from it by his hands.

SNAKE = "#5fb03a"
SNAKE_DARK = "#1e4a12"


def snake_shapes(phase, lift=0.0, arch=0.0, flat=False, dy=0.0):
    y0 = 48 + dy
    n = 18
    xs = [24 + i * (132 - 24) / n for i in range(n + 1)]
    wave = [(x, y0 - lift - arch * math.sin(math.pi * (x - 24) / 108) + 3 * math.sin(x / 9.0 + phase)) for x in xs]
    w = 16 if flat else 10
    body = [line(wave, SNAKE_DARK, w + 4, outline=False), line(wave, SNAKE, w, outline=False),
            line(wave, "#e8e07a", 3, outline=False)]
    if flat:
        for k in range(2, n, 2):
            body.append(circ(wave[k], 3.2, "#2e6a1e", outline=False))
    # Coils round the rope (drawn as loops under the body).
    coils = []
    for x in (46, 98):
        k = min(range(len(wave)), key=lambda j: abs(wave[j][0] - x))
        wx, wy = wave[k]
        coils += [ell((wx, wy + 6), 6, 7, SNAKE, 0), ell((wx, wy + 6), 3, 4, "#e8e07a", 0, outline=False)]
    hx, hy = wave[-1][0] + 8, wave[-1][1] - 6 - lift * 0.2
    head = [ell((hx, hy), 12, 8, SNAKE, -10), circ((hx + 3, hy - 4), 2.8, "#ffee55", outline=False),
            poly([(hx + 2.4, hy - 6), (hx + 3.6, hy - 6), (hx + 3.6, hy - 2), (hx + 2.4, hy - 2)], INK, outline=False),
            line([(hx + 11, hy + 2), (hx + 16, hy + 3), (hx + 18, hy)], "#e02a3a", 1.4, outline=False),
            line([(hx + 16, hy + 3), (hx + 18, hy + 6)], "#e02a3a", 1.4, outline=False)]
    grip = min(range(len(wave)), key=lambda j: abs(wave[j][0] - 92))
    return plain(coils if not flat else []), plain(body + head), wave[grip]


def snake_rider(grip, legs="hang", face="grin", sway=0.0, one_hand=False):
    gx, gy = grip
    dx, dy = gx - 92, gy - 50
    p = Pose((92, 100), 4, (96, 76), -4,
             [(86, 116), (84, 124), (82, 128)], [(96, 118), (98, 124), (100, 128)],
             [(86, 90), (80, 70), (86, 56)], [(100, 90), (110, 70), (98, 56)], face)
    p.arm_behind = True
    if legs == "run0":
        p.legs = [[(86, 116), (78, 122), (70, 120)], [(96, 118), (108, 120), (112, 128)]]
    elif legs == "run1":
        p.legs = [[(86, 116), (94, 122), (98, 128)], [(96, 118), (88, 124), (80, 122)]]
    elif legs == "tuck":
        p.legs = [[(86, 116), (100, 110), (104, 120)], [(96, 118), (110, 112), (114, 122)]]
    elif legs == "forward":
        p.legs = [[(86, 116), (102, 116), (114, 110)], [(96, 118), (112, 118), (124, 112)]]
    if one_hand:
        p.arms[1] = [(100, 90), (116, 80), (126, 66)]
    return p.moved(dx, dy).moved(0, 0, sway, (92 + dx, 56 + dy))


def build_snake():
    c = Canvas("ape_snake", 180, 130, 90, 130,
               "The ape hanging from the snake that slides along the beach's rope, facing right. "
               "Canvas 180 x 130 px at 100 px per unit; the pivot is the bottom centre, under the "
               "ape's feet, and the rope runs 0.8 units above it (y 50). The collision box is "
               "0.756 x 0.882 units: x 52..128, y 42..130.")

    def add(name, phase, rider_kw, extra=(), **snake_kw):
        coils, body, grip = snake_shapes(phase, **snake_kw)
        p = snake_rider(grip, **rider_kw)
        c.add(name, [coils, ape_back(p), body, ape_body(p), ape_front(p)] + list(extra), p)

    for i in range(4):
        add("ape_snake_ride_%d" % i, i * math.pi / 2,
            dict(legs=("run0", "hang", "run1", "hang")[i], sway=(-4, 0, 4, 0)[i]))
    add("ape_snake_jump", 0.5, dict(legs="tuck", face="grin"), arch=10, lift=8)
    add("ape_snake_air", 1.0, dict(legs="hang", face="normal", sway=-6), lift=6)
    add("ape_snake_glide", 1.5, dict(legs="forward", face="grin", sway=-10), flat=True, lift=4)
    landings = [
        [dict(legs="forward", sway=8), dict(legs="tuck", sway=14)],        # feet swung forward
        [dict(legs="hang", sway=-14), dict(legs="run0", sway=-6)],         # swings back
        [dict(legs="hang", one_hand=True), dict(legs="run1", one_hand=True, sway=4)],  # waves
    ]
    for v, frames in enumerate(landings):
        for k, kw in enumerate(frames):
            add("ape_snake_land%d_%d" % (v, k), k * 1.3 + v, kw, dy=(3 if k == 0 else 1))


# ---------------------------------------------------------------------------------------
# The cheetah: canvas 260 x 150, pivot (150, 150) at the ape's feet. The box is
# 0.756 x 0.882 units: x 112..188, y 62..150. The start frames show the cheetah alone
# running in from behind the ape (who is still on foot then), the end frames the cheetah
# alone peeling away after he jumps off.

CHEETA = "#e8b040"
CHEETA_DARK = "#8a5a14"


def cheetah_shapes(legs, dx=0.0, dy=0.0, deg=0.0, tail=0.0):
    cx, cy = 140 + dx, 118 + dy
    T = lambda p: rot((p[0] + dx, p[1] + dy), deg, (cx, cy))
    back, front = [], []
    hips = [(96, 124), (104, 126), (170, 124), (178, 122)]
    for i, (h, (fx, fy)) in enumerate(zip(hips, legs)):
        knee = (h[0] + fx * 0.5 + (-4 if i < 2 else 4), h[1] + (fy - h[1]) * 0.5)
        leg = [T(h), T(knee), T((h[0] + fx, fy))]
        tgt = back if i in (0, 2) else front
        tgt.append(line(leg, CHEETA_DARK if i in (0, 2) else CHEETA, 7))
    body = [path("M %s %s Q %s %s %s %s" % (*map(f, T((88, 114))), *map(f, T((60, 96 - tail))),
                                            *map(f, T((50, 112 + tail)))), stroke=CHEETA, width=6, outline=True),
            ell(T((138, 116)), 50, 15, CHEETA, deg)]
    for x, y in ((104, 110), (120, 104), (136, 112), (150, 104), (166, 110), (112, 122), (146, 124)):
        body.append(circ(T((x, y)), 2.6, "#4a2a08", outline=False))
    body += [ell(T((194, 106)), 15, 12, CHEETA, deg), poly([T((186, 96)), T((190, 88)), T((196, 96))], CHEETA),
             ell(T((205, 110)), 7, 5, "#f6dca0", deg, outline=False), circ(T((210, 108)), 1.8, INK, outline=False),
             circ(T((198, 102)), 2.4, "#ffffff", outline=False), circ(T((199, 102)), 1.3, INK, outline=False),
             line([T((197, 105)), T((200, 116))], "#4a2a08", 1.4, outline=False)]
    return plain(back), plain(body), plain(front)


CHEETA_GALLOP = [
    [(-22, 150), (-14, 148), (20, 146), (26, 150)],
    [(-6, 146), (2, 150), (4, 150), (12, 146)],
    [(14, 148), (18, 150), (-16, 148), (-10, 150)],
    [(0, 150), (-4, 144), (10, 144), (6, 150)],
]


def cheetah_rider(bob=0.0):
    p = Pose((134, 80), 26, (156, 58), 20,
             [(128, 98), (146, 102), (150, 114)], [(130, 100), (150, 106), (156, 118)],
             [(142, 70), (162, 86), (180, 98)], [(144, 74), (166, 90), (186, 100)], "grin")
    return p.moved(0, bob)


def build_cheetah():
    c = Canvas("ape_cheetah", 260, 150, 150, 150,
               "The cheetah of the boost, facing right; in the run frames the ape rides it. Canvas "
               "260 x 150 px at 100 px per unit; the pivot (150, 150) is under the ape's feet. The "
               "collision box is 0.756 x 0.882 units: x 112..188, y 62..150.")
    for i, (dx, dy) in enumerate(((-52, 0), (-32, -6), (-12, -2))):
        back, body, front = cheetah_shapes(CHEETA_GALLOP[i % 4], dx, dy)
        c.add("ape_cheetah_start_%d" % i, [speed_lines(40 + dx, (100, 116, 132), 24), back, body, front], hat=False)
    for i, legs in enumerate(CHEETA_GALLOP):
        bob = (0, -4, 0, -3)[i]
        back, body, front = cheetah_shapes(legs, 0, bob, 0, (0, 6, 0, -6)[i])
        p = cheetah_rider(bob + (0, -1, 1, 0)[i])
        c.add("ape_cheetah_run_%d" % i, [speed_lines(40, (92, 108, 124, 140), 30), back, ape_back(p), body,
                                         ape_body(p), front, ape_front(p)], p)
    for i, (dx, dy, deg) in enumerate(((14, 2, -6), (40, -4, -10))):
        back, body, front = cheetah_shapes(CHEETA_GALLOP[(i + 2) % 4], dx - 40, dy, deg, 8)
        dust = [circ((120 - 20 * i, 146), 7 - 2 * i, "#d8c8a0", outline=False, rim=False, opacity=0.7),
                circ((104 - 20 * i, 142), 5, "#d8c8a0", outline=False, rim=False, opacity=0.5)]
        c.add("ape_cheetah_end_%d" % i, [dust, back, body, front], hat=False)


# ---------------------------------------------------------------------------------------
# The liana: the ape on foot hanging from the rope above his head, for the on-foot
# figure's state "Gorilla_Vine". Same canvas as ape.svg (140 x 150, pivot at the feet), so
# the code's rotation by the swing angle turns him about his feet; the hands meet the rope
# about 1.3 units from the feet. Frame 0 is the top of the back swing (rope at -65
# degrees), the middle frame the bottom of the swing, the last the top of the forward swing.

def build_vine():
    c = Canvas("ape_vine", 140, 150, 70, 150,
               "The ape hanging from a liana, facing right; the hands are on the rope above his head. "
               "Canvas 140 x 150 px at 100 px per unit, pivot at the feet (bottom centre), as ape.svg.")
    poses = [
        # back swing top: knees up, ready to swing forward
        dict(legs=([(66, 100), (82, 106), (86, 122)], [(70, 102), (88, 110), (92, 126)]), body=(70, 86, 8), lean=0),
        dict(legs=([(66, 100), (76, 116), (80, 132)], [(70, 102), (82, 118), (86, 134)]), body=(70, 86, 4), lean=0),
        # bottom: moving fast, legs trailing behind
        dict(legs=([(66, 100), (58, 122), (52, 142)], [(70, 102), (66, 124), (62, 146)]), body=(70, 86, -6), lean=0),
        dict(legs=([(66, 100), (66, 124), (62, 144)], [(70, 102), (74, 126), (76, 146)]), body=(70, 86, 0), lean=0),
        # forward swing top: legs reaching forward, ready to let go
        dict(legs=([(66, 100), (86, 108), (102, 102)], [(70, 102), (90, 112), (108, 106)]), body=(70, 86, 14), lean=0),
    ]
    for i, q in enumerate(poses):
        bx, by, br = q["body"]
        p = Pose((bx, by), br, (78, 60), -10 + 4 * i,
                 q["legs"][0], q["legs"][1], [(64, 72), (62, 46), (68, 22)], [(76, 74), (78, 48), (72, 20)],
                 ("normal", "grin", "grin", "grin", "scared")[i])
        p.arm_behind = True
        c.add("ape_vine_%d" % i, ape_all(p), p)


def dump_outfit(doc):
    """The outfit file with one frame a line."""
    parts = []
    for key, value in doc.items():
        if isinstance(value, dict):
            rows = ",\n".join("    %s: %s" % (json.dumps(k), json.dumps(v)) for k, v in value.items())
            parts.append("  %s: {\n%s\n  }" % (json.dumps(key), rows))
        elif isinstance(value, list):
            rows = ",\n".join("    " + json.dumps(v) for v in value)
            parts.append("  %s: [\n%s\n  ]" % (json.dumps(key), rows))
        else:
            parts.append("  %s: %s" % (json.dumps(key), json.dumps(value)))
    return "{\n" + ",\n".join(parts) + "\n}\n"


def main():
    build_swim()
    build_boar()
    build_toucan()
    build_turtle()
    build_snake()
    build_cheetah()
    build_vine()
    for name, canvas in FILES.items():
        with open(os.path.join(ART, name + ".svg"), "w") as out:
            out.write(canvas.text())
    with open(OUTFIT) as src:
        outfit = json.load(src)
    hats = {k: v for k, v in outfit["hat"].items() if not any(k.startswith(n + "_") for n in FILES)}
    hats.update(HATS)
    outfit["hat"] = hats
    outfit["hatless"] = sorted(HATLESS)
    with open(OUTFIT, "w") as out:
        out.write(dump_outfit(outfit))
    print("wrote %d files, %d sprites" % (len(FILES), sum(len(c.sprites) for c in FILES.values())))


if __name__ == "__main__":
    main()

"""Parachutes in the hands' frame: origin between the hands (at -22 0 and 22 0), canopy above."""
from uiart_lib import *

S = 2.4
W = "#ffffff"
RIM = -50  # y of the canopy's bottom edge
CANOPY = ("M -70 -50 C -66 -92 66 -92 70 -50 C 60 -57 48 -57 42 -50 C 34 -57 22 -57 14 -50 "
          "C 7 -56 -7 -56 -14 -50 C -22 -57 -34 -57 -42 -50 C -48 -57 -60 -57 -70 -50 Z")


def strings(points=(-70, -42, -14, 14, 42, 70)):
    s = ""
    for x in points:
        hx = -22 if x < 0 else 22
        s += line([(x, RIM), (hx, 0)], stroke=OL, sw=1.4)
    return s


def canopy(fill, deco="", gores=False, gore_col=None):
    s = strings() + path(CANOPY, fill=fill, stroke=OL, sw=S)
    s += deco
    if gores:
        c = gore_col or OL
        for x in (-42, -14, 14, 42):
            s += path("M %s -50 Q %s -78 0 -84" % (f(x), f(x * 0.6)), stroke=c, sw=1.3, op=0.55)
    s += path("M -58 -64 C -50 -78 -30 -84 -12 -84", stroke=W, sw=3, op=0.45)
    return s


def leaf():
    s = path("M -66 -14 C -40 -48 40 -48 66 -14 C 40 4 -40 4 -66 -14 Z", fill="#3f9b3a", stroke=OL, sw=S)
    s += line([(-70, -14), (62, -14)], stroke="#2a6e27", sw=2.2)
    for x in (-40, -16, 8, 32):
        s += line([(x, -14), (x + 12, -30)], stroke="#2a6e27", sw=1.4) + line([(x, -14), (x + 12, 0)], stroke="#2a6e27", sw=1.4)
    return s


def cheetah():
    d = ""
    for (x, y) in ((-50, -62), (-30, -74), (-8, -66), (14, -78), (30, -64), (50, -68), (-20, -58), (4, -56), (40, -56)):
        d += ellipse(x, y, 4.5, 3.5, fill="#5a3010")
    return canopy("#f4b830", d)


def dragon():
    d = ""
    for (x, y) in ((-40, -66), (0, -72), (40, -66)):
        d += circle(x, y, 8, fill="#ffa01e", stroke=OL, sw=1.6) + poly(star_pts(x, y, 4, 1.8), fill="#e8282a")
    return canopy("#ff6a1e", d)


def mod():
    d = circle(0, -68, 14, fill=W, stroke=OL, sw=1.6) + circle(0, -68, 9, fill="#2a4aa8") + circle(0, -68, 4.5, fill="#e8282a")
    return canopy("#6a7a4a", d)


def treasure_map():
    d = path("M -48 -58 C -36 -74 -18 -62 -6 -72 C 6 -80 18 -66 26 -70", stroke="#a0522d", sw=2)
    d += line([(32, -76), (44, -64)], stroke="#e8282a", sw=3) + line([(44, -76), (32, -64)], stroke="#e8282a", sw=3)
    return canopy("#f4dca0", d, gore_col="#a07a40")


def pirate_flag():
    d = circle(0, -70, 9, fill=W, stroke=OL, sw=1.4) + circle(-3, -71, 2, fill=OL) + circle(3, -71, 2, fill=OL)
    d += line([(-14, -56), (14, -66)], stroke=W, sw=3) + line([(14, -56), (-14, -66)], stroke=W, sw=3)
    return canopy("#24242c", d, gore_col="#6a6a78")


def banana_peel():
    s = strings((-40, -10, 10, 40))
    for (a, c) in ((-40, "#ffd83a"), (-14, "#ffe25a"), (14, "#ffe25a"), (40, "#ffd83a")):
        s += move(path("M 0 0 C -10 -16 -8 -40 0 -52 C 8 -40 10 -16 0 0 Z", fill=c, stroke=OL, sw=S), a * 0.3, -34, 1, a)
    s += ellipse(0, -36, 14, 10, fill="#fff4c0", stroke=OL, sw=S)
    s += rrect(-4, -52, 8, 8, 2, fill="#7a5224", stroke=OL, sw=1.6)
    return s


def camo():
    d = ""
    for (x, y, rx, ry, c) in ((-46, -60, 12, 6, "#3a5a24"), (-16, -74, 14, 6, "#6a5a34"), (14, -62, 12, 7, "#3a5a24"), (44, -66, 12, 6, "#6a5a34"), (-30, -56, 8, 4, "#24361a"), (30, -76, 9, 4, "#24361a")):
        d += ellipse(x, y, rx, ry, fill=c)
    return canopy("#7a9a4a", d, gore_col="#24361a")


def super_mako():
    d = path("M -14 -80 L 14 -80 L 18 -72 L 0 -54 L -18 -72 Z", fill="#ffd02a", stroke=OL, sw=1.8)
    d += path("M 6 -76 L -6 -76 L -8 -70 L 6 -68 L 4 -62 L -8 -62", stroke="#e8282a", sw=2.5)
    return canopy("#2a6ad8", d)


def bra():
    s = line([(-30, -20), (-22, 0)], sw=2) + line([(30, -20), (22, 0)], sw=2)
    s += path("M -4 -22 C -10 -52 -54 -52 -58 -22 C -40 -14 -20 -14 -4 -22 Z", fill="#ff8ac0", stroke=OL, sw=S)
    s += path("M 4 -22 C 10 -52 54 -52 58 -22 C 40 -14 20 -14 4 -22 Z", fill="#ff8ac0", stroke=OL, sw=S)
    s += line([(-4, -22), (4, -22)], sw=3) + line([(-58, -22), (-70, -30)], sw=2) + line([(58, -22), (70, -30)], sw=2)
    s += circle(-30, -36, 3, fill="#ffd0e4") + circle(30, -36, 3, fill="#ffd0e4")
    return s


def feather():
    s = path("M -70 -40 C -30 -80 40 -80 70 -30 C 30 -20 -30 -10 -70 -40 Z", fill="#f4f0e8", stroke=OL, sw=S)
    s += path("M -74 -36 C -30 -50 30 -52 66 -32", stroke="#a08a6a", sw=2.2)
    for x in (-44, -20, 4, 28):
        s += line([(x, -46), (x + 10, -62)], stroke="#d8d0c0", sw=1.6) + line([(x, -46), (x + 8, -28)], stroke="#d8d0c0", sw=1.6)
    s += line([(-22, -46), (-22, 0)], sw=1.4) + line([(22, -50), (22, 0)], sw=1.4)
    return s


def octopus():
    s = ""
    for (x0, hx) in ((-40, -22), (-20, -22), (20, 22), (40, 22)):
        s += path("M %s -40 C %s -20 %s -14 %s 0" % (f(x0), f(x0 * 1.2), f(hx * 1.4), f(hx)), stroke=OL, sw=7) + path("M %s -40 C %s -20 %s -14 %s 0" % (f(x0), f(x0 * 1.2), f(hx * 1.4), f(hx)), stroke="#c070e0", sw=3.6)
    s += path("M -56 -40 C -56 -90 56 -90 56 -40 C 40 -32 -40 -32 -56 -40 Z", fill="#c070e0", stroke=OL, sw=S)
    s += circle(-16, -58, 7, fill=W, stroke=OL, sw=1.6) + circle(-15, -57, 3, fill=OL) + circle(16, -58, 7, fill=W, stroke=OL, sw=1.6) + circle(15, -57, 3, fill=OL)
    s += circle(-30, -72, 3.5, fill="#e0a8f0") + circle(28, -76, 3, fill="#e0a8f0")
    return s


def gum():
    s = line([(-36, -30), (-22, 0)], sw=1.4) + line([(36, -30), (22, 0)], sw=1.4)
    s += circle(0, -50, 42, fill="#ff8ac8", stroke=OL, sw=S, op=0.95)
    s += ellipse(-18, -70, 10, 6, fill=W, op=0.7, rot=-30) + circle(20, -30, 4, fill=W, op=0.5)
    return s


def us_flag():
    d = ""
    for (y, hw) in ((-77, 40), (-68, 56), (-59, 64)):
        d += path("M %s %s C %s %s %s %s %s %s" % (f(-hw), f(y + 3), f(-hw / 3), f(y - 2), f(hw / 3), f(y - 2), f(hw), f(y + 3)), stroke="#e8282a", sw=5)
    d += path("M -36 -78 C -28 -82 -14 -84 0 -84 L 0 -64 L -44 -64 Z", fill="#2a4aa8")
    for (x, y) in ((-30, -74), (-19, -77), (-8, -78), (-34, -67), (-22, -69), (-10, -70)):
        d += circle(x, y, 1.8, fill=W)
    return canopy(W, d, gores=False)


def ladybug():
    d = line([(0, -88), (0, -50)], sw=2.5)
    for (x, y, r) in ((-40, -62, 6), (-20, -76, 6), (20, -76, 6), (40, -62, 6), (-14, -58, 5), (14, -58, 5)):
        d += circle(x, y, r, fill="#1c1c24")
    return canopy("#e8282a", d, gores=False)


def flower():
    s = strings((-40, 40))
    for i in range(7):
        a = math.radians(180 + i * 30)
        s += ellipse(44 * math.cos(a), -36 + 30 * math.sin(a), 22, 14, fill="#ff5a9a", stroke=OL, sw=S, rot=i * 30)
    s += ellipse(0, -40, 28, 16, fill="#ffd02a", stroke=OL, sw=S)
    s += path("M -8 -26 L -22 0 M 8 -26 L 22 0", stroke="#4fb03a", sw=3)
    return s


def angel_wings():
    s = ""
    for sx in (-1, 1):
        def p(x, y):
            return "%s %s" % (f(x * sx), f(y))
        d = ("M " + p(20, -2) + " C " + p(30, -40) + " " + p(50, -76) + " " + p(76, -86) +
             " C " + p(80, -60) + " " + p(74, -40) + " " + p(64, -30) +
             " C " + p(70, -26) + " " + p(68, -16) + " " + p(58, -14) +
             " C " + p(62, -8) + " " + p(56, -2) + " " + p(46, -4) +
             " C " + p(36, -2) + " " + p(26, 0) + " " + p(20, -2) + " Z")
        s += path(d, fill=W, stroke=OL, sw=S)
        for (x0, y0, x1, y1) in ((30, -12, 60, -22), (34, -26, 66, -40), (40, -42, 70, -68)):
            s += line([(x0 * sx, y0), (x1 * sx, y1)], stroke="#c8d4e8", sw=2.2)
    s += ellipse(0, -62, 16, 5, stroke=OL, sw=5) + ellipse(0, -62, 16, 5, stroke="#ffe04a", sw=2.5)
    return s


CHUTES = {
    "leaf": leaf, "cheetahs_fur": cheetah, "dragon_mako_z": dragon, "ministry_of_defense": mod,
    "trasure_map": treasure_map, "pirate_flag": pirate_flag, "banana_peel": banana_peel,
    "camouflage": camo, "super_mako": super_mako, "wheres_my_bra": bra, "feather": feather,
    "octopus": octopus, "chewing_gum_bubble": gum, "american_flag": us_flag, "ladybug": ladybug,
    "flower": flower, "angel_wings": angel_wings,
}

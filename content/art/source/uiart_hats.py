"""Hats in the head's frame: origin at the head's centre (radius 17), the ape faces +x."""
from uiart_lib import *

S = 2.2  # outline width
W = "#ffffff"


def brim(cx, cy, rx, ry, c):
    return ellipse(cx, cy, rx, ry, fill=c, stroke=OL, sw=S)


def dome(x0, x1, ytop, ybase, c):
    return path("M %s %s C %s %s %s %s %s %s Z" % (f(x0), f(ybase), f(x0), f(ytop), f(x1), f(ytop), f(x1), f(ybase)), fill=c, stroke=OL, sw=S)


def piranha():
    s = poly([(-22, -14), (-34, -26), (-34, -4)], fill="#ee4a2e", stroke=OL, sw=S)
    s += path("M -24 -12 C -22 -34 10 -40 26 -22 C 30 -16 28 -10 24 -8 L -20 -8 Z", fill="#6a7a8a", stroke=OL, sw=S)
    s += poly([(24, -10), (20, -4), (16, -10), (12, -4), (8, -10), (4, -4), (0, -10)], fill=W, stroke=OL, sw=1.2)
    s += circle(12, -22, 4, fill="#ffd02a", stroke=OL, sw=1.4) + circle(13, -22, 1.8, fill=OL)
    return s


def banana_hat():
    s = path("M -22 -12 C -18 -30 14 -34 24 -14 C 20 -18 10 -22 0 -22 C -10 -22 -18 -18 -22 -12 Z", fill="#ffd83a", stroke=OL, sw=S)
    s += rrect(-28, -17, 8, 7, 2, fill="#7a5224", stroke=OL, sw=1.6)
    return s


def irresistable():
    s = rrect(-18, -22, 36, 8, 3, fill="#ff5a9a", stroke=OL, sw=S)
    d = "M 0 -22 C -8 -28 -14 -34 -14 -40 C -14 -46 -6 -48 0 -42 C 6 -48 14 -46 14 -40 C 14 -34 8 -28 0 -22 Z"
    s += path(d, fill="#ee2e4a", stroke=OL, sw=S) + ellipse(-6, -40, 3, 2, fill=W, op=0.7, rot=-30)
    return s


def halo_hat():
    return ellipse(0, -30, 20, 6, stroke=OL, sw=6) + ellipse(0, -30, 20, 6, stroke="#ffe04a", sw=3)


def goggles():
    s = path("M -17 -6 C -10 -12 10 -12 17 -6", stroke=OL, sw=5) + path("M -17 -6 C -10 -12 10 -12 17 -6", stroke="#ee4a2e", sw=2.5)
    s += rrect(-2, -15, 13, 12, 5, fill="#8fe0ff", stroke=OL, sw=S) + rrect(10, -14, 11, 11, 4, fill="#8fe0ff", stroke=OL, sw=S)
    s += line([(1, -12), (5, -13)], stroke=W, sw=1.5)
    s += line([(16, 8), (24, 2), (24, -10)], stroke=OL, sw=4.5) + line([(16, 8), (24, 2), (24, -10)], stroke="#ffd02a", sw=2.2)
    return s


def croco():
    s = path("M -20 -10 C -22 -30 0 -34 30 -24 L 32 -18 L -4 -16 Z", fill="#5aa03a", stroke=OL, sw=S)
    s += path("M -20 -10 L 30 -12 C 32 -8 30 -6 26 -6 L -16 -4 Z", fill="#4a8a30", stroke=OL, sw=S)
    s += poly([(0, -16), (3, -12), (6, -16), (9, -12), (12, -16), (15, -12), (18, -16), (21, -12), (24, -17)], fill=W, stroke=OL, sw=1)
    s += circle(-8, -28, 5, fill="#5aa03a", stroke=OL, sw=1.6) + circle(-7, -29, 2.2, fill="#ffd02a") + circle(-6.5, -29, 1, fill=OL)
    return s


def gengis():
    s = path("M -14 -20 C -12 -40 12 -40 14 -20 Z", fill="#c8282a", stroke=OL, sw=S)
    s += rrect(-20, -22, 40, 12, 6, fill="#8a5a2a", stroke=OL, sw=S)
    for x in (-14, -6, 2, 10):
        s += line([(x, -18), (x + 3, -14)], stroke="#5a3a1a", sw=1.6)
    s += line([(0, -38), (0, -46)], sw=2.5) + circle(0, -47, 3, fill="#ffd02a", stroke=OL, sw=1.4)
    return s


def miner():
    s = dome(-20, 20, -44, -12, "#ffd02a")
    s += rrect(-24, -14, 48, 6, 3, fill="#e0a80c", stroke=OL, sw=S)
    s += rrect(4, -30, 12, 10, 3, fill="#d8dce4", stroke=OL, sw=1.8) + circle(10, -25, 3, fill="#fff6b0")
    s += poly([(16, -28), (40, -36), (40, -14), (16, -22)], fill="#fff6b0", op=0.5)
    return s


def flower_power():
    s = ""
    for i in range(6):
        a = math.radians(i * 60)
        s += ellipse(-2 + 8 * math.cos(a), -24 + 8 * math.sin(a), 6, 5, fill="#ff5a9a", stroke=OL, sw=1.6, rot=i * 60)
    s += circle(-2, -24, 5, fill="#ffd02a", stroke=OL, sw=1.6)
    s = path("M -8 -14 C -14 -18 -20 -16 -22 -12 C -16 -10 -12 -10 -8 -14 Z", fill="#4fb03a", stroke=OL, sw=1.4) + s
    return s


def punk():
    pts = [(-18, -10)]
    for i, (x, h) in enumerate(((-14, 30), (-6, 36), (2, 38), (10, 34), (17, 26))):
        pts += [(x - 3, -14 - 2 * (i < 4)), (x + 1, -14 - h)]
    pts += [(20, -12)]
    return poly(pts, fill="#ff3aa0", stroke=OL, sw=S) + line([(-10, -18), (-4, -36)], stroke="#ff9ad0", sw=1.5)


def afro():
    s = ""
    for (x, y, r) in ((-21, -6, 10), (-23, -18, 11), (-14, -30, 12), (0, -34, 13), (13, -31, 11), (19, -23, 7), (-6, -24, 14), (6, -26, 12)):
        s += circle(x, y, r + 1.2, fill=OL)
    for (x, y, r) in ((-21, -6, 10), (-23, -18, 11), (-14, -30, 12), (0, -34, 13), (13, -31, 11), (19, -23, 7), (-6, -24, 14), (6, -26, 12)):
        s += circle(x, y, r, fill="#2a1a12")
    s += circle(-6, -34, 3, fill="#4a3a30") + circle(8, -26, 2.5, fill="#4a3a30")
    return s


def sombrero():
    s = brim(0, -14, 40, 7, "#f4c24a")
    s += path("M -14 -14 C -14 -40 14 -40 14 -14 Z", fill="#f4c24a", stroke=OL, sw=S)
    s += path("M -14 -18 L 14 -18 L 14 -14 L -14 -14 Z", fill="#ee3a2e")
    for x in (-30, -16, 16, 30):
        s += circle(x, -12, 2, fill="#5cc83a")
    return s


def sherlock():
    s = path("M -20 -12 C -20 -38 20 -38 20 -12 Z", fill="#b08a5a", stroke=OL, sw=S)
    s += path("M 16 -14 L 30 -10 L 18 -8 Z", fill="#b08a5a", stroke=OL, sw=1.8) + path("M -16 -14 L -28 -10 L -16 -8 Z", fill="#b08a5a", stroke=OL, sw=1.8)
    for x in (-10, 0, 10):
        s += line([(x, -32), (x, -13)], stroke="#7a5a3a", sw=1.5)
    s += line([(-18, -22), (18, -22)], stroke="#7a5a3a", sw=1.5)
    s += rrect(-4, -40, 8, 4, 2, fill="#7a5a3a", stroke=OL, sw=1.2)
    return s


def party():
    s = poly([(-14, -12), (14, -12), (2, -48)], fill="#38a4f4", stroke=OL, sw=S)
    s += poly([(-9, -26), (9, -26), (7, -20), (-11, -20)], fill="#ffd02a") + poly([(-4, -38), (6, -38), (5, -33), (-5, -33)], fill="#ff5a9a")
    s += circle(2, -49, 4.5, fill="#ee3a2e", stroke=OL, sw=1.6)
    return s


def take_off():
    s = dome(-17, 17, -36, -10, "#38a4f4")
    s += path("M -17 -10 C -17 -20 17 -20 17 -10 Z", fill="#ffd02a", stroke=OL, sw=1.6)
    s += line([(0, -30), (0, -38)], sw=2.5)
    s += ellipse(-10, -39, 11, 3, fill="#ee3a2e", stroke=OL, sw=1.6) + ellipse(10, -39, 11, 3, fill="#5cc83a", stroke=OL, sw=1.6)
    s += circle(0, -39, 2.5, fill="#ffd02a", stroke=OL, sw=1.2)
    return s


def colada():
    s = path("M -18 -12 C -18 -32 18 -32 18 -12 Z", fill="#7a4a22", stroke=OL, sw=S)
    s += ellipse(0, -26, 14, 3.5, fill="#fff4d0", stroke=OL, sw=1.4)
    s += line([(4, -26), (14, -46)], stroke="#ee3a2e", sw=2.6)
    s += path("M -16 -36 C -12 -48 2 -48 6 -40 Z", fill="#ff5a9a", stroke=OL, sw=1.6) + line([(-6, -42), (-2, -27)], sw=1.5)
    return s


def tyrolean():
    s = brim(0, -14, 24, 5, "#3a7a3a")
    s += path("M -14 -14 L -12 -30 C -6 -36 6 -36 12 -30 L 14 -14 Z", fill="#3a7a3a", stroke=OL, sw=S)
    s += rrect(-13.5, -20, 27, 4, 1, fill="#ee3a2e")
    s += path("M -8 -20 C -16 -32 -22 -44 -18 -48 C -12 -40 -8 -30 -6 -20 Z", fill="#f4ecd8", stroke=OL, sw=1.5)
    return s


def cowboy():
    s = path("M -32 -16 C -30 -8 -20 -10 0 -10 C 20 -10 30 -8 32 -16 C 24 -12 -24 -12 -32 -16 Z", fill="#9a5a26", stroke=OL, sw=S)
    s += path("M -15 -12 C -16 -28 -12 -34 -6 -32 C -2 -30 2 -30 6 -32 C 12 -34 16 -28 15 -12 Z", fill="#b8763a", stroke=OL, sw=S)
    s += rrect(-15, -17, 30, 4, 1, fill="#3a2410")
    return s


def viking():
    s = path("M -20 -14 C -22 -2 -30 -26 -34 -36 C -24 -32 -18 -24 -16 -18 Z", fill="#f4ecd8", stroke=OL, sw=1.8)
    s += path("M 20 -14 C 22 -2 30 -26 34 -36 C 24 -32 18 -24 16 -18 Z", fill="#f4ecd8", stroke=OL, sw=1.8)
    s += dome(-19, 19, -42, -10, "#a8acb8")
    s += rrect(-20, -14, 40, 6, 2, fill="#c8a040", stroke=OL, sw=1.8)
    s += line([(0, -36), (0, -14)], stroke="#c8a040", sw=3)
    for x in (-12, 12):
        s += circle(x, -11, 1.4, fill=OL)
    return s


def pirate():
    s = path("M -28 -12 C -22 -28 -12 -40 0 -38 C 12 -40 22 -28 28 -12 C 18 -18 -18 -18 -28 -12 Z", fill="#24242c", stroke=OL, sw=S)
    s += path("M -28 -12 C -18 -18 18 -18 28 -12", stroke="#ffd02a", sw=1.8)
    s += circle(0, -28, 5, fill=W, stroke=OL, sw=1.2) + circle(-2, -28, 1.2, fill=OL) + circle(2, -28, 1.2, fill=OL)
    s += line([(-6, -20), (6, -24)], stroke=W, sw=1.8) + line([(6, -20), (-6, -24)], stroke=W, sw=1.8)
    return s


def son_gomako():
    pts = [(-20, -4), (-30, -8), (-22, -14), (-34, -24), (-18, -26), (-22, -42), (-8, -32), (0, -50), (6, -32), (20, -44), (16, -28), (30, -28), (18, -18), (22, -14), (14, -13)]
    return poly(pts, fill="#1c1c24", stroke=OL, sw=S) + line([(-8, -28), (-2, -40)], stroke="#4a4a5a", sw=1.5)


def king():
    pts = [(-16, -14), (-18, -38), (-9, -28), (0, -42), (9, -28), (18, -38), (16, -14)]
    s = poly(pts, fill="#ffc21e", stroke=OL, sw=S)
    s += rrect(-17, -18, 34, 6, 2, fill="#e09a0c", stroke=OL, sw=1.6)
    s += circle(0, -15, 2.4, fill="#ee2e4a") + circle(-10, -15, 2, fill="#38a4f4") + circle(10, -15, 2, fill="#5cc83a")
    for (x, y) in ((-18, -38), (0, -42), (18, -38)):
        s += circle(x, y, 2.4, fill="#fff6b0", stroke=OL, sw=1)
    return s


def top_hat():
    s = brim(0, -13, 24, 5, "#2a2a34")
    s += path("M -13 -13 L -12 -46 C -12 -50 12 -50 12 -46 L 13 -13 Z", fill="#2a2a34", stroke=OL, sw=S)
    s += path("M -12.6 -22 L 12.6 -22 L 12.9 -15 L -12.9 -15 Z", fill="#ee3a2e")
    s += line([(-7, -44), (-7, -26)], stroke="#5a5a6a", sw=2.5)
    return s


def franken():
    s = path("M -18 -10 L -17 -24 L 17 -24 L 18 -10 C 10 -14 -10 -14 -18 -10 Z", fill="#5ab84a", stroke=OL, sw=S)
    s += rrect(-19, -30, 38, 8, 2, fill="#1c1c24", stroke=OL, sw=1.6)
    for x in (-8, 0, 8):
        s += line([(x, -22), (x, -16)], sw=1.4)
    s += line([(-12, -19), (12, -19)], sw=1.4)
    s += rrect(-24, -12, 7, 5, 1, fill="#a8acb8", stroke=OL, sw=1.4) + rrect(17, -12, 7, 5, 1, fill="#a8acb8", stroke=OL, sw=1.4)
    return s


def yabba():
    s = path("M -18 -10 C -20 -26 -6 -32 4 -28 C 14 -30 22 -22 18 -10 C 10 -16 -10 -16 -18 -10 Z", fill="#1c1c24", stroke=OL, sw=S)
    s += line([(-14, -26), (12, -38)], stroke=OL, sw=6.5) + line([(-14, -26), (12, -38)], stroke="#f4ecd8", sw=3.5)
    for (x, y) in ((-16, -23), (-13, -29), (11, -41), (15, -35)):
        s += circle(x, y, 3.2, fill="#f4ecd8", stroke=OL, sw=1.2)
    return s


def santa():
    s = path("M -16 -14 C -14 -34 4 -42 18 -36 C 26 -32 30 -24 28 -16 C 22 -26 14 -28 12 -20 Z", fill="#e8282a", stroke=OL, sw=S)
    s += path("M -16 -14 C -14 -34 4 -42 18 -36", fill="none")
    s += rrect(-20, -18, 36, 9, 4.5, fill=W, stroke=OL, sw=1.8)
    s += circle(28, -14, 5, fill=W, stroke=OL, sw=1.6)
    return s


def ooga():
    s = ""
    for (a, c) in ((-30, "#ee3a2e"), (-10, "#ffd02a"), (10, "#38a4f4"), (30, "#5cc83a")):
        s += move(path("M 0 0 C -5 -8 -4 -20 0 -26 C 4 -20 5 -8 0 0 Z", fill=c, stroke=OL, sw=1.5), a * 0.4, -16, 1, a)
    s += rrect(-18, -18, 36, 7, 3, fill="#c27c3a", stroke=OL, sw=1.8)
    for x in (-10, 0, 10):
        s += poly([(x - 3, -14.5), (x, -17.5), (x + 3, -14.5), (x, -11.5)], fill="#ffd02a")
    return s


def indiana():
    s = path("M -28 -14 C -22 -8 22 -8 28 -14 C 24 -18 -24 -18 -28 -14 Z", fill="#8a5a2a", stroke=OL, sw=S)
    s += path("M -14 -14 C -14 -30 -10 -34 0 -30 C 10 -34 14 -30 14 -14 Z", fill="#9a6a3a", stroke=OL, sw=S)
    s += rrect(-14, -19, 28, 4, 1, fill="#3a2410")
    return s


def pot():
    s = path("M -18 -10 L -16 -34 L 16 -34 L 18 -10 Z", fill="#8a8a98", stroke=OL, sw=S)
    s += rrect(-21, -14, 42, 5, 2, fill="#a8acb8", stroke=OL, sw=1.6)
    s += rrect(-6, -40, 12, 6, 3, fill="#3a3a44", stroke=OL, sw=1.6)
    s += path("M 16 -28 C 26 -30 26 -20 17 -20", stroke=OL, sw=2.5)
    s += line([(-10, -30), (-10, -18)], stroke="#c8ccd4", sw=2)
    return s


def ghost():
    s = path("M -14 -12 C -16 -38 16 -44 18 -16 L 18 -8 L 13 -12 L 8 -8 L 3 -12 L -2 -8 L -7 -12 L -12 -8 Z", fill="#e8f0ff", stroke=OL, sw=S)
    s += ellipse(0, -26, 2.5, 3.5, fill=OL) + ellipse(9, -26, 2.5, 3.5, fill=OL) + ellipse(5, -18, 3, 2.5, fill="#5a6a8a")
    return s


def sidekick():
    s = path("M -16 -14 C -20 -22 -12 -34 0 -32 C 10 -32 16 -22 12 -14 Z", fill="#5cc83a", stroke=OL, sw=S)
    s += path("M -14 -18 L -28 -10 L -16 -14 Z", fill="#38a4f4", stroke=OL, sw=1.5)
    s += circle(6, -38, 8, fill="#5cc83a", stroke=OL, sw=S)
    s += path("M 12 -40 C 20 -40 22 -34 16 -32 L 12 -34 Z", fill="#ffd02a", stroke=OL, sw=1.5)
    s += circle(8, -40, 2.4, fill=W) + circle(8.8, -40, 1.2, fill=OL)
    s += path("M 4 -46 C 2 -52 8 -52 8 -46", fill="#ee3a2e", stroke=OL, sw=1.2)
    return s


def fighter():
    s = path("M -17 -8 C -10 -14 10 -14 17 -8 L 17 -2 C 10 -8 -10 -8 -17 -2 Z", fill="#e8282a", stroke=OL, sw=S)
    s += path("M -16 -6 C -24 -8 -30 -2 -34 4 C -28 2 -22 0 -16 -2 Z", fill="#e8282a", stroke=OL, sw=1.6)
    s += path("M -16 -5 C -22 0 -26 8 -26 14 C -22 8 -18 4 -15 0 Z", fill="#c81e1e", stroke=OL, sw=1.6)
    return s


def best_friend():
    s = path("M -16 -10 C -20 -30 16 -34 18 -12 Z", fill="#c89a5a", stroke=OL, sw=S)
    s += path("M -14 -20 C -26 -22 -30 -6 -24 6 C -18 4 -16 -4 -14 -12 Z", fill="#7a4a22", stroke=OL, sw=1.8)
    s += ellipse(10, -30, 9, 7, fill="#c89a5a", stroke=OL, sw=S)
    s += ellipse(18, -30, 4, 3, fill=OL) + circle(8, -33, 2, fill=OL)
    s += path("M 2 -36 C -2 -42 2 -44 6 -38", fill="#7a4a22", stroke=OL, sw=1.4)
    return s


def bride():
    s = path("M -20 -4 C -24 -20 -18 -30 -10 -34 C -12 -44 -2 -52 6 -50 C 14 -50 18 -42 14 -34 C 22 -30 24 -18 20 -6 C 12 -14 -12 -14 -20 -4 Z", fill="#1c1c24", stroke=OL, sw=S)
    s += path("M -4 -50 C -10 -40 -10 -30 -6 -16", stroke=W, sw=2.5) + path("M 10 -48 C 14 -40 14 -30 10 -16", stroke=W, sw=2.5)
    return s


def witch():
    s = brim(0, -14, 26, 5, "#3a2a4a")
    s += path("M -14 -14 L 0 -40 C 4 -48 12 -52 20 -50 C 14 -46 10 -42 8 -36 L 14 -14 Z", fill="#3a2a4a", stroke=OL, sw=S)
    s += path("M -12 -18 L 13 -18 L 12 -23 L -10 -23 Z", fill="#9a5ae0")
    s += rrect(-2, -23, 6, 5, 1, stroke="#ffd02a", sw=1.4)
    return s


def leia():
    s = path("M -17 -8 C -20 -26 18 -28 18 -10 C 10 -18 -10 -18 -17 -8 Z", fill="#6a3a1a", stroke=OL, sw=S)
    for x in (-20, 18):
        s += circle(x, 0, 9, fill="#6a3a1a", stroke=OL, sw=S) + path(arc_d(x, 0, 5, 180, 450), stroke="#8a5a2a", sw=1.6)
    return s


def tiara():
    pts = [(-14, -14), (-12, -22), (-6, -18), (0, -28), (6, -18), (12, -22), (14, -14)]
    s = poly(pts, fill="#dce4f0", stroke=OL, sw=1.8)
    s += path("M -16 -12 C -8 -17 8 -17 16 -12", stroke=OL, sw=4) + path("M -16 -12 C -8 -17 8 -17 16 -12", stroke="#dce4f0", sw=2)
    s += poly([(0, -26), (3, -21), (0, -17), (-3, -21)], fill="#ff5a9a", stroke=OL, sw=1)
    return s


def kitten():
    s = path("M -16 -10 C -10 -16 10 -16 16 -10", stroke=OL, sw=5) + path("M -16 -10 C -10 -16 10 -16 16 -10", stroke="#ff7ab8", sw=2.5)
    s += poly([(-14, -12), (-14, -28), (-4, -16)], fill="#ff7ab8", stroke=OL, sw=1.8) + poly([(14, -12), (14, -28), (4, -16)], fill="#ff7ab8", stroke=OL, sw=1.8)
    s += poly([(-12, -15), (-12, -23), (-7, -16)], fill="#ffd0e4") + poly([(12, -15), (12, -23), (7, -16)], fill="#ffd0e4")
    s += path("M 0 -16 L -8 -22 L -8 -12 Z", fill="#ee2e6a", stroke=OL, sw=1.4) + path("M 0 -16 L 8 -22 L 8 -12 Z", fill="#ee2e6a", stroke=OL, sw=1.4) + circle(0, -16, 2.2, fill="#ee2e6a", stroke=OL, sw=1.2)
    return s


HATS = {
    "piranha": piranha, "banana": banana_hat, "irresistable": irresistable, "heavenly_mako": halo_hat,
    "diving_goggles": goggles, "croco_mako": croco, "gengis_mako": gengis, "mining_helmet": miner,
    "flower_power": flower_power, "punk": punk, "afro": afro, "meximako": sombrero, "sherlock_mako": sherlock,
    "party_monkey": party, "take_off": take_off, "makoa_colada": colada, "tyrolean_hat": tyrolean,
    "cowboy": cowboy, "lost_viking": viking, "arr": pirate, "son_gomako": son_gomako, "king_mako": king,
    "top_hat": top_hat, "frankenmako": franken, "yabba_dabba_doo": yabba, "santa_mako": santa,
    "ooga_ooga": ooga, "indiana_mako": indiana, "cooking_pot": pot, "inky_the_ghost": ghost,
    "sidekick": sidekick, "jungle_fighter": fighter, "mans_best_friend": best_friend,
    "bride_of_the_monster": bride, "wicked_witch_hat": witch, "leias_wig": leia, "tiara": tiara,
    "hello_kitten": kitten,
}

"""Pictures in a 100 x 100 box (centre 50 50), outlined for readability at 48..96 px."""
from uiart_lib import *

W = "#ffffff"
FUR, FUR_D, SKIN = "#6a4222", "#4a2c14", "#e8b880"


def banana(c="#ffd83a", hi="#fff2a0"):
    s = path("M 24 22 C 18 56 46 84 84 72 C 86 67 84 63 79 63 C 52 66 36 48 36 22 Z", fill=c, stroke=OL, sw=5)
    s += path("M 30 30 C 30 52 46 66 66 68", stroke=hi, sw=4)
    s += rrect(22, 10, 14, 15, 4, fill="#7a5224", stroke=OL, sw=4)
    return s


def bunch():
    return move(banana(), -8, 6, 0.8, -18) + move(banana(), 12, -2, 0.8, 0) + move(banana(), 26, 14, 0.75, 16)


def heart(c="#f0403a", hi="#ff9a8a"):
    d = "M 50 88 C 22 68 8 52 8 33 C 8 18 20 9 32 9 C 41 9 47 14 50 22 C 53 14 59 9 68 9 C 80 9 92 18 92 33 C 92 52 78 68 50 88 Z"
    return path(d, fill=c, stroke=OL, sw=5) + ellipse(30, 30, 10, 7, fill=hi, rot=-35)


def gold_heart():
    return heart("#ffc21e", "#fff4b0") + poly(star_pts(70, 30, 9, 3.5, 4, -90), fill=W)


def ape_head(mood="happy"):
    s = circle(22, 44, 11, fill=FUR, stroke=OL, sw=4) + circle(22, 44, 5, fill=SKIN)
    s += circle(50, 50, 34, fill=FUR, stroke=OL, sw=5)
    s += ellipse(60, 60, 24, 18, fill=SKIN)
    s += ellipse(54, 36, 20, 11, fill=SKIN)
    if mood == "plain":  # for small pictures: eyes only, cheaper to rasterise
        return s + circle(49, 37, 3.8, fill=OL) + circle(67, 37, 3.8, fill=OL) + line([(55, 62), (64, 67), (73, 60)], sw=3.5)
    if mood == "dizzy":
        for x in (48, 66):
            s += line([(x - 5, 31), (x + 5, 41)], sw=3.5) + line([(x + 5, 31), (x - 5, 41)], sw=3.5)
        s += ellipse(64, 66, 7, 5, fill="#5a1a10")
    elif mood == "scared":
        for x in (48, 66):
            s += circle(x, 36, 6.5, fill=W, stroke=OL, sw=2.5) + circle(x + 1, 36, 3, fill=OL)
        s += ellipse(64, 66, 8, 7, fill="#5a1a10", stroke=OL, sw=2)
    else:
        for x in (48, 66):
            s += ellipse(x, 36, 6, 7, fill=W) + circle(x + 1.5, 36, 3.4, fill=OL)
        s += path("M 54 62 Q 64 72 74 60", stroke=OL, sw=3.5)
    s += circle(74, 52, 2.2, fill=OL)
    return s


def pause():
    return rrect(26, 20, 18, 60, 6, fill=W, stroke=OL, sw=5) + rrect(56, 20, 18, 60, 6, fill=W, stroke=OL, sw=5)


def play():
    return path("M 32 18 C 30 16 26 18 26 22 L 26 78 C 26 82 30 84 32 82 L 80 54 C 84 52 84 48 80 46 Z", fill=W, stroke=OL, sw=5)


def home():
    s = poly([(50, 12), (90, 48), (80, 48), (80, 86), (20, 86), (20, 48), (10, 48)], fill=W, stroke=OL, sw=5)
    s += rrect(42, 60, 16, 26, 3, fill="#c27c3a", stroke=OL, sw=3.5)
    s += rrect(66, 18, 10, 18, 2, fill=W, stroke=OL, sw=4)
    return s


def restart():
    d = arc_d(50, 52, 30, -60, 225)
    s = path(d, stroke=OL, sw=18) + path(d, stroke=W, sw=9)
    s += poly([(64, 8), (82, 30), (56, 36)], fill=W, stroke=OL, sw=4.5)
    return s


def bag():
    s = path("M 36 34 L 36 26 C 36 10 64 10 64 26 L 64 34", stroke=OL, sw=11) + path("M 36 34 L 36 26 C 36 10 64 10 64 26 L 64 34", stroke="#ffd84a", sw=5)
    s += path("M 20 32 L 80 32 L 86 84 C 86 88 84 90 80 90 L 20 90 C 16 90 14 88 14 84 Z", fill="#ee4a3a", stroke=OL, sw=5)
    s += circle(36, 42, 4, fill=OL) + circle(64, 42, 4, fill=OL)
    s += place(banana(), 50, 66, 34)
    return s


def scroll():
    s = rrect(22, 16, 56, 70, 6, fill="#fbeac0", stroke=OL, sw=5)
    s += rrect(14, 10, 72, 14, 7, fill="#e2c486", stroke=OL, sw=4.5) + rrect(14, 80, 72, 14, 7, fill="#e2c486", stroke=OL, sw=4.5)
    for y in (36, 48, 60):
        s += line([(32, y), (68, y)], stroke="#a07a40", sw=4)
    s += line([(32, 70), (54, 70)], stroke="#a07a40", sw=4)
    return s


def stats():
    s = rrect(12, 58, 20, 30, 3, fill="#5cc83a", stroke=OL, sw=4.5)
    s += rrect(40, 36, 20, 52, 3, fill="#ffd02a", stroke=OL, sw=4.5)
    s += rrect(68, 16, 20, 72, 3, fill="#38a4f4", stroke=OL, sw=4.5)
    s += line([(6, 90), (94, 90)], sw=6)
    return s


def podium():
    s = rrect(36, 38, 28, 52, 3, fill="#ffc21e", stroke=OL, sw=4.5)
    s += rrect(8, 54, 28, 36, 3, fill="#c8ccd4", stroke=OL, sw=4.5)
    s += rrect(64, 64, 28, 26, 3, fill="#d88a4a", stroke=OL, sw=4.5)
    s += poly(star_pts(50, 20, 14, 6), fill="#ffc21e", stroke=OL, sw=3.5)
    s += text("1", 50, 58, 16, fill=W) + text("2", 22, 70, 14) + text("3", 78, 76, 12)
    return s


def gear():
    pts = []
    for i in range(8):
        a = i * 45
        for da, r in ((-12, 42), (12, 42), (16, 32), (29, 32)):
            pts.append((50 + r * math.cos(math.radians(a + da)), 50 + r * math.sin(math.radians(a + da))))
    s = poly(pts, fill=W, stroke=OL, sw=5)
    s += circle(50, 50, 14, fill="#8a8a8a", stroke=OL, sw=4.5)
    return s


def people():
    s = circle(66, 34, 14, fill="#ffd02a", stroke=OL, sw=4.5) + path("M 42 86 C 42 56 90 56 90 86 Z", fill="#ffd02a", stroke=OL, sw=4.5)
    s += circle(36, 38, 15, fill=W, stroke=OL, sw=4.5) + path("M 8 90 C 8 58 64 58 64 90 Z", fill=W, stroke=OL, sw=4.5)
    return s


def person(arrow=None):
    s = circle(42, 32, 17, fill=W, stroke=OL, sw=5) + path("M 10 90 C 10 52 74 52 74 90 Z", fill=W, stroke=OL, sw=5)
    if arrow == "in":
        s += poly([(62, 54), (78, 54), (78, 44), (96, 62), (78, 80), (78, 70), (62, 70)], fill="#5cc83a", stroke=OL, sw=4)
    elif arrow == "out":
        s += poly([(96, 54), (80, 54), (80, 44), (62, 62), (80, 80), (80, 70), (96, 70)], fill="#ee4a3a", stroke=OL, sw=4)
    return s


def speaker(on=True):
    s = poly([(12, 38), (30, 38), (52, 18), (52, 82), (30, 62), (12, 62)], fill=W, stroke=OL, sw=5)
    if on:
        for r in (16, 30):
            d = arc_d(52, 50, r, -45, 45)
            s += path(d, stroke=OL, sw=11) + path(d, stroke=W, sw=5)
    return s


def note():
    s = path("M 38 74 L 38 22 L 80 12 L 80 64", stroke=OL, sw=12) + path("M 38 74 L 38 22 L 80 12 L 80 64", stroke=W, sw=6)
    s += ellipse(28, 76, 14, 10, fill=W, stroke=OL, sw=5, rot=-20) + ellipse(70, 66, 14, 10, fill=W, stroke=OL, sw=5, rot=-20)
    return s


def cloud(c=W):
    d = "M 24 76 C 8 76 6 54 22 52 C 20 36 40 28 50 40 C 56 22 84 24 82 46 C 98 46 98 76 80 76 Z"
    return path(d, fill=c, stroke=OL, sw=5)


def no_sign():
    return ring(50, 50, 47.5, 32.5, OL) + ring(50, 50, 44.5, 35.5, "#ee2e22") + line([(22, 22), (78, 78)], stroke=OL, sw=15) + line([(22, 22), (78, 78)], stroke="#ee2e22", sw=9)


def slash():
    return line([(16, 84), (84, 16)], stroke=OL, sw=16) + line([(16, 84), (84, 16)], stroke="#ee2e22", sw=9)


def hand():
    s = path("M 40 52 L 40 16 C 40 8 52 8 52 16 L 52 46 L 52 40 C 52 33 63 33 63 40 L 63 46 C 63 39 74 39 74 46 L 74 50 C 74 44 85 44 85 51 L 85 70 C 85 84 76 92 62 92 L 52 92 C 42 92 36 86 30 76 L 20 60 C 16 53 25 46 31 52 Z",
             fill=W, stroke=OL, sw=5)
    s += path(arc_d(46, 16, 14, 200, 340), stroke="#ffd02a", sw=4)
    return s


def share():
    s = line([(28, 50), (72, 24)], sw=14) + line([(28, 50), (72, 76)], sw=14) + line([(28, 50), (72, 24)], stroke=W, sw=7) + line([(28, 50), (72, 76)], stroke=W, sw=7)
    for (x, y) in ((28, 50), (72, 24), (72, 76)):
        s += circle(x, y, 13, fill=W, stroke=OL, sw=5)
    return s


def star(c="#ffc21e"):
    return poly(star_pts(50, 54, 44, 20), fill=c, stroke=OL, sw=5) + ellipse(38, 38, 8, 4.5, fill=W, op=0.8, rot=-30)


def tv():
    s = line([(36, 8), (50, 22), (64, 8)], sw=5)
    s += rrect(8, 22, 84, 64, 12, fill="#5a5a66", stroke=OL, sw=5)
    s += rrect(16, 30, 68, 48, 8, fill="#38a4f4")
    s += poly([(42, 40), (42, 68), (64, 54)], fill=W, stroke=OL, sw=4)
    return s


def magnet():
    d = "M 20 20 L 20 54 C 20 94 80 94 80 54 L 80 20 L 58 20 L 58 54 C 58 66 42 66 42 54 L 42 20 Z"
    s = path(d, fill="#ee3a2e", stroke=OL, sw=5)
    s += rrect(20, 12, 22, 18, 2, fill="#d8dce4", stroke=OL, sw=4.5) + rrect(58, 12, 22, 18, 2, fill="#d8dce4", stroke=OL, sw=4.5)
    s += path("M 28 56 C 28 74 40 80 50 80", stroke="#ff9a8a", sw=4)
    return s


def bolt(c="#ffd02a"):
    return poly([(58, 6), (20, 56), (46, 56), (38, 94), (80, 40), (54, 40), (64, 6)], fill=c, stroke=OL, sw=5)


def fist():
    s = path("M 20 40 C 20 26 34 22 40 28 C 44 18 58 18 62 28 C 68 20 82 24 82 36 C 92 38 94 52 88 60 L 82 80 C 80 88 72 92 62 92 L 40 92 C 28 92 20 84 20 72 Z", fill=SKIN, stroke=OL, sw=5)
    s += line([(40, 28), (40, 46)], sw=3.5) + line([(62, 28), (62, 46)], sw=3.5) + line([(82, 36), (82, 52)], sw=3.5)
    s += path("M 28 60 C 40 54 56 56 64 62", stroke=OL, sw=3.5)
    return s


def dash(pic):
    s = ""
    for (y, l) in ((30, 26), (50, 34), (70, 26)):
        s += line([(6, y), (6 + l, y)], sw=9) + line([(6, y), (6 + l, y)], stroke=W, sw=4)
    return s + place(pic, 60, 50, 78)


def drop_up():
    s = path("M 10 80 C 22 70 32 90 44 80 C 56 70 66 90 78 80 C 84 75 88 76 92 80 L 92 94 L 10 94 Z", fill="#38a4f4", stroke=OL, sw=4.5)
    s += poly([(50, 8), (76, 36), (60, 36), (60, 66), (40, 66), (40, 36), (24, 36)], fill="#8fe0ff", stroke=OL, sw=5)
    return s


def boar():
    s = poly([(22, 30), (26, 8), (42, 22)], fill=FUR_D, stroke=OL, sw=4) + poly([(78, 30), (74, 8), (58, 22)], fill=FUR_D, stroke=OL, sw=4)
    s += ellipse(50, 50, 36, 32, fill="#8a5430", stroke=OL, sw=5)
    s += ellipse(50, 68, 20, 15, fill="#d89a88", stroke=OL, sw=4)
    s += circle(43, 68, 3.5, fill=OL) + circle(57, 68, 3.5, fill=OL)
    s += path("M 28 70 C 20 66 20 56 24 52", stroke="#fff6e0", sw=6) + path("M 72 70 C 80 66 80 56 76 52", stroke="#fff6e0", sw=6)
    s += circle(36, 42, 5, fill=W) + circle(37, 42, 2.5, fill=OL) + circle(64, 42, 5, fill=W) + circle(63, 42, 2.5, fill=OL)
    s += poly([(40, 18), (50, 8), (60, 18)], fill=FUR_D)
    return s


def cheetah():
    s = circle(24, 24, 12, fill="#e8a020", stroke=OL, sw=4) + circle(76, 24, 12, fill="#e8a020", stroke=OL, sw=4)
    s += circle(24, 24, 5, fill="#5a3010") + circle(76, 24, 5, fill="#5a3010")
    s += ellipse(50, 52, 38, 34, fill="#f4b830", stroke=OL, sw=5)
    s += ellipse(50, 70, 20, 15, fill="#fff0c8")
    for (x, y) in ((30, 36), (40, 26), (60, 26), (70, 36), (24, 52), (76, 52), (50, 20)):
        s += circle(x, y, 3.5, fill="#5a3010")
    s += path("M 36 50 L 38 74", stroke="#5a3010", sw=3) + path("M 64 50 L 62 74", stroke="#5a3010", sw=3)
    s += ellipse(38, 46, 6, 5, fill="#ffffff") + circle(39, 46, 3, fill=OL) + ellipse(62, 46, 6, 5, fill="#ffffff") + circle(61, 46, 3, fill=OL)
    s += poly([(44, 62), (56, 62), (50, 69)], fill=OL) + path("M 42 76 Q 50 82 58 76", stroke=OL, sw=3)
    return s


def parachute_icon():
    s = path("M 8 50 C 8 8 92 8 92 50 C 84 44 76 44 71 50 C 64 44 56 44 50 50 C 44 44 36 44 29 50 C 24 44 16 44 8 50 Z", fill="#ee4a3a", stroke=OL, sw=5)
    s += path("M 29 50 C 30 30 40 16 50 12 C 60 16 70 30 71 50", stroke=OL, sw=3) + path("M 50 12 L 50 50", stroke=OL, sw=3)
    s += path("M 38 24 C 42 18 46 16 50 14 L 50 48 C 46 44 40 44 33 48 C 34 36 36 30 38 24 Z", fill="#ffd02a")
    s += line([(10, 50), (42, 80)], sw=2.5) + line([(90, 50), (58, 80)], sw=2.5) + line([(50, 50), (50, 78)], sw=2.5)
    s += rrect(38, 76, 24, 18, 5, fill="#c27c3a", stroke=OL, sw=4)
    return s


def top_hat():
    s = ellipse(50, 80, 44, 12, fill="#3a3a44", stroke=OL, sw=5)
    s += path("M 24 80 L 26 18 C 26 10 74 10 74 18 L 76 80 Z", fill="#3a3a44", stroke=OL, sw=5)
    s += path("M 25 62 L 75 62 L 75.6 74 L 24.4 74 Z", fill="#ee3a2e")
    s += path("M 34 22 L 34 56", stroke="#6a6a78", sw=5)
    return s


def paw():
    s = ellipse(50, 66, 24, 20, fill="#c27c3a", stroke=OL, sw=5)
    for (x, y) in ((20, 42), (38, 24), (62, 24), (80, 42)):
        s += ellipse(x, y, 10, 12, fill="#c27c3a", stroke=OL, sw=4.5)
    return s


def chest():
    s = path("M 12 44 C 12 18 88 18 88 44 Z", fill="#b06a2a", stroke=OL, sw=5)
    s += rrect(12, 44, 76, 42, 4, fill="#c27c3a", stroke=OL, sw=5)
    s += line([(12, 56), (88, 56)], stroke="#ffc21e", sw=5) + line([(30, 26), (30, 86)], stroke="#ffc21e", sw=5) + line([(70, 26), (70, 86)], stroke="#ffc21e", sw=5)
    s += rrect(42, 46, 16, 18, 3, fill="#ffc21e", stroke=OL, sw=3.5)
    s += poly(star_pts(50, 16, 9, 4), fill="#fff6b0")
    return s


def rainbow_banana():
    s = banana()
    cols = ["#ee3a2e", "#ff9a1e", "#ffd02a", "#5cc83a", "#38a4f4", "#9a5ae0"]
    for i, c in enumerate(cols):
        r = 44 - i * 4
        s = path(arc_d(50, 64, r, 190, 350), stroke=c, sw=4.5) + s
    return s


def toucan():
    s = ellipse(38, 58, 26, 30, fill="#24242c", stroke=OL, sw=5)
    s += ellipse(40, 48, 13, 14, fill="#fff6e0")
    s += path("M 48 34 C 70 28 92 34 96 48 C 84 52 64 52 50 50 Z", fill="#ff9a1e", stroke=OL, sw=4.5)
    s += path("M 50 50 C 64 52 84 52 96 48 C 90 56 66 60 50 56 Z", fill="#ffd02a", stroke=OL, sw=3.5)
    s += circle(88, 41, 3, fill="#ee3a2e")
    s += circle(40, 38, 7, fill="#5ac8f0", stroke=OL, sw=2.5) + circle(41, 38, 3.2, fill=OL)
    return s


def giraffe():
    s = rrect(36, 46, 22, 50, 8, fill="#f4c24a", stroke=OL, sw=4.5)
    s += ellipse(56, 36, 30, 18, fill="#f4c24a", stroke=OL, sw=5, rot=15)
    s += ellipse(78, 44, 12, 10, fill="#e8a878", stroke=OL, sw=3.5, rot=15)
    for (x, y) in ((40, 18), (54, 14)):
        s += line([(x, y + 12), (x, y)], sw=4) + circle(x, y, 4.5, fill="#a05a20", stroke=OL, sw=2.5)
    for (x, y, r) in ((44, 66, 5), (50, 82, 4), (42, 92, 3), (46, 34, 4), (60, 30, 3)):
        s += circle(x, y, r, fill="#a05a20")
    s += circle(58, 32, 4, fill=W) + circle(59, 32, 2, fill=OL) + circle(82, 42, 1.8, fill=OL)
    return s


def turtle():
    s = ellipse(84, 64, 11, 9, fill="#8ad050", stroke=OL, sw=4)
    s += ellipse(28, 80, 10, 7, fill="#8ad050", stroke=OL, sw=4) + ellipse(68, 82, 10, 7, fill="#8ad050", stroke=OL, sw=4)
    s += path("M 10 72 C 10 30 80 30 80 72 Z", fill="#3a8a3a", stroke=OL, sw=5)
    s += poly([(45, 42), (55, 50), (52, 62), (38, 62), (35, 50)], fill="#6ab84a", stroke=OL, sw=3)
    s += path("M 22 66 L 30 56 M 68 66 L 60 56", stroke=OL, sw=3)
    s += circle(88, 61, 2.2, fill=OL)
    return s


def snake():
    s = path("M 12 84 C 12 60 40 70 44 56 C 48 40 20 44 24 28 C 28 14 56 10 70 20", stroke=OL, sw=20) + path("M 12 84 C 12 60 40 70 44 56 C 48 40 20 44 24 28 C 28 14 56 10 70 20", stroke="#6ac83a", sw=12)
    s += ellipse(76, 24, 16, 12, fill="#6ac83a", stroke=OL, sw=4.5, rot=20)
    s += circle(78, 18, 3.5, fill=W) + circle(79, 18, 1.8, fill=OL)
    s += path("M 90 30 L 98 34 M 94 32 L 98 28", stroke="#ee3a2e", sw=2.5)
    for (x, y) in ((40, 64), (30, 44), (40, 20)):
        s += circle(x, y, 2.5, fill="#ffd02a")
    return s


def glide():
    s = path("M 6 40 C 30 8 70 8 94 40 C 70 50 30 50 6 40 Z", fill="#4fb03a", stroke=OL, sw=5)
    s += line([(10, 40), (90, 40)], stroke="#2a6e27", sw=3)
    s += place(ape_head("plain"), 50, 70, 40)
    return s


def leaf_pic():
    s = path("M 8 72 C 10 30 50 8 92 12 C 90 54 60 90 8 72 Z", fill="#4fb03a", stroke=OL, sw=5)
    s += path("M 8 72 C 36 52 60 34 84 20", stroke="#2a6e27", sw=3.5)
    return s


def cave():
    s = path("M 4 92 C 4 30 30 10 50 10 C 70 10 96 30 96 92 Z", fill="#8a7a6a", stroke=OL, sw=5)
    s += path("M 26 92 C 26 50 38 36 50 36 C 62 36 74 50 74 92 Z", fill="#2a1e18", stroke=OL, sw=3)
    s += poly([(40, 36), (44, 50), (48, 36)], fill="#8a7a6a") + poly([(54, 37), (58, 48), (62, 39)], fill="#8a7a6a")
    s += circle(22, 40, 4, fill="#6a5a4a") + circle(80, 56, 5, fill="#6a5a4a")
    return s


def palm():
    s = path("M 44 94 C 46 70 50 50 54 36", stroke=OL, sw=14) + path("M 44 94 C 46 70 50 50 54 36", stroke="#b07a3a", sw=8)
    for (a, L) in ((-170, 42), (-130, 40), (-50, 40), (-10, 42), (-90, 30)):
        ex, ey = 54 + L * math.cos(math.radians(a)), 36 + L * math.sin(math.radians(a)) + 14
        s += path("M 54 36 Q %s %s %s %s" % (f(54 + L * 0.6 * math.cos(math.radians(a))), f(36 + L * 0.6 * math.sin(math.radians(a)) - 6), f(ex), f(ey)), stroke=OL, sw=15)
        s += path("M 54 36 Q %s %s %s %s" % (f(54 + L * 0.6 * math.cos(math.radians(a))), f(36 + L * 0.6 * math.sin(math.radians(a)) - 6), f(ex), f(ey)), stroke="#4fb03a", sw=9)
    s += circle(50, 42, 6, fill="#7a4a22", stroke=OL, sw=2.5) + circle(60, 42, 6, fill="#7a4a22", stroke=OL, sw=2.5)
    return s


def waves():
    s = circle(50, 50, 44, fill="#38a4f4", stroke=OL, sw=5)
    s += path("M 10 44 C 22 34 32 54 44 44 C 56 34 66 54 78 44 C 84 39 88 40 92 44", stroke=W, sw=5)
    s += path("M 14 64 C 24 56 34 72 46 64 C 58 56 68 72 80 64", stroke="#a0dcff", sw=5)
    s += circle(34, 24, 5, stroke=W, sw=3) + circle(48, 16, 3, stroke=W, sw=2.5) + circle(66, 82, 4, stroke=W, sw=2.5)
    return s


def beach():
    s = circle(70, 30, 18, fill="#ffd02a", stroke=OL, sw=4.5)
    s += path("M 4 70 C 30 56 70 56 96 70 L 96 92 L 4 92 Z", fill="#f8d890", stroke=OL, sw=5)
    s += path("M 4 84 C 20 78 34 90 50 84 C 66 78 80 90 96 84", stroke="#38a4f4", sw=6)
    return s


def jungle():
    return move(leaf_pic(), 0, 0) + place(leaf_pic(), 30, 40, 50, rot=-70)


def flower():
    s = path("M 50 94 L 50 54", stroke=OL, sw=11) + path("M 50 94 L 50 54", stroke="#4fb03a", sw=6)
    s += path("M 50 80 C 34 70 22 76 16 84 C 30 90 40 88 50 80 Z", fill="#4fb03a", stroke=OL, sw=3.5)
    for i in range(6):
        a = math.radians(i * 60 - 90)
        s += ellipse(50 + 20 * math.cos(a), 38 + 20 * math.sin(a), 13, 11, fill="#ff5a9a", stroke=OL, sw=4, rot=i * 60)
    s += circle(50, 38, 11, fill="#ffd02a", stroke=OL, sw=4)
    return s


def liana():
    s = path("M 30 0 C 20 30 60 40 50 70", stroke=OL, sw=12) + path("M 30 0 C 20 30 60 40 50 70", stroke="#5aa03a", sw=7)
    for (x, y, a) in ((26, 20, -150), (44, 44, -20), (34, 30, 160)):
        s += move(path("M 0 0 C 5 -7 15 -7 20 0 C 15 7 5 7 0 0 Z", fill="#4fb03a", stroke=OL, sw=2.5), x, y, 1, a)
    s += place(ape_head("plain"), 56, 76, 44)
    return s


def web():
    s = ""
    for i in range(8):
        a = math.radians(i * 45)
        s += line([(50, 50), (50 + 46 * math.cos(a), 50 + 46 * math.sin(a))], stroke="#e8e8f0", sw=3.5)
    for r in (14, 28, 42):
        pts = [(50 + r * math.cos(math.radians(i * 45)), 50 + r * math.sin(math.radians(i * 45))) for i in range(9)]
        s += line(pts, stroke="#e8e8f0", sw=3)
    return circle(50, 50, 46, fill="#3a3a50", stroke=OL, sw=4.5, op=0.9) + s


def bat():
    s = path("M 50 40 C 40 24 20 22 4 30 C 12 36 12 44 8 50 C 18 46 24 52 26 58 C 32 50 40 50 44 56 Z", fill="#5a3a7a", stroke=OL, sw=4)
    s += path("M 50 40 C 60 24 80 22 96 30 C 88 36 88 44 92 50 C 82 46 76 52 74 58 C 68 50 60 50 56 56 Z", fill="#5a3a7a", stroke=OL, sw=4)
    s += ellipse(50, 50, 12, 16, fill="#5a3a7a", stroke=OL, sw=4)
    s += poly([(42, 38), (44, 28), (48, 36)], fill="#5a3a7a", stroke=OL, sw=2.5) + poly([(58, 38), (56, 28), (52, 36)], fill="#5a3a7a", stroke=OL, sw=2.5)
    s += circle(45, 46, 3, fill="#ffd02a") + circle(55, 46, 3, fill="#ffd02a")
    return s


def barrel():
    s = path("M 24 10 C 14 40 14 60 24 90 L 76 90 C 86 60 86 40 76 10 Z", fill="#b06a2a", stroke=OL, sw=5)
    for y in (26, 74):
        s += line([(19, y), (81, y)], stroke="#6a6a78", sw=7)
    s += line([(40, 12), (38, 88)], stroke="#8a4a1a", sw=3) + line([(60, 12), (62, 88)], stroke="#8a4a1a", sw=3)
    return s


def stalactite():
    s = rrect(4, 4, 92, 16, 6, fill="#8a7a6a", stroke=OL, sw=4.5)
    s += poly([(12, 18), (26, 18), (20, 60)], fill="#a89a8a", stroke=OL, sw=4) + poly([(34, 18), (60, 18), (48, 94)], fill="#a89a8a", stroke=OL, sw=4) + poly([(66, 18), (88, 18), (78, 70)], fill="#a89a8a", stroke=OL, sw=4)
    return s


def skull():
    s = path("M 14 48 C 14 10 86 10 86 48 C 86 62 78 66 74 70 L 74 86 L 26 86 L 26 70 C 22 66 14 62 14 48 Z", fill="#f4ecd8", stroke=OL, sw=5)
    s += ellipse(34, 48, 10, 12, fill=OL) + ellipse(66, 48, 10, 12, fill=OL)
    s += poly([(50, 60), (44, 70), (56, 70)], fill=OL)
    for x in (38, 50, 62):
        s += line([(x, 76), (x, 86)], sw=3)
    return s


def banana_rock():
    s = path("M 8 80 C 4 50 20 26 46 20 C 72 14 96 34 94 62 C 92 82 76 90 50 90 C 28 90 10 88 8 80 Z", fill="#8a7a6a", stroke=OL, sw=5)
    s += place(banana(), 48, 56, 50, rot=-20)
    s += line([(22, 46), (30, 40)], stroke="#6a5a4a", sw=3) + line([(72, 76), (82, 70)], stroke="#6a5a4a", sw=3)
    return s


def crab():
    s = ""
    for sx in (1, -1):
        for i in range(3):
            x0 = 50 + sx * 22
            s += line([(x0, 66 + i * 6), (50 + sx * (38 + i * 4), 80 + i * 4)], sw=5)
        s += line([(50 + sx * 26, 54), (50 + sx * 38, 38)], sw=6)
        s += path("M %s 40 C %s 20 %s 16 %s 26 L %s 32 L %s 36 Z" % (f(50 + sx * 38), f(50 + sx * 46), f(50 + sx * 32), f(50 + sx * 28), f(50 + sx * 36), f(50 + sx * 30)), fill="#ee4a2e", stroke=OL, sw=3.5)
    s += ellipse(50, 64, 30, 20, fill="#ee4a2e", stroke=OL, sw=5)
    s += line([(42, 46), (42, 36)], sw=3.5) + line([(58, 46), (58, 36)], sw=3.5)
    s += circle(42, 34, 5, fill=W, stroke=OL, sw=2.5) + circle(58, 34, 5, fill=W, stroke=OL, sw=2.5)
    s += circle(42, 34, 2, fill=OL) + circle(58, 34, 2, fill=OL)
    return s


def frog():
    s = ellipse(50, 66, 38, 24, fill="#5ac83a", stroke=OL, sw=5)
    s += circle(30, 40, 13, fill="#5ac83a", stroke=OL, sw=4.5) + circle(70, 40, 13, fill="#5ac83a", stroke=OL, sw=4.5)
    s += circle(30, 40, 7, fill=W) + circle(31, 40, 3.5, fill=OL) + circle(70, 40, 7, fill=W) + circle(69, 40, 3.5, fill=OL)
    s += path("M 30 70 Q 50 82 70 70", stroke=OL, sw=4)
    s += ellipse(22, 88, 12, 5, fill="#3a9a28", stroke=OL, sw=3) + ellipse(78, 88, 12, 5, fill="#3a9a28", stroke=OL, sw=3)
    return s


def coconut():
    s = circle(50, 54, 36, fill="#7a4a22", stroke=OL, sw=5)
    s += circle(40, 44, 5, fill="#3a2410") + circle(58, 42, 5, fill="#3a2410") + circle(50, 58, 5, fill="#3a2410")
    s += path("M 24 34 C 20 44 22 56 28 64", stroke="#9a6a3a", sw=4)
    return s


def balloon(c="#ee3a5a"):
    s = path("M 50 74 C 46 84 56 88 50 98", stroke=OL, sw=3)
    s += path("M 50 76 C 20 70 16 40 20 30 C 26 10 74 10 80 30 C 84 40 80 70 50 76 Z", fill=c, stroke=OL, sw=5)
    s += poly([(44, 82), (56, 82), (50, 74)], fill=c, stroke=OL, sw=3)
    s += ellipse(36, 30, 7, 11, fill=W, op=0.7, rot=20)
    return s


def piranha():
    s = poly([(84, 50), (100, 32), (100, 68)], fill="#ee4a2e", stroke=OL, sw=4)
    s += path("M 6 50 C 10 22 40 14 62 22 C 76 28 86 40 86 50 C 86 60 76 72 62 78 C 40 86 10 78 6 50 Z", fill="#6a7a8a", stroke=OL, sw=5)
    s += path("M 8 58 C 20 60 36 60 52 58 C 40 76 16 74 8 58 Z", fill="#ee4a2e")
    s += poly([(12, 50), (18, 58), (22, 50), (28, 58), (32, 50), (36, 58), (40, 50)], fill=W, stroke=OL, sw=2)
    s += circle(32, 34, 7, fill="#ffd02a", stroke=OL, sw=2.5) + circle(31, 34, 3, fill=OL)
    s += path("M 56 22 L 66 8 L 72 28", fill="#6a7a8a", stroke=OL, sw=3.5)
    return s


def blowfish():
    s = ""
    for i in range(12):
        a = math.radians(i * 30 + 15)
        s += poly([(50 + 30 * math.cos(a - 0.2), 52 + 30 * math.sin(a - 0.2)), (50 + 44 * math.cos(a), 52 + 44 * math.sin(a)), (50 + 30 * math.cos(a + 0.2), 52 + 30 * math.sin(a + 0.2))], fill="#f4e0a0", stroke=OL, sw=3)
    s += circle(50, 52, 34, fill="#ffd86a", stroke=OL, sw=5)
    s += ellipse(50, 66, 22, 14, fill="#fff4d0")
    s += circle(38, 42, 7, fill=W, stroke=OL, sw=2.5) + circle(39, 42, 3, fill=OL) + circle(62, 42, 7, fill=W, stroke=OL, sw=2.5) + circle(61, 42, 3, fill=OL)
    s += ellipse(50, 60, 6, 5, fill="#ee4a2e", stroke=OL, sw=2.5)
    return s


def squid():
    s = ""
    for x in (28, 40, 52, 64, 76):
        s += path("M %s 56 C %s 72 %s 80 %s 94" % (f(x), f(x - 6), f(x + 6), f(x - 2)), stroke=OL, sw=10) + path("M %s 56 C %s 72 %s 80 %s 94" % (f(x), f(x - 6), f(x + 6), f(x - 2)), stroke="#c070e0", sw=5)
    s += path("M 20 60 C 16 30 34 6 52 6 C 70 6 86 30 80 60 Z", fill="#c070e0", stroke=OL, sw=5)
    s += circle(40, 42, 7, fill=W, stroke=OL, sw=2.5) + circle(41, 43, 3.2, fill=OL) + circle(62, 42, 7, fill=W, stroke=OL, sw=2.5) + circle(61, 43, 3.2, fill=OL)
    s += circle(44, 20, 4, fill="#e0a8f0") + circle(58, 26, 3, fill="#e0a8f0")
    return s


def croc():
    s = path("M 4 54 C 4 34 30 30 54 34 L 96 40 C 98 46 96 50 90 52 L 40 58 Z", fill="#5aa03a", stroke=OL, sw=4.5)
    s += path("M 40 58 L 92 60 C 96 66 92 72 86 72 L 30 76 C 14 76 4 66 4 54 Z", fill="#4a8a30", stroke=OL, sw=4.5)
    s += poly([(50, 52), (54, 60), (58, 51), (62, 60), (66, 50), (70, 59), (74, 49), (78, 58), (82, 48)], fill=W, stroke=OL, sw=2)
    s += circle(30, 30, 10, fill="#5aa03a", stroke=OL, sw=4) + circle(31, 29, 5, fill="#ffd02a") + circle(32, 29, 2.4, fill=OL)
    s += circle(90, 42, 2.5, fill=OL)
    return s


def current():
    s = circle(50, 50, 44, fill="#38a4f4", stroke=OL, sw=5)
    for (y, c) in ((34, W), (54, "#d8f4ff"), (72, W)):
        s += path("M 14 %s C 30 %s 50 %s 70 %s L 86 %s" % (f(y), f(y - 8), f(y + 8), f(y), f(y)), stroke=c, sw=5)
        s += poly([(86, y - 7), (94, y), (86, y + 7)], fill=c)
    return s


def lava():
    s = path("M 4 50 C 14 40 24 56 34 46 C 44 36 54 56 64 46 C 74 36 84 52 96 46 L 96 92 L 4 92 Z", fill="#ff6a1e", stroke=OL, sw=5)
    s += path("M 16 70 C 26 62 36 76 46 68", stroke="#ffd02a", sw=5) + path("M 56 80 C 64 74 74 84 84 78", stroke="#ffd02a", sw=5)
    s += circle(30, 28, 6, fill="#ff9a1e", stroke=OL, sw=3) + circle(66, 20, 4, fill="#ff9a1e", stroke=OL, sw=3)
    return s


def hat_pic():
    s = ellipse(50, 74, 46, 14, fill="#c27c3a", stroke=OL, sw=5)
    s += path("M 24 74 C 22 40 30 26 50 26 C 70 26 78 40 76 74 Z", fill="#c27c3a", stroke=OL, sw=5)
    s += path("M 23 62 L 77 62 L 77 72 L 23 72 Z", fill="#3a2410")
    return s


def halo():
    return ellipse(50, 20, 30, 10, stroke=OL, sw=10) + ellipse(50, 20, 30, 10, stroke="#ffd84a", sw=5) + place(ape_head(), 50, 62, 66)


def tree_bounce():
    s = path("M 50 94 L 50 60", stroke=OL, sw=14) + path("M 50 94 L 50 60", stroke="#8a5a2a", sw=8)
    s += path("M 14 66 C 4 50 20 34 32 40 C 34 24 66 24 68 40 C 80 34 96 50 86 66 Z", fill="#4fb03a", stroke=OL, sw=5)
    s += poly([(50, 2), (68, 20), (58, 20), (58, 34), (42, 34), (42, 20), (32, 20)], fill="#ffd02a", stroke=OL, sw=4)
    return s


def sand_castle():
    s = path("M 10 90 L 14 50 L 86 50 L 90 90 Z", fill="#f4d090", stroke=OL, sw=5)
    s += path("M 30 50 L 30 26 L 70 26 L 70 50", fill="#f4d090", stroke=OL, sw=5)
    for x in (30, 44, 58):
        s += rrect(x, 18, 8, 10, 1, fill="#f4d090", stroke=OL, sw=3)
    s += path("M 42 90 L 42 70 C 42 62 58 62 58 70 L 58 90 Z", fill="#b08050", stroke=OL, sw=3.5)
    s += line([(50, 18), (50, 4)], sw=3) + poly([(50, 4), (64, 8), (50, 12)], fill="#ee3a2e")
    return s


def cocktail():
    s = path("M 26 40 L 74 40 C 74 72 26 72 26 40 Z", fill="#7a4a22", stroke=OL, sw=5)
    s += ellipse(50, 40, 24, 6, fill="#fff4d0", stroke=OL, sw=3.5)
    s += line([(58, 40), (74, 8)], stroke="#ee3a2e", sw=5)
    s += path("M 26 26 C 30 10 50 6 58 16 Z", fill="#ff5a9a", stroke=OL, sw=3) + line([(42, 16), (46, 38)], sw=3)
    s += rrect(44, 70, 12, 16, 2, fill="#7a4a22", stroke=OL, sw=3.5) + ellipse(50, 88, 16, 5, fill="#7a4a22", stroke=OL, sw=3.5)
    return s


def goggles():
    s = path("M 6 50 C 20 40 80 40 94 50", stroke=OL, sw=9) + path("M 6 50 C 20 40 80 40 94 50", stroke="#ee4a2e", sw=4)
    s += rrect(14, 34, 32, 30, 12, fill="#8fe0ff", stroke=OL, sw=5) + rrect(54, 34, 32, 30, 12, fill="#8fe0ff", stroke=OL, sw=5)
    s += line([(46, 46), (54, 46)], sw=5)
    s += line([(20, 42), (28, 40)], stroke=W, sw=3) + line([(60, 42), (68, 40)], stroke=W, sw=3)
    return s


def miner():
    s = path("M 10 70 C 10 20 90 20 90 70 Z", fill="#ffd02a", stroke=OL, sw=5)
    s += rrect(4, 66, 92, 12, 5, fill="#e0a80c", stroke=OL, sw=4.5)
    s += rrect(38, 32, 24, 20, 5, fill="#d8dce4", stroke=OL, sw=4) + circle(50, 42, 6, fill="#fff6b0")
    s += line([(50, 30), (50, 8)], stroke="#fff6b0", sw=4, op=0.7)
    return s


def mine_cart():
    s = path("M 8 30 L 92 30 L 82 76 L 18 76 Z", fill="#8a8a98", stroke=OL, sw=5)
    s += place(bunch(), 50, 22, 50)
    s += circle(30, 82, 9, fill="#4a4a56", stroke=OL, sw=4) + circle(70, 82, 9, fill="#4a4a56", stroke=OL, sw=4)
    return s


def arrow_down():
    return poly([(36, 6), (64, 6), (64, 50), (84, 50), (50, 94), (16, 50), (36, 50)], fill="#ffd02a", stroke=OL, sw=5)


def spark():
    s = poly([(50, 4), (60, 38), (96, 50), (60, 62), (50, 96), (40, 62), (4, 50), (40, 38)], fill="#ffe84a", stroke=OL, sw=4.5)
    return s


def log():
    s = rrect(6, 44, 88, 36, 18, fill="#a86a32", stroke=OL, sw=5)
    s += ellipse(80, 62, 11, 17, fill="#e0b07a", stroke=OL, sw=4) + ellipse(80, 62, 5, 9, stroke="#a86a32", sw=2.5)
    s += line([(20, 56), (60, 56)], stroke="#7a4a22", sw=3) + line([(28, 68), (64, 68)], stroke="#7a4a22", sw=3)
    return s


def bone():
    s = line([(20, 72), (80, 28)], sw=20) + line([(20, 72), (80, 28)], stroke="#f4ecd8", sw=12)
    for (x, y) in ((12, 70), (22, 82), (78, 18), (88, 30)):
        s += circle(x, y, 10, fill="#f4ecd8", stroke=OL, sw=4)
    s += line([(20, 72), (80, 28)], stroke="#f4ecd8", sw=12)
    return s


def film():
    s = rrect(8, 24, 84, 56, 8, fill="#3a3a44", stroke=OL, sw=5)
    for x in range(16, 90, 14):
        s += rrect(x, 28, 7, 6, 1.5, fill=W) + rrect(x, 70, 7, 6, 1.5, fill=W)
    s += poly([(40, 40), (40, 64), (62, 52)], fill="#ffd02a", stroke=OL, sw=3.5)
    return s


def gift():
    s = rrect(12, 40, 76, 50, 5, fill="#38a4f4", stroke=OL, sw=5)
    s += rrect(6, 28, 88, 16, 5, fill="#5ab4f8", stroke=OL, sw=4.5)
    s += rrect(42, 28, 16, 62, 2, fill="#ee3a2e", stroke=OL, sw=3)
    s += path("M 50 28 C 40 8 20 14 30 26 Z", fill="#ee3a2e", stroke=OL, sw=3.5) + path("M 50 28 C 60 8 80 14 70 26 Z", fill="#ee3a2e", stroke=OL, sw=3.5)
    return s


def full_bar():
    s = rrect(4, 34, 92, 32, 14, fill="#3a2410", stroke=OL, sw=5)
    s += rrect(10, 40, 80, 20, 9, fill="#ffd02a")
    s += rrect(14, 42, 72, 6, 3, fill="#fff08a")
    s += place(bolt(), 50, 50, 56)
    return s


def x2(pic):
    return pic + rrect(52, 62, 46, 32, 12, fill="#ee3a2e", stroke=OL, sw=4) + text("x2", 75, 78, 20)

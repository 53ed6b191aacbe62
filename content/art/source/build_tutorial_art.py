"""Writes the tutorial's hint pictures into content/art/ui_tutorial_gestures.svg (run from
anywhere: python3 build_tutorial_art.py). The same hand, arrows and outlines as the rest of
the interface (uiart_lib, uiart_pics)."""
import os
import sys

sys.dont_write_bytecode = True  # keep the content folder free of caches

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uiart_lib import *  # noqa: E402
import uiart_pics as P  # noqa: E402

W = "#ffffff"
GOLD = "#ffd02a"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui_tutorial_gestures.svg")
S = 160  # canvas, px


def arrow(pts, colour=W):
    """A thick arrow along the polyline `pts` with its head at the last point."""
    (x0, y0), (x1, y1) = pts[-2], pts[-1]
    import math
    a = math.atan2(y1 - y0, x1 - x0)
    head = [(x1 + 18 * math.cos(a), y1 + 18 * math.sin(a)),
            (x1 + 20 * math.cos(a + 2.2), y1 + 20 * math.sin(a + 2.2)),
            (x1 + 20 * math.cos(a - 2.2), y1 + 20 * math.sin(a - 2.2))]
    return (line(pts, stroke=OL, sw=20) + poly(head, fill=OL, stroke=OL, sw=8) +
            line(pts, stroke=colour, sw=10) + poly(head, fill=colour))


def ripple(cx, cy):
    return (path(arc_d(cx, cy, 22, 200, 340), stroke=OL, sw=9) + path(arc_d(cx, cy, 22, 200, 340), stroke=GOLD, sw=5) +
            path(arc_d(cx, cy, 36, 210, 330), stroke=OL, sw=9) + path(arc_d(cx, cy, 36, 210, 330), stroke=GOLD, sw=5))


def hand_at(cx, cy, size=104, rot=0):
    # P.hand's fingertip sits at (46, 10) of its 100 box; place it so that tip lands near (cx, cy).
    return place(P.hand_plain() if hasattr(P, "hand_plain") else _hand(), cx + 4 * size / 100, cy + 40 * size / 100, size, rot=rot)


def _hand():
    return path("M 40 52 L 40 16 C 40 8 52 8 52 16 L 52 46 L 52 40 C 52 33 63 33 63 40 L 63 46 C 63 39 74 39 74 46 "
                "L 74 50 C 74 44 85 44 85 51 L 85 70 C 85 84 76 92 62 92 L 52 92 C 42 92 36 86 30 76 L 20 60 "
                "C 16 53 25 46 31 52 Z", fill=W, stroke=OL, sw=5)


def tap():
    return ripple(80, 50) + hand_at(80, 50)


def tap_up():
    # Two steps of ground and the jump arc up onto the higher one.
    s = rrect(10, 118, 60, 30, 6, fill="#7ac85a", stroke=OL, sw=5)
    s += rrect(84, 82, 66, 66, 6, fill="#7ac85a", stroke=OL, sw=5)
    s += arrow([(34, 110), (44, 62), (78, 46), (104, 58)], GOLD)
    s += place(_hand(), 44, 122, 72)
    return s


def swipe_down():
    return arrow([(118, 26), (118, 112)]) + hand_at(64, 64)


def swipe_right():
    return arrow([(30, 26), (118, 26)]) + hand_at(58, 62, 96)


def hold():
    s = place(P.leaf_pic(), 80, 30, 96)
    s += ripple(80, 78)
    s += hand_at(80, 78, 84)
    return s


def collect():
    s = rrect(14, 108, 132, 32, 14, fill="#3a2a18", stroke=OL, sw=5)
    s += rrect(20, 114, 90, 20, 9, fill="#ffd02a")
    for i, (x, y) in enumerate(((40, 64), (80, 44), (120, 64))):
        s += place(P.banana(), x, y, 52, rot=-20 + 20 * i)
    return s


def rock():
    s = poly([(92, 140), (100, 70), (126, 48), (150, 66), (154, 140)], fill="#9a8a78", stroke=OL, sw=5)
    s += line([(112, 80), (124, 100), (116, 118)], stroke="#5a4a3a", sw=4)
    s += place(P.fist(), 52, 96, 80)
    s += arrow([(10, 40), (70, 40)], GOLD)
    return s


def good_luck():
    return place(P.star(), 80, 80, 140) + place(P.banana(), 80, 86, 60)


def main():
    sprites = [("ui_tutorial_tap", tap()), ("ui_tutorial_tap_up", tap_up()),
               ("ui_tutorial_swipe_down", swipe_down()), ("ui_tutorial_hold", hold()),
               ("ui_tutorial_collect", collect()), ("ui_tutorial_swipe_right", swipe_right()),
               ("ui_tutorial_rock", rock()), ("ui_tutorial_good_luck", good_luck())]
    text_out = svg(S, S, sprites, "The tutorial's hint pictures, %d x %d px: tap, jump up, swipe down, hold, "
                   "collect, swipe right, smash the rock, good luck. Written by source/build_tutorial_art.py." % (S, S))
    # Shown at most at interface size: never rasterised above 1.5, so the rest of the art
    # keeps its share of the atlas.
    text_out = text_out.replace('data-pivot="0.5 0.5">', 'data-pivot="0.5 0.5" data-max-scale="1.25">', 1)
    with open(OUT, "w") as fh:
        fh.write(text_out)


if __name__ == "__main__":
    main()

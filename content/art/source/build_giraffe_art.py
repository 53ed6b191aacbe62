"""Writes the treetop's giraffe into content/art/world_animals_giraffe.svg (run from anywhere:
python3 build_giraffe_art.py).

The giraffe stands far below the treetop and reaches up with its long neck: the ape lands
on the crown of its head, so the figure's pivot is there (the point where the ape's feet
rest). Only the head and the neck are ever in view, so only they are drawn: the neck runs
on past the bottom of the canvas, 1.62 units below the crown, which is deeper than the
treetop's view ever reaches (keeping the atlas small).
Frames: `giraffe_idle`, `giraffe_blink`, `giraffe_hit_0` (the catch: head pressed flat,
eyes squeezed shut, neck bowed) and `giraffe_hit_1` (the toss: head thrown up, mouth open,
a spring of motion marks above it).
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "world_animals_giraffe.svg")

W, H = 70, 180
PIVOT = (40.0, 18.0)  # the crown of the head: where the ape's feet rest

COAT = "#f0c050"
INK = "#6a3a14"
SPOT = "#a8642a"
MUZZLE = "#e8a858"
EYE = "#1c120a"
MARK = "#fff6d8"
MOUTH = "#8a2a1a"


def f(v):
    s = "%.1f" % v
    return s[:-2] if s.endswith(".0") else s


def pts(points):
    return " ".join(f(x) + "," + f(y) for x, y in points)


def rot(p, deg, c):
    a = math.radians(deg)
    x, y = p[0] - c[0], p[1] - c[1]
    return (c[0] + x * math.cos(a) - y * math.sin(a), c[1] + x * math.sin(a) + y * math.cos(a))


def line(points, colour, width):
    return '<polyline points="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (
        pts(points), colour, f(width))


def ellipse(c, rx, ry, fill, stroke=None, width=2.0):
    s = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"' % (f(c[0]), f(c[1]), f(rx), f(ry), fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, f(width))
    return s + "/>"


def circle(c, r, fill):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(c[0]), f(c[1]), f(r), fill)


def quad(t, a, b, c):
    return ((1 - t) ** 2 * a[0] + 2 * t * (1 - t) * b[0] + t * t * c[0],
            (1 - t) ** 2 * a[1] + 2 * t * (1 - t) * b[1] + t * t * c[1])


def neck(bow):
    """From under the head down past the canvas's bottom edge (so no outline closes it);
    `bow` bends its middle to the left (canvas pixels)."""
    top_l, top_r = (32, 34), (48, 38)
    bot_l, bot_r = (24, H + 6), (50, H + 6)
    mid_l, mid_r = (24 - bow, 104), (46 - bow, 108)
    out = ['<path d="M %s %s Q %s %s %s %s L %s %s Q %s %s %s %s Z" fill="%s" stroke="%s" '
           'stroke-width="2"/>' % (f(top_l[0]), f(top_l[1]), f(mid_l[0]), f(mid_l[1]),
                                   f(bot_l[0]), f(bot_l[1]), f(bot_r[0]), f(bot_r[1]),
                                   f(mid_r[0]), f(mid_r[1]), f(top_r[0]), f(top_r[1]),
                                   COAT, INK)]
    # The mane along the back of the neck.
    for i in range(10):
        x, y = quad((i + 0.5) / 10.0, top_l, mid_l, bot_l)
        if y < H - 4:
            out.append(line([(x, y), (x - 5, y + 3)], INK, 1.6))
    # Spots down the neck, between its two edges.
    for t, rx, ry in ((0.14, 4, 3.2), (0.34, 4.5, 3.5), (0.55, 5, 3.8), (0.76, 5.5, 4),
                      (0.96, 5.5, 4)):
        l, r = quad(t, top_l, mid_l, bot_l), quad(t, top_r, mid_r, bot_r)
        out.append(ellipse(((l[0] + r[0]) / 2 + 1, (l[1] + r[1]) / 2), rx, ry, SPOT))
    return out


def head(tilt, squash, eyes, mouth_open):
    """The head about its crown (the pivot): `tilt` degrees (negative: nose up), `squash`
    flattens it, `eyes` is "open", "shut" or "squeeze"."""
    c = PIVOT
    ry = 11.0 * (1.0 - squash)
    rx = 16.0 * (1.0 + 0.6 * squash)
    centre = rot((42.0, c[1] + ry), tilt, c)
    out = []
    # Horns behind the crown: the ape's feet stand between them.
    for base, tip in (((36, 20), (33, 5)), ((46, 20), (46, 5))):
        b, t = rot(base, tilt, c), rot(tip, tilt, c)
        if squash:
            t = (t[0] + (t[0] - b[0]) * 0.2, t[1] + squash * 6)
        out.append(line([b, t], INK, 2.5))
        out.append(circle(t, 2.8, INK))
    out.append(ellipse(rot((26, c[1] + 5), tilt, c), 6, 3, COAT, INK, 1.5))  # ear
    out.append(ellipse(centre, rx, ry, COAT, INK))
    out.append(ellipse(rot((56.0 + 3 * squash, c[1] + ry + 4), tilt, c), 7,
                       6 * (1.0 - 0.3 * squash), MUZZLE))
    out.append(circle(rot((60.0, c[1] + ry + 2), tilt, c), 1.2, INK))  # nostril
    if mouth_open:
        m0, m1, m2 = (rot(p, tilt, c) for p in ((50, c[1] + ry + 7), (56, c[1] + ry + 14),
                                                 (62, c[1] + ry + 7)))
        out.append('<path d="M %s %s Q %s %s %s %s Z" fill="%s" stroke="%s" stroke-width="1.5"/>'
                   % (f(m0[0]), f(m0[1]), f(m1[0]), f(m1[1]), f(m2[0]), f(m2[1]), MOUTH, INK))
    eye = rot((42.0, c[1] + ry * 0.7), tilt, c)
    if eyes == "open":
        out.append(circle(eye, 2.6, EYE))
        out.append(circle((eye[0] + 0.8, eye[1] - 0.9), 0.9, MARK))
    elif eyes == "shut":
        out.append(line([(eye[0] - 3, eye[1]), (eye[0] + 3, eye[1])], EYE, 1.8))
    else:  # squeezed: a chevron
        out.append(line([(eye[0] - 3, eye[1] - 2), (eye[0] + 1.5, eye[1]),
                         (eye[0] - 3, eye[1] + 2)], EYE, 1.8))
    return out


def springs():
    """Motion marks above the crown: the head has just thrown something up."""
    out = []
    for dx, h in ((-14, 10), (0, 14), (14, 10)):
        x = PIVOT[0] + dx
        out.append(line([(x - dx * 0.15, 14), (x - dx * 0.35, 14 - h)], MARK, 2.2))
    return out


def figure(name, bow=0.0, tilt=0.0, squash=0.0, eyes="open", mouth_open=False, marks=False):
    parts = neck(bow) + head(tilt, squash, eyes, mouth_open)
    if marks:
        parts += springs()
    return '  <g id="%s">%s</g>\n' % (name, "".join(parts))


def main():
    pivot = (PIVOT[0] / W, (H - PIVOT[1]) / H)
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n',
           '<!-- The treetop\'s giraffe, written by source/build_giraffe_art.py: its head and '
           'neck, 0.7 x 1.8 units; the pivot is the crown of its head (where the ape lands) '
           'and the neck runs on past the bottom edge, 1.62 units below it. -->\n',
           '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
           'data-ppu="100" data-pivot="%.4f %.4f">\n' % (W, H, W, H, pivot[0], pivot[1])]
    out.append(figure("giraffe_idle"))
    out.append(figure("giraffe_blink", eyes="shut"))
    out.append(figure("giraffe_hit_0", bow=8.0, squash=0.3, eyes="squeeze"))
    out.append(figure("giraffe_hit_1", bow=-4.0, tilt=-14.0, mouth_open=True, marks=True))
    out.append("</svg>\n")
    with open(OUT, "w") as fh:
        fh.write("".join(out))


if __name__ == "__main__":
    main()

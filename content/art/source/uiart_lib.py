"""Drawing helpers for the interface art: shapes as SVG strings in the subset the game reads."""
import math

OL = "#2b1b0c"  # the outline of every interface shape


def f(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(fill=None, stroke=None, sw=None, op=None, fop=None):
    a = ' fill="%s"' % (fill or "none")
    if stroke:
        a += ' stroke="%s" stroke-width="%s"' % (stroke, f(sw if sw is not None else 3))
    if op is not None:
        a += ' opacity="%s"' % f(op)
    if fop is not None:
        a += ' fill-opacity="%s"' % f(fop)
    return a


def path(d, fill=None, stroke=None, sw=None, op=None, fop=None):
    return '<path d="%s"%s/>' % (d, attrs(fill, stroke, sw, op, fop))


def circle(cx, cy, r, fill=None, stroke=None, sw=None, op=None):
    return '<circle cx="%s" cy="%s" r="%s"%s/>' % (f(cx), f(cy), f(r), attrs(fill, stroke, sw, op))


def ellipse(cx, cy, rx, ry, fill=None, stroke=None, sw=None, op=None, rot=None):
    t = ' transform="rotate(%s %s %s)"' % (f(rot), f(cx), f(cy)) if rot else ""
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s%s/>' % (
        f(cx), f(cy), f(rx), f(ry), attrs(fill, stroke, sw, op), t)


def poly(pts, fill=None, stroke=None, sw=None, op=None):
    p = " ".join("%s,%s" % (f(x), f(y)) for x, y in pts)
    return '<polygon points="%s"%s/>' % (p, attrs(fill, stroke, sw, op))


def line(pts, stroke=OL, sw=3, op=None):
    p = " ".join("%s,%s" % (f(x), f(y)) for x, y in pts)
    return '<polyline points="%s"%s/>' % (p, attrs(None, stroke, sw, op))


def rr_d(x, y, w, h, r, r2=None):
    """A rounded rectangle as a path (rx is not read); r2 rounds the bottom corners."""
    r = min(r, w / 2, h / 2)
    r2 = r if r2 is None else min(r2, w / 2, h / 2)
    k = 0.5523
    d = "M %s %s " % (f(x + r), f(y))
    d += "L %s %s " % (f(x + w - r), f(y))
    d += "C %s %s %s %s %s %s " % (f(x + w - r + r * k), f(y), f(x + w), f(y + r - r * k), f(x + w), f(y + r))
    d += "L %s %s " % (f(x + w), f(y + h - r2))
    d += "C %s %s %s %s %s %s " % (f(x + w), f(y + h - r2 + r2 * k), f(x + w - r2 + r2 * k), f(y + h), f(x + w - r2), f(y + h))
    d += "L %s %s " % (f(x + r2), f(y + h))
    d += "C %s %s %s %s %s %s " % (f(x + r2 - r2 * k), f(y + h), f(x), f(y + h - r2 + r2 * k), f(x), f(y + h - r2))
    d += "L %s %s " % (f(x), f(y + r))
    d += "C %s %s %s %s %s %s Z" % (f(x), f(y + r - r * k), f(x + r - r * k), f(y), f(x + r), f(y))
    return d


def rrect(x, y, w, h, r, fill=None, stroke=None, sw=None, op=None, r2=None):
    return path(rr_d(x, y, w, h, r, r2), fill, stroke, sw, op)


def arc_d(cx, cy, r, a0, a1, move=True):
    """Circular arc from angle a0 to a1 (degrees, 0 = right, clockwise on screen) as cubics."""
    n = max(1, int(math.ceil(abs(a1 - a0) / 90.0)))
    d = ""
    if move:
        d = "M %s %s " % (f(cx + r * math.cos(math.radians(a0))), f(cy + r * math.sin(math.radians(a0))))
    step = (a1 - a0) / n
    for i in range(n):
        t0 = math.radians(a0 + i * step)
        t1 = math.radians(a0 + (i + 1) * step)
        k = 4.0 / 3.0 * math.tan((t1 - t0) / 4.0)
        p0 = (cx + r * math.cos(t0), cy + r * math.sin(t0))
        p3 = (cx + r * math.cos(t1), cy + r * math.sin(t1))
        p1 = (p0[0] - k * r * math.sin(t0), p0[1] + k * r * math.cos(t0))
        p2 = (p3[0] + k * r * math.sin(t1), p3[1] - k * r * math.cos(t1))
        d += "C %s %s %s %s %s %s " % (f(p1[0]), f(p1[1]), f(p2[0]), f(p2[1]), f(p3[0]), f(p3[1]))
    return d


def star_pts(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def place(body, cx, cy, size, rot=0, box=100.0, flip=False):
    """Draws a picture authored in a box x box square centred at (cx, cy), size px wide."""
    s = size / box
    t = "translate(%s %s)" % (f(cx), f(cy))
    if rot:
        t += " rotate(%s)" % f(rot)
    t += " scale(%s %s)" % (f(-s if flip else s), f(s))
    t += " translate(%s %s)" % (f(-box / 2), f(-box / 2))
    return '<g transform="%s">%s</g>' % (t, body)


def move(body, dx, dy, s=1.0, rot=0):
    t = "translate(%s %s)" % (f(dx), f(dy))
    if rot:
        t += " rotate(%s)" % f(rot)
    if s != 1.0:
        t += " scale(%s)" % f(s)
    return '<g transform="%s">%s</g>' % (t, body)


# Digits as strokes in a 10 x 16 box, for counts drawn into icons.
_DIG = {
    "0": "M 5 0 C 11.5 0 11.5 16 5 16 C -1.5 16 -1.5 0 5 0 Z",
    "1": "M 1.5 3.5 L 5.5 0 L 5.5 16",
    "2": "M 0.5 4 C 0.5 -1.2 9.5 -1.2 9.5 4 C 9.5 8 0 11.5 0 16 L 10 16",
    "3": "M 0.5 2 C 3 -1 10 -0.5 9.5 4 C 9 7 6 7.5 4 7.5 C 7 7.5 10 9 10 12 C 10 16.5 3 17 0 14",
    "4": "M 7.5 16 L 7.5 0 L 0 11 L 10 11",
    "5": "M 9.5 0 L 1.5 0 L 0.8 7 C 3 5.5 10 5 10 10.5 C 10 16.5 2 17 0 14",
    "6": "M 9 1 C 5 -1 0 2 0 10 C 0 14 2 16 5 16 C 8 16 10 14 10 11 C 10 8 8 6 5 6 C 2.5 6 0.5 7.5 0 10",
    "7": "M 0 0 L 10 0 L 3.5 16",
    "8": "M 5 7.5 C 0 7.5 0 0 5 0 C 10 0 10 7.5 5 7.5 C -0.5 7.5 -0.5 16 5 16 C 10.5 16 10.5 7.5 5 7.5 Z",
    "9": "M 1 15 C 5 17 10 14 10 6 C 10 2 8 0 5 0 C 2 0 0 2 0 5 C 0 8 2 10 5 10 C 7.5 10 9.5 8.5 10 6",
    "m": "M 0.5 16 L 0.5 8 C 0.5 4.5 5 4.5 5 8 L 5 16 M 5 8 C 5 4.5 9.5 4.5 9.5 8 L 9.5 16",
    "x": "M 1 6 L 9 16 M 9 6 L 1 16",
    "+": "M 5 4 L 5 14 M 0 9 L 10 9",
}


def text(s, cx, cy, h=14, fill="#ffffff", outline=OL):
    """A short count (digits, m, x, +) centred at (cx, cy), h px tall, light on a dark edge."""
    sc = h / 16.0
    adv = 13.0
    w = adv * len(s) - 3.0
    x0 = cx - w * sc / 2
    y0 = cy - h / 2
    under, over = "", ""
    for i, ch in enumerate(s):
        d = _DIG[ch]
        t = "translate(%s %s) scale(%s)" % (f(x0 + i * adv * sc), f(y0), f(sc))
        under += '<g transform="%s"><path d="%s" fill="none" stroke="%s" stroke-width="%s"/></g>' % (t, d, outline, f(7.5))
        over += '<g transform="%s"><path d="%s" fill="none" stroke="%s" stroke-width="%s"/></g>' % (t, d, fill, f(3.4))
    return under + over


def svg(width, height, sprites, comment, pivot="0.5 0.5", ppu=100):
    out = ['<?xml version="1.0" encoding="UTF-8"?>']
    out.append("<!-- %s -->" % comment)
    out.append('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s" data-ppu="%s" data-pivot="%s">' % (
        f(width), f(height), f(width), f(height), f(ppu), pivot))
    for name, body in sprites:
        out.append('  <g id="%s">%s</g>' % (name, body))
    out.append("</svg>")
    return "\n".join(out) + "\n"

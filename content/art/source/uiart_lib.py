"""Drawing helpers for the interface art: shapes as SVG strings in the subset the game reads."""
import math
import re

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


def _flatten(d):
    """Contours of an absolute M/L/H/V/C/Q/Z path as point lists (curves in 8 or 6 steps)."""
    toks = re.findall(r"[MLHVCQZ]|-?\d*\.?\d+(?:e-?\d+)?", d)
    contours, cur, i, cmd = [], [], 0, None
    pos = (0.0, 0.0)
    while i < len(toks):
        t = toks[i]
        if t in "MLHVCQZ":
            cmd = t
            i += 1
            if cmd == "Z":
                if cur:
                    contours.append(cur)
                cur = []
            continue
        n = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6, "Q": 4}[cmd]
        v = [float(x) for x in toks[i:i + n]]
        i += n
        if cmd == "M":
            if cur:
                contours.append(cur)
            cur = [(v[0], v[1])]
            pos = (v[0], v[1])
            cmd = "L"
        elif cmd in "LHV":
            p = (v[0], v[1]) if cmd == "L" else ((v[0], pos[1]) if cmd == "H" else (pos[0], v[0]))
            cur.append(p)
            pos = p
        elif cmd == "C":
            p0, p1, p2, p3 = pos, (v[0], v[1]), (v[2], v[3]), (v[4], v[5])
            for k in range(1, 9):
                u = k / 8.0
                a, b, c, e = (1 - u) ** 3, 3 * u * (1 - u) ** 2, 3 * u * u * (1 - u), u ** 3
                cur.append((a * p0[0] + b * p1[0] + c * p2[0] + e * p3[0], a * p0[1] + b * p1[1] + c * p2[1] + e * p3[1]))
            pos = p3
        elif cmd == "Q":
            p0, p1, p2 = pos, (v[0], v[1]), (v[2], v[3])
            for k in range(1, 7):
                u = k / 6.0
                a, b, c = (1 - u) ** 2, 2 * u * (1 - u), u * u
                cur.append((a * p0[0] + b * p1[0] + c * p2[0], a * p0[1] + b * p1[1] + c * p2[1]))
            pos = p2
    if cur:
        contours.append(cur)
    return contours


def _offset(contours, h):
    """Grows filled contours by h (miter joins, capped at 2h), keeping the first one's winding."""
    out = []
    ref = None
    for pts in contours:
        q = [p for k, p in enumerate(pts) if k == 0 or (abs(p[0] - pts[k - 1][0]) + abs(p[1] - pts[k - 1][1])) > 1e-6]
        if len(q) > 2 and abs(q[0][0] - q[-1][0]) + abs(q[0][1] - q[-1][1]) < 1e-6:
            q.pop()
        if len(q) < 3:
            continue
        area = sum(q[k][0] * q[(k + 1) % len(q)][1] - q[(k + 1) % len(q)][0] * q[k][1] for k in range(len(q)))
        if ref is None:
            ref = 1.0 if area > 0 else -1.0
        n = len(q)
        res = []
        for k in range(n):
            a, b, c = q[k - 1], q[k], q[(k + 1) % n]
            def nrm(p, r):
                dx, dy = r[0] - p[0], r[1] - p[1]
                L = math.hypot(dx, dy) or 1.0
                return (dy / L * ref, -dx / L * ref)
            n1, n2 = nrm(a, b), nrm(b, c)
            mx, my = n1[0] + n2[0], n1[1] + n2[1]
            ml = math.hypot(mx, my)
            if ml < 1e-6:
                res.append((b[0] + n1[0] * h, b[1] + n1[1] * h))
                continue
            cosh = ml / 2.0
            dist = min(h / max(cosh, 1e-6), 2.0 * h)
            res.append((b[0] + mx / ml * dist, b[1] + my / ml * dist))
        out.append(res)
    return out


def _outline_under(contours, sw, colour):
    grown = _offset(contours, sw / 2.0)
    if not grown:
        return ""
    d = " ".join("M " + " L ".join("%s %s" % (f(x), f(y)) for x, y in c) + " Z" for c in grown)
    return '<path d="%s" fill="%s"/>' % (d, colour)


def path(d, fill=None, stroke=None, sw=None, op=None, fop=None):
    # A filled and outlined shape is drawn as its grown silhouette in the outline's colour
    # under the fill: the look of a stroke for a fraction of a stroke's rasterising cost.
    if fill and stroke and op is None and fop is None and "Z" in d:
        return _outline_under(_flatten(d), sw if sw is not None else 3, stroke) + path(d, fill)
    return '<path d="%s"%s/>' % (d, attrs(fill, stroke, sw, op, fop))


def circle(cx, cy, r, fill=None, stroke=None, sw=None, op=None):
    # An outlined disc is drawn as a dark disc under a smaller one: the same look as a stroke,
    # at a fraction of what a stroke costs to rasterise.
    if fill and stroke and op is None:
        h = (sw if sw is not None else 3) / 2.0
        return circle(cx, cy, r + h, fill=stroke) + circle(cx, cy, max(r - h, 0.1), fill=fill)
    return '<circle cx="%s" cy="%s" r="%s"%s/>' % (f(cx), f(cy), f(r), attrs(fill, stroke, sw, op))


def ellipse(cx, cy, rx, ry, fill=None, stroke=None, sw=None, op=None, rot=None):
    if fill and stroke and op is None:
        h = (sw if sw is not None else 3) / 2.0
        return (ellipse(cx, cy, rx + h, ry + h, fill=stroke, rot=rot) +
                ellipse(cx, cy, max(rx - h, 0.1), max(ry - h, 0.1), fill=fill, rot=rot))
    t = ' transform="rotate(%s %s %s)"' % (f(rot), f(cx), f(cy)) if rot else ""
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s%s/>' % (
        f(cx), f(cy), f(rx), f(ry), attrs(fill, stroke, sw, op), t)


def poly(pts, fill=None, stroke=None, sw=None, op=None):
    if fill and stroke and op is None:
        return _outline_under([list(pts)], sw if sw is not None else 3, stroke) + poly(pts, fill)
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
    if fill and stroke and op is None:
        e = (sw if sw is not None else 3) / 2.0
        rb = r if r2 is None else r2
        return (path(rr_d(x - e, y - e, w + 2 * e, h + 2 * e, r + e, rb + e if rb else 0), fill=stroke) +
                path(rr_d(x + e, y + e, w - 2 * e, h - 2 * e, max(r - e, 0), max(rb - e, 0)), fill=fill))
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


def ring(cx, cy, ro, ri, fill):
    """A ring as one filled path (the inner circle runs backwards and cuts the hole)."""
    d = arc_d(cx, cy, ro, 0, 360) + "Z " + arc_d(cx, cy, ri, 360, 0) + "Z"
    return path(d, fill=fill)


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
_DIG = {  # polylines: few points keep the strokes cheap to rasterise; round joins round them
    "0": "M 5 0 L 8.5 1.5 L 10 5 L 10 11 L 8.5 14.5 L 5 16 L 1.5 14.5 L 0 11 L 0 5 L 1.5 1.5 Z",
    "1": "M 1.5 3.5 L 5.5 0 L 5.5 16",
    "2": "M 0.5 3.5 L 3 0.5 L 7 0.5 L 9.5 3.5 L 9 7 L 0 16 L 10 16",
    "3": "M 0.5 1 L 9 1 L 4 7 L 7.5 7.5 L 10 10.5 L 9 14.5 L 5.5 16 L 0 15",
    "4": "M 7.5 16 L 7.5 0 L 0 11 L 10 11",
    "5": "M 9.5 0.5 L 1.5 0.5 L 0.8 7 L 5.5 6 L 9 7.5 L 10 11 L 8.5 15 L 5 16 L 0 14.5",
    "6": "M 8.5 0.5 L 4 1.5 L 1 5 L 0 10 L 1 14.5 L 5 16 L 9 14.5 L 10 11 L 8.5 7.5 L 5 6.5 L 1.5 7.5 L 0 10",
    "7": "M 0 0.5 L 10 0.5 L 3.5 16",
    "8": "M 5 7.5 L 1.5 6 L 1 3 L 3 0.5 L 7 0.5 L 9 3 L 8.5 6 L 5 7.5 L 1 9 L 0 12.5 L 2 15.5 L 8 15.5 L 10 12.5 L 9 9 Z",
    "9": "M 1.5 15.5 L 6 14.5 L 9 11 L 10 6 L 9 1.5 L 5 0 L 1 1.5 L 0 5 L 1.5 8.5 L 5 9.5 L 8.5 8.5 L 10 6",
    "m": "M 0.5 16 L 0.5 6 M 0.5 8 L 2.5 5.5 L 5 6.5 L 5 16 M 5 8 L 7 5.5 L 9.5 6.5 L 9.5 16",
    "x": "M 1 6 L 9 16 M 9 6 L 1 16",
    "+": "M 5 4 L 5 14 M 0 9 L 10 9",
}


def text(s, cx, cy, h=14, fill="#ffffff", outline=OL):
    """A short count (digits, m, x, +) centred at (cx, cy), h px tall, light on a dark edge
    (outline None: one stroke of the fill colour, for dark digits on a light ground)."""
    sc = h / 16.0
    adv = 13.0
    w = adv * len(s) - 3.0
    x0 = cx - w * sc / 2
    y0 = cy - h / 2
    under, over = "", ""
    for i, ch in enumerate(s):
        d = _DIG[ch]
        t = "translate(%s %s) scale(%s)" % (f(x0 + i * adv * sc), f(y0), f(sc))
        if outline:
            under += '<g transform="%s"><path d="%s" fill="none" stroke="%s" stroke-width="%s"/></g>' % (t, d, outline, f(6.8))
        over += '<g transform="%s"><path d="%s" fill="none" stroke="%s" stroke-width="%s"/></g>' % (t, d, fill, f(3.4 if outline else 3.0))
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


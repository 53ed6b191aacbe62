"""The interface skin: panels, ribbon, buttons, toggles, bars, clock, marks, backdrops."""
from uiart_lib import *

BTN = {  # face, highlight, lip (shade), outline
    "green": ("#5cc83a", "#9be86a", "#34921c", "#1c4a0e"),
    "yellow": ("#ffcf2e", "#ffeb8a", "#d99a0c", "#6a3e06"),
    "blue": ("#3aa2f2", "#94d4ff", "#1e66b8", "#0e2f5a"),
    "red": ("#ee4a3a", "#ff9a88", "#b02216", "#520c06"),
    "grey": ("#b4b2aa", "#d8d6ce", "#86847c", "#46443e"),
}


def button(w, h, col, state, r=None, lip=7):
    face, hi, shade, ol = BTN["grey" if state == "disabled" else col]
    r = h / 2.6 if r is None else r
    drop = 5 if state == "pressed" else 0
    lipn = lip - drop
    s = ""
    # shadow under the button
    s += rrect(4, 6, w - 8, h - 8, r, fill="#000000", op=0.22)
    top = 3 + drop
    bh = h - 6 - drop
    s += rrect(3, top, w - 6, bh, r, fill=shade, stroke=ol, sw=3.5)
    s += rrect(6, top + 3, w - 12, bh - lipn - 6, r - 3, fill=face)
    s += rrect(12, top + 6, w - 24, (bh - lipn) * 0.28, (bh - lipn) * 0.14, fill=hi, op=0.85)
    if state == "pressed":
        s += rrect(6, top + 3, w - 12, bh - lipn - 6, r - 3, fill="#000000", op=0.12)
    return s


def round_button(d, col, state):
    face, hi, shade, ol = BTN["grey" if state == "disabled" else col]
    c = d / 2
    drop = 4 if state == "pressed" else 0
    R = c - 4
    s = circle(c, c + 3, R, fill="#000000", op=0.22)
    s += circle(c, c - 1 + drop, R - 1, fill=shade, stroke=ol, sw=3.5)
    s += circle(c, c - 4 + drop + (drop / 2), R - 6 + drop / 2, fill=face)
    s += ellipse(c, c - R * 0.5 + drop, R * 0.55, R * 0.22, fill=hi, op=0.85)
    if state == "pressed":
        s += circle(c, c - 2 + drop, R - 6, fill="#000000", op=0.12)
    return s


def leaf_shape(x, y, L, ang, col="#4fb03a", vein="#2a6e27"):
    body = path("M 0 0 C 10 -12 30 -12 40 0 C 30 12 10 12 0 0 Z", fill=col, stroke=OL, sw=2.2) + line([(2, 0), (34, 0)], stroke=vein, sw=1.6)
    return move(body, x, y, L / 40.0, ang)


def panels():
    S = 96
    wood = rrect(2, 2, S - 4, S - 4, 22, fill="#9a5a26", stroke=OL, sw=4)
    wood += rrect(8, 8, S - 16, S - 16, 16, fill="#c27c3a")
    wood += rrect(14, 14, S - 28, S - 28, 10, fill="#f3d69a", stroke="#7a4418", sw=3)
    for (x, y, a) in [(4, 4, 45), (92, 4, 135), (4, 92, -45), (92, 92, -135)]:
        wood += leaf_shape(x, y, 20, a)
    dark = rrect(2, 2, S - 4, S - 4, 22, fill="#0c1a10", stroke="#000000", sw=3, op=0.78)
    dark += rrect(6, 6, S - 12, S - 12, 18, stroke="#ffffff", sw=2, op=0.18)
    parch = rrect(2, 2, S - 4, S - 4, 20, fill="#fbeac0", stroke="#8a5a2a", sw=4)
    parch += rrect(10, 10, S - 20, S - 20, 12, stroke="#e2c486", sw=2.5)
    leafy = rrect(2, 2, S - 4, S - 4, 22, fill="#3c8a2c", stroke=OL, sw=4)
    leafy += rrect(9, 9, S - 18, S - 18, 15, fill="#5eb23e")
    leafy += rrect(14, 14, S - 28, S - 28, 10, fill="#e8f5c8", stroke="#2f6e20", sw=3)
    for (x, y, a) in [(4, 4, 45), (92, 4, 135), (4, 92, -45), (92, 92, -135)]:
        leafy += leaf_shape(x, y, 22, a, col="#8fd04a")
    return [("ui_panel_wood", wood), ("ui_panel_leafy", leafy), ("ui_panel_dark", dark), ("ui_panel_parchment", parch)]


def ribbon():
    W, H = 320, 80
    red, dark, hi = "#e8452e", "#9a2414", "#ff8a6a"
    s = poly([(0, 26), (44, 26), (44, 72), (0, 72), (16, 49)], fill=dark, stroke=OL, sw=3.5)
    s += poly([(W, 26), (W - 44, 26), (W - 44, 72), (W, 72), (W - 16, 49)], fill=dark, stroke=OL, sw=3.5)
    s += poly([(34, 62), (44, 72), (44, 62)], fill="#5a1008")
    s += poly([(W - 34, 62), (W - 44, 72), (W - 44, 62)], fill="#5a1008")
    s += rrect(30, 8, W - 60, 54, 6, fill=red, stroke=OL, sw=3.5)
    s += rrect(36, 13, W - 72, 10, 4, fill=hi, op=0.7)
    s += line([(36, 54), (W - 36, 54)], stroke=dark, sw=3)
    return [("ui_ribbon_title", s)]


def buttons():
    out = {}
    out["big"] = [("ui_btn_play_%s" % st, button(176, 96, "green", st, r=34, lip=9)) for st in ("normal", "pressed", "disabled")]
    small = []
    for col in ("yellow", "blue", "red", "green"):
        for st in ("normal", "pressed", "disabled"):
            small.append(("ui_btn_%s_%s" % (col, st), button(112, 64, col, st, r=22)))
    out["small"] = small
    rnd = []
    for st in ("normal", "pressed", "disabled"):
        rnd.append(("ui_btn_round_%s" % st, round_button(88, "yellow", st)))
    for st in ("normal", "pressed", "disabled"):
        drop = 4 if st == "pressed" else 0
        rnd.append(("ui_btn_round_blue_%s" % st, round_button(88, "blue", st)))
    for st in ("normal", "pressed", "disabled"):
        drop = 4 if st == "pressed" else 0
        arrow = path("M 58 %s L 36 %s L 36 %s L 22 %s L 36 %s L 36 %s L 58 %s Z" % tuple(f(v + drop) for v in (33, 33, 25, 41, 57, 49, 49)),
                     fill="#ffffff", stroke=OL, sw=3.5)
        rnd.append(("ui_btn_back_%s" % st, round_button(88, "blue", st) + arrow))
    for st in ("normal", "pressed", "disabled"):
        drop = 4 if st == "pressed" else 0
        x = line([(32, 27 + drop), (56, 51 + drop)], stroke=OL, sw=13) + line([(56, 27 + drop), (32, 51 + drop)], stroke=OL, sw=13)
        x += line([(32, 27 + drop), (56, 51 + drop)], stroke="#ffffff", sw=6.5) + line([(56, 27 + drop), (32, 51 + drop)], stroke="#ffffff", sw=6.5)
        rnd.append(("ui_btn_close_%s" % st, round_button(88, "red", st) + x))
    out["round"] = rnd
    return out


def toggles():
    sw = []
    for on in (True, False):
        for st in ("normal", "pressed"):
            track = "#5cc83a" if on else "#a8a49a"
            s = rrect(3, 6, 90, 44, 22, fill="#000000", op=0.2)
            s += rrect(3, 3, 90, 44, 22, fill=track, stroke=OL, sw=3.5)
            s += rrect(10, 8, 76, 10, 5, fill="#ffffff", op=0.25)
            kx = 70 if on else 26
            kr = 19 if st == "pressed" else 17
            s += circle(kx, 27, kr, fill="#000000", op=0.2)
            s += circle(kx, 25, kr, fill="#fff8e8" if st == "normal" else "#e8dcc0", stroke=OL, sw=3)
            s += ellipse(kx - 4, 19, 7, 4, fill="#ffffff", op=0.9)
            if on:
                s += line([(18, 25), (24, 31), (34, 17)], stroke="#ffffff", sw=4.5)
            else:
                s += line([(82, 19), (70, 31)], stroke="#ffffff", sw=4.5) + line([(70, 19), (82, 31)], stroke="#ffffff", sw=4.5)
            sw.append(("ui_switch_%s_%s" % ("on" if on else "off", st), s))
    box = []
    for on in (True, False):
        for st in ("normal", "pressed"):
            d = 3 if st == "pressed" else 0
            s = rrect(4, 8, 48, 46, 12, fill="#000000", op=0.2)
            s += rrect(4, 4 + d, 48, 46, 12, fill="#fff6dc" if st == "normal" else "#eadcb6", stroke=OL, sw=3.5)
            s += rrect(10, 10 + d, 36, 34, 8, stroke="#d8c08a", sw=2)
            if on:
                s += line([(14, 28 + d), (25, 40 + d), (48, 10 + d)], stroke=OL, sw=12)
                s += line([(14, 28 + d), (25, 40 + d), (48, 10 + d)], stroke="#4cc02a", sw=6)
            box.append(("ui_tickbox_%s_%s" % ("on" if on else "off", st), s))
    return sw, box


def bars():
    W, H = 192, 40
    frame = rrect(2, 2, W - 4, H - 4, 18, fill="#3a2410", stroke=OL, sw=4)
    frame += rrect(7, 7, W - 14, H - 14, 13, fill="#1a0e06", op=0.6)
    frame += rrect(8, 28, W - 16, 5, 2.5, fill="#ffffff", op=0.12)
    out = [("ui_bar_frame", frame)]
    for name, (c, hi, lo) in {"green": ("#5cc83a", "#a8f070", "#389a20"), "yellow": ("#ffd02a", "#fff08a", "#e09a0c"),
                              "red": ("#f0402e", "#ff9a80", "#b01c10"), "blue": ("#38a4f4", "#a0dcff", "#1c68c0"),
                              "brown": ("#b0703a", "#e0a870", "#7a4a22")}.items():
        s = rrect(7, 7, W - 14, H - 14, 13, fill=c)
        s += rrect(7, 21, W - 14, 12, 6, fill=lo, op=0.8)
        s += rrect(13, 10, W - 26, 6, 3, fill=hi, op=0.9)
        out.append(("ui_bar_fill_" + name, s))
    return out


def clock():
    D = 128
    c = D / 2
    face = circle(c, c + 3, 60, fill="#000000", op=0.22)
    face += circle(c, c, 58, fill="#fff8e4", stroke=OL, sw=5)
    face += circle(c, c, 50, stroke="#e8d4a0", sw=3)
    for i in range(12):
        a = math.radians(i * 30)
        r0, r1 = (40, 48) if i % 3 == 0 else (43, 48)
        face += line([(c + r0 * math.cos(a), c + r0 * math.sin(a)), (c + r1 * math.cos(a), c + r1 * math.sin(a))], stroke=OL, sw=3.5 if i % 3 == 0 else 2.2)
    fill = circle(c, c, 53, fill="#ffb02a", op=0.9) + circle(c, c, 53, stroke="#e07a10", sw=3)
    hand = line([(c, c), (c, c - 40)], stroke=OL, sw=5) + circle(c, c, 6, fill="#e8452e", stroke=OL, sw=2.5)
    return [("ui_clock_face", face), ("ui_clock_fill", fill), ("ui_clock_hand", hand)]


def countdown():
    D = 176
    c = D / 2
    s = ""
    for i in range(12):
        a0 = i * 30 - 6
        pts = [(c, c)]
        for a in (a0, a0 + 12):
            pts.append((c + 86 * math.cos(math.radians(a)), c + 86 * math.sin(math.radians(a))))
        s += poly(pts, fill="#fff4a0", op=0.55)
    s += circle(c, c + 4, 62, fill="#000000", op=0.25)
    s += circle(c, c, 62, fill="#ffb81e", stroke=OL, sw=5)
    s += circle(c, c - 3, 53, fill="#ffd84a")
    s += ellipse(c - 14, c - 34, 22, 9, fill="#fff6c0", op=0.9, rot=-18)
    return [("ui_countdown_disc", s)]


def badge():
    D = 128
    c = D / 2
    s = poly([(38, 84), (26, 122), (42, 114), (50, 126), (58, 90)], fill="#d8302a", stroke=OL, sw=3)
    s += poly([(90, 84), (102, 122), (86, 114), (78, 126), (70, 90)], fill="#d8302a", stroke=OL, sw=3)
    s += poly(star_pts(c, 58, 56, 28), fill="#000000", op=0.2)
    s += poly(star_pts(c, 54, 56, 28), fill="#ffc21e", stroke=OL, sw=4.5)
    s += poly(star_pts(c, 56, 40, 20), fill="#ffe066")
    s += ellipse(c - 12, 36, 10, 5, fill="#ffffff", op=0.85, rot=-30)
    return [("ui_badge_new_best", s)]


def tabs():
    W, H = 160, 56
    out = []
    for name, col, hi in (("ui_tab_on", "#fbeac0", "#ffffff"), ("ui_tab_off", "#c9a66a", "#e2c48c")):
        s = rrect(3, 3, W - 6, H, 18, fill=col, stroke=OL, sw=3.5, r2=0)
        s += rrect(12, 9, W - 24, 8, 4, fill=hi, op=0.6)
        out.append((name, s))
    return out


def marks():
    s48 = {}
    s48["ui_check"] = line([(8, 26), (19, 38), (40, 10)], stroke=OL, sw=13) + line([(8, 26), (19, 38), (40, 10)], stroke="#5cd22e", sw=7)
    lock = path("M 15 22 L 15 15 C 15 3 33 3 33 15 L 33 22", stroke=OL, sw=10) + path("M 15 22 L 15 15 C 15 3 33 3 33 15 L 33 22", stroke="#c8ccd4", sw=5)
    lock += rrect(8, 20, 32, 24, 6, fill="#ffc21e", stroke=OL, sw=3.5)
    lock += circle(24, 30, 4, fill=OL) + line([(24, 31), (24, 38)], stroke=OL, sw=3.5)
    s48["ui_lock"] = lock
    s48["ui_dot_red"] = circle(24, 26, 19, fill="#000000", op=0.2) + circle(24, 24, 19, fill="#ee2e22", stroke="#ffffff", sw=3.5) + circle(24, 24, 21, stroke=OL, sw=1.5) + ellipse(18, 15, 7, 4, fill="#ffffff", op=0.55, rot=-25)
    arrow_r = poly([(8, 16), (24, 16), (24, 6), (42, 24), (24, 42), (24, 32), (8, 32)], fill="#ffffff", stroke=OL, sw=3.5)
    s48["ui_arrow_right"] = arrow_r
    s48["ui_arrow_left"] = poly([(40, 16), (24, 16), (24, 6), (6, 24), (24, 42), (24, 32), (40, 32)], fill="#ffffff", stroke=OL, sw=3.5)
    s48["ui_arrow_down"] = poly([(16, 8), (16, 24), (6, 24), (24, 42), (42, 24), (32, 24), (32, 8)], fill="#ffffff", stroke=OL, sw=3.5)
    s48["ui_arrow_up"] = poly([(16, 40), (16, 24), (6, 24), (24, 6), (42, 24), (32, 24), (32, 40)], fill="#ffffff", stroke=OL, sw=3.5)
    x = line([(12, 12), (36, 36)], stroke=OL, sw=14) + line([(36, 12), (12, 36)], stroke=OL, sw=14)
    x += line([(12, 12), (36, 36)], stroke="#ffffff", sw=7) + line([(36, 12), (12, 36)], stroke="#ffffff", sw=7)
    s48["ui_close"] = x
    s48["ui_plus"] = line([(24, 8), (24, 40)], stroke=OL, sw=14) + line([(8, 24), (40, 24)], stroke=OL, sw=14) + line([(24, 8), (24, 40)], stroke="#5cd22e", sw=7) + line([(8, 24), (40, 24)], stroke="#5cd22e", sw=7)
    return list(s48.items())


def scrim():
    return [("ui_scrim", '<rect x="0" y="0" width="16" height="16" fill="#000000" opacity="0.62"/>'),
            ("ui_white", '<rect x="0" y="0" width="16" height="16" fill="#ffffff"/>')]


def backdrop(sky, bands, hills, trees, fg):
    W, H = 320, 180
    s = '<rect x="0" y="0" width="%d" height="%d" fill="%s"/>' % (W, H, sky[0])
    for i, c in enumerate(sky[1:]):
        s += '<rect x="0" y="%s" width="%d" height="%s" fill="%s"/>' % (f(30 + i * 22), W, f(22 if i < len(sky) - 2 else H), c)
    s += circle(250, 48, 26, fill=bands, op=0.35) + circle(250, 48, 17, fill=bands, op=0.6)
    # far hills
    s += path("M 0 120 C 40 92 80 96 120 112 C 160 128 200 92 250 100 C 280 104 300 110 320 104 L 320 180 L 0 180 Z", fill=hills[0])
    # palm silhouettes
    for (x, h, lean) in ((38, 86, 6), (96, 64, -4), (214, 92, -6), (290, 70, 5)):
        top = (x + lean, 180 - h)
        s += path("M %s 180 Q %s %s %s %s" % (f(x - 3), f(x + lean * 0.2), f(180 - h / 2), f(top[0]), f(top[1])), stroke=trees, sw=5)
        for a in (-160, -120, -60, -20, 20, 160):
            ex = top[0] + 26 * math.cos(math.radians(a))
            ey = top[1] + 26 * math.sin(math.radians(a)) + 10
            mx = top[0] + 14 * math.cos(math.radians(a))
            my = top[1] + 14 * math.sin(math.radians(a)) - 3
            s += path("M %s %s Q %s %s %s %s" % (f(top[0]), f(top[1]), f(mx), f(my), f(ex), f(ey)), stroke=trees, sw=6)
    s += path("M 0 150 C 50 128 90 140 140 146 C 190 152 230 128 320 140 L 320 180 L 0 180 Z", fill=hills[1])
    # foreground leaves
    for (x, y, a, L) in ((0, 180, -60, 70), (20, 180, -30, 60), (320, 180, -120, 70), (300, 180, -150, 60), (0, 0, 40, 60), (320, 0, 140, 60)):
        s += move(path("M 0 0 C 10 -14 30 -14 40 0 C 30 14 10 14 0 0 Z", fill=fg), x, y, L / 40.0, a)
    return s


def backdrops():
    g0 = backdrop(["#8fe0f0", "#a6e8e6", "#c0eed8", "#d8f4c6"], "#fffbd0", ("#7ac85a", "#4f9e3c"), "#3c7e2e", "#2f6a24")
    b0 = backdrop(["#3a7ed8", "#4690e0", "#56a4e6", "#6ab8ea"], "#d8f0ff", ("#2c62b0", "#1f4c94"), "#1a4288", "#143670")
    # drawn at 320 x 180 and stored at 240 x 135: it is stretched over the screen anyway
    g, b = (move(x, 0, 0, 0.75) for x in (g0, b0))
    return [("ui_backdrop_green", g), ("ui_backdrop_blue", b)]

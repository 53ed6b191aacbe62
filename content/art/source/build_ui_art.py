"""Writes the interface art files into content/art/ (run from anywhere: python3 build_ui_art.py)."""
import os
import sys

sys.dont_write_bytecode = True  # keep the content folder free of caches

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uiart_lib import *  # noqa: E402
import uiart_pics as P  # noqa: E402
import uiart_skin as K  # noqa: E402

W = "#ffffff"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
FILES = {}


def emit(name, w, h, sprites, comment, pivot="0.5 0.5", ppu=100):
    FILES[name] = svg(w, h, sprites, comment, pivot, ppu)


def icon(body, size=80, pad=4):
    return place(body, size / 2, size / 2, size - 2 * pad)


def ui_icons():
    I = {
        "banana": P.banana(), "bananas_more": P.bunch() + place(P.text("+", 50, 50, 30) if False else "", 0, 0, 1),
        "heart_gold": P.gold_heart(), "heart_red": P.heart(), "one_up": P.heart() + P.text("+", 72, 70, 22),
        "pause": P.pause(), "play": P.play(), "home": P.home(), "restart": P.restart(), "shop": P.bag(),
        "missions": P.scroll(), "stats": P.stats(), "leaderboards": P.podium(), "options": P.gear(),
        "credits": P.people(), "sound_on": P.speaker(True), "sound_off": P.speaker(False) + place(P.slash(), 62, 50, 60),
        "music_on": P.note(), "music_off": P.note() + P.slash(), "cloud_on": P.cloud() + P.line([(38, 60), (48, 68), (64, 50)], stroke="#4cc02a", sw=6),
        "cloud_off": P.cloud("#d8d8d8") + P.slash(), "tutorial": P.hand(), "sign_in": P.person("in"), "sign_out": P.person("out"),
        "share": P.share(), "rate": P.star(), "video": P.tv(), "film": P.film(), "magnet": P.magnet(), "banana_dash": P.dash(P.banana()),
        "water_bounce": P.drop_up(), "power_dash": P.bolt(), "power_dash_red": P.bolt("#ff4a2e"), "fist": P.fist(),
        "ride_energy": P.boar(), "cheetah": P.cheetah(), "cheetah_x2": P.x2(P.cheetah()),
        "shop_parachutes": P.parachute_icon(), "shop_hats": P.top_hat(), "shop_utilities": P.paw(),
        "shop_powerups": P.bolt(), "shop_bananas": P.bunch(), "shop_hearts": P.gold_heart(),
        "treasure": P.chest(), "gift": P.gift(), "lock": "", "star": P.star(),
    }
    I["bananas_more"] = P.bunch() + P.rrect(62, 62, 34, 34, 12, fill="#5cc83a", stroke=OL, sw=4) + P.text("+", 79, 79, 24)
    I["hearts_more"] = P.gold_heart() + P.rrect(62, 62, 34, 34, 12, fill="#5cc83a", stroke=OL, sw=4) + P.text("+", 79, 79, 24)
    I["shop_powerups"] = P.star("#38a4f4") + place(P.bolt(), 50, 54, 50)
    del I["lock"]
    return [("ui_icon_" + k, icon(v)) for k, v in I.items()]


def deaths():
    D = 200
    wave = '<rect x="0" y="0" width="200" height="200" fill="#8fe0f0" opacity="0"/>'
    wave = circle(100, 100, 94, fill="#bfeaf4", stroke=OL, sw=5)
    wave += path("M 14 150 L 186 150 L 182 168 C 150 196 50 196 18 168 Z", fill="#7ac85a", stroke=OL, sw=4)
    wave += place(P.ape_head("scared"), 138, 104, 88)
    heap = path("M 8 150 C 4 110 20 60 50 40 C 70 30 84 50 86 80 C 96 100 100 130 96 150 Z", fill="#ffd83a", stroke=OL, sw=4)
    for (x, y, r) in ((26, 140, 0), (40, 104, 30), (70, 136, 10), (64, 84, 50), (40, 62, 20), (88, 118, -20)):
        heap += place(P.banana(), x, y, 50, rot=r)
    wave += heap
    water = circle(100, 100, 94, fill="#bfeaf4", stroke=OL, sw=5)
    water += place(P.ape_head("scared"), 100, 106, 80)
    water += path("M 6 122 C 40 108 60 134 100 120 C 140 106 160 132 194 118 L 190 140 C 180 174 140 196 100 196 C 60 196 20 174 10 140 Z", fill="#38a4f4", stroke=OL, sw=5)
    water += path("M 30 150 C 50 140 70 158 90 148", stroke=W, sw=5) + path("M 110 168 C 130 158 150 176 170 164", stroke=W, sw=5)
    for (x, y, r) in ((50, 84, 8), (150, 80, 9), (36, 60, 5), (166, 56, 6), (70, 56, 4)):
        water += circle(x, y, r, fill=W, stroke=OL, sw=3)
    crash = circle(100, 100, 94, fill="#f8e0a0", stroke=OL, sw=5)
    crash += place(P.log(), 140, 140, 120)
    crash += place(P.ape_head("dizzy"), 86, 112, 92, rot=-15)
    for (x, y, s) in ((46, 46, 28), (90, 30, 24), (132, 48, 30)):
        crash += poly(star_pts(x, y, s / 2, s / 4.5), fill="#ffd02a", stroke=OL, sw=3.5)
    crash += path(arc_d(90, 56, 40, 200, 340), stroke="#ffffff", sw=4)
    return [("ui_death_banana_wave", wave), ("ui_death_water", water), ("ui_death_crash", crash)]


def build_skin():
    emit("ui_panels.svg", 96, 96, K.panels(), "Nine-slice panels, 96 x 96 px, even borders of 24 px; pivot at the centre.")
    emit("ui_ribbon.svg", 320, 80, K.ribbon(), "Title ribbon, 320 x 80 px; stretches between x 64 and 256 only.")
    b = K.buttons()
    emit("ui_buttons_big.svg", 176, 96, b["big"], "The big green play button, 176 x 96 px, nine-slice border 44; pivot at the centre.")
    emit("ui_buttons.svg", 112, 64, b["small"], "Buttons in four colours and three looks, 112 x 64 px, nine-slice border 28.")
    emit("ui_buttons_round.svg", 88, 88, b["round"], "Round buttons, 88 x 88 px: icon bases, back and close.")
    sw, box = K.toggles()
    emit("ui_switch.svg", 96, 56, sw, "Switch toggles, 96 x 56 px.")
    emit("ui_tickbox.svg", 56, 56, box, "Tick box toggles, 56 x 56 px.")
    emit("ui_bar.svg", 192, 40, K.bars(), "Progress bar frame and fills, 192 x 40 px, nine-slice border 18 (height kept at 40).")
    emit("ui_clock.svg", 128, 128, K.clock(), "The revive's radial clock, 128 x 128 px.")
    emit("ui_countdown.svg", 176, 176, K.countdown(), "The 3-2-1 countdown disc, 176 x 176 px.")
    emit("ui_badge.svg", 128, 128, K.badge(), "The new-best star badge, 128 x 128 px.")
    emit("ui_tab.svg", 160, 56, K.tabs(), "Tabs, 160 x 56 px, open at the bottom; nine-slice border 20 at the sides and top.")
    emit("ui_marks.svg", 48, 48, K.marks(), "Small marks, 48 x 48 px.")
    emit("ui_scrim.svg", 16, 16, K.scrim(), "A flat 16 x 16 px square to stretch over the screen.")
    emit("ui_backdrop.svg", 240, 135, K.backdrops(), "Menu backdrops, 240 x 135 px (16:9), stretched to the screen.")
    emit("ui_icons.svg", 80, 80, ui_icons(), "Interface icons, 80 x 80 px; pivot at the centre.")
    emit("ui_death.svg", 200, 200, deaths(), "The score screen's pictures of the three ways to die, 200 x 200 px.")


if __name__ == "__main__":
    build_skin()
    try:
        import build_items  # noqa: F401
        build_items.build(emit)
    except ImportError:
        pass
    for name, text_ in FILES.items():
        with open(os.path.join(OUT, name), "w") as fh:
            fh.write(text_)
    print("wrote %d files" % len(FILES))

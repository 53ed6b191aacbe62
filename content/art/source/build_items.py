"""Mission icons, shop item icons, and the hats and parachutes worn by the ape in the run."""
import json
import os
import re

from uiart_lib import *
import uiart_pics as P
import uiart_hats as H
import uiart_chutes as C

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
W = "#ffffff"


def mission_icon_names():
    src = open(os.path.join(ROOT, "src/game/progression/MissionCatalogue.cpp")).read()
    src = src[src.index("void buildMissionCatalogue"):]
    src = re.sub(r'"\s*\n\s*"', "", src)
    names = []
    for lit in re.findall(r'"([^"]*)"', src):
        if not lit.startswith("ct") and lit not in names:
            names.append(lit)
    return names


AREA_BG = {"underwater": ("#5cb8f0", "#2a7ac8"), "cave": ("#b89a80", "#7a5a44"), "treetop": ("#a8e070", "#5a9a2a"),
           "beach": ("#ffe08a", "#e0a840"), "jungle": ("#8ed860", "#3c8a2c"), "any": ("#ffc860", "#e08a1e")}

# keyword (in the lower-cased name) -> picture; the first two found are drawn, in this order of priority
SUBJECTS = [
    ("rainbow", P.rainbow_banana), ("bananarock", P.banana_rock), ("treasure", P.chest), ("stalactite", P.stalactite),
    ("skull", P.skull), ("spiderweb", P.web), ("barrel", P.barrel), ("bat", P.bat), ("boar", P.boar), ("hog", P.boar),
    ("toucan", P.toucan), ("turtle", P.turtle), ("tourtle", P.turtle), ("snake", P.snake), ("canopy", P.snake),
    ("giraffe", P.giraffe), ("leopard", P.cheetah), ("cheetah", P.cheetah), ("flower", P.flower), ("liana", P.liana),
    ("vines", P.liana), ("rope", P.liana), ("piranha", P.piranha), ("blowfish", P.blowfish), ("squid", P.squid),
    ("crocodile", P.croc), ("current", P.current), ("electrocuted", P.bolt), ("lava", P.lava), ("crab", P.crab),
    ("frog", P.frog), ("coconut", P.coconut), ("balloon", P.balloon), ("ballons", P.balloon), ("sandcastle", P.sand_castle),
    ("makoacolada", P.cocktail), ("divingequipment", P.goggles), ("minerhat", P.miner), ("hat", P.hat_pic),
    ("parachute", P.glide), ("leaf", P.leaf_pic), ("glide", P.glide), ("revive", P.halo), ("fullpowerbar", P.full_bar),
    ("doublebanana", lambda: P.x2(P.banana())), ("powerups", lambda: P.star("#38a4f4") + place(P.bolt(), 50, 54, 50)),
    ("dashdownwards", P.arrow_down), ("powerdash", P.fist), ("dash", P.fist), ("bouncetreetop", P.tree_bounce),
    ("ofthetrees", P.tree_bounce), ("touchtheground", P.drop_up), ("obstacle", P.log), ("bump", P.log),
    ("enem", P.blowfish), ("banana", P.bunch), ("eat", P.bunch), ("get60", P.bunch),
    ("reach", None), ("meter", None), ("run", None),
]
AREAS = [("underwater", P.waves), ("cave", P.cave), ("treetop", P.palm), ("beach", P.beach), ("jungle", P.jungle)]
BEACH_WORDS = ("crab", "frog", "coconut", "snake", "balloon", "ballons", "sandcastle", "makoacolada", "canopy")


def flag():
    s = P.line([(30, 94), (30, 10)], stroke=OL, sw=10) + P.line([(30, 94), (30, 10)], stroke="#c8ccd4", sw=5)
    s += path("M 32 12 C 50 4 62 22 82 14 L 82 48 C 62 56 50 38 32 46 Z", fill="#ee3a2e", stroke=OL, sw=5)
    s += ellipse(30, 92, 22, 6, fill="#7ac85a", stroke=OL, sw=4)
    return s


# The count from the name drawn in the badge (dark digits at the bottom); False leaves the
# count to the mission's text and saves about a third of the badges' rasterising.
COUNTS = True


def mission_icon(name):
    low = name.lower().replace("-", "").replace(" ", "")
    rest = re.sub(r"^mr_\d+_", "", low)
    area = next((a for a, _ in AREAS if a in rest), None)
    if area is None and any(w in rest for w in BEACH_WORDS):
        area = "beach"
    light, dark = AREA_BG[area or "any"]
    pics, seen = [], set()
    for key, pic in SUBJECTS:
        if key in rest and (pic is None or pic not in seen):
            if key in ("bat",) and "combat" in rest:
                continue
            if pic is None:
                pic = flag
            if pic in seen:
                continue
            seen.add(pic)
            pics.append((key, pic))
        if len(pics) == 2:
            break
    areapic = dict(AREAS)
    if not pics:
        pics = [(area, areapic[area])] if area else [("flag", flag)]
    elif area and any(w in rest for w in ("enter", "visit", "access")) and pics[0][1] is flag:
        pics = [(area, areapic[area])]
    negative = any(w in rest for w in ("dont", "never", "avoid", "skip", "without", "orless"))
    # a count: the first number of the name after its catalogue prefix
    num = None
    if name.startswith("MR_"):
        m = re.search(r"(\d+)", rest)
        if m:
            num = m.group(1)
            if ("meter" in rest or re.search(r"\d+m", rest) or rest.startswith("reach")) and len(num) <= 4:
                num += "m"
            if len(num) > 5:
                num = num[:5]
    tier = None
    if not name.startswith("MR_"):
        m = re.search(r"(\d)\.?$", name.replace(" copy", ""))
        tier = int(m.group(1)) if m else None
    s = circle(32, 32, 29.5, fill=light) + ring(32, 32, 31, 28.5, OL)
    if not COUNTS:
        num = None
    cy = 27 if num or tier else 31
    size = 38 if num or tier else 42
    main = pics[0][1]()
    s += place(main, 30 if len(pics) > 1 else 32, cy, size)
    if negative:
        s += place(P.no_sign(), 30 if len(pics) > 1 else 32, cy, size + 2, op=None) if False else place(P.no_sign(), 30 if len(pics) > 1 else 32, cy, size + 2)
    if len(pics) > 1:
        s += circle(49, 14, 11.5, fill=W, stroke=OL, sw=2) + place(pics[1][1](), 49, 14, 18)
    if num and COUNTS:
        s += P.text(num, 32, 52, 11 if len(num) <= 4 else 9.5, fill=OL, outline=None)
    if tier:
        for i in range(tier):
            x = 32 + (i - (tier - 1) / 2) * 11
            s += poly(star_pts(x, 53, 6, 2.6), fill="#ffd02a", stroke=OL, sw=1.5)
    return s


def missions(emit):
    names = mission_icon_names()
    sprites = [(n, mission_icon(n)) for n in names]
    half = (len(sprites) + 1) // 2
    emit("ui_missions_a.svg", 64, 64, sprites[:half], "Mission icons (first half of the catalogue's icon names), 64 x 64 px; pivot at the centre.")
    emit("ui_missions_b.svg", 64, 64, sprites[half:], "Mission icons (second half of the catalogue's icon names), 64 x 64 px; pivot at the centre.")
    return names


HEAD_C = (44, 52)  # the head's centre on a hat's canvas
CHUTE_O = (80, 92)  # the point between the hands on a parachute's canvas


def items(emit):
    data = json.load(open(os.path.join(ROOT, "content/items.json")))
    hat_run, hat_icons = [], []
    for h in data["hats"]:
        key = h["ingameAssetUrl"][len("hat_"):]
        body = H.HATS[key]()
        hat_run.append((h["ingameAssetUrl"], move(body, HEAD_C[0], HEAD_C[1])))
        head = move(P.ape_head("plain"), -25, -25, 0.5)
        icon = circle(40, 40, 37, fill="#fbeac0") + move(head + body, 40, 52, 1.0)
        hat_icons.append((h["icon"], icon))
    chute_run, chute_icons = [], []
    for c in data["parachutes"]:
        key = c["ingameAssetUrl"][len("parachute_"):]
        body = C.CHUTES[key]()
        chute_run.append((c["ingameAssetUrl"], move(body, CHUTE_O[0], CHUTE_O[1])))
        head = move(P.ape_head("plain"), -25, -25, 0.5)
        icon = circle(40, 40, 37, fill="#cdeefa") + move(body + move(head, 0, 14), 40, 54, 0.5)
        chute_icons.append((c["icon"], icon))
    emit("ui_hats_run.svg", 88, 80, hat_run, "Hats worn in the run, at 100 px per unit: the pivot (44, 52) is the centre of the ape's head.", pivot="0.5 0.35")
    emit("ui_parachutes_run.svg", 160, 100, chute_run, "Parachutes held in the run, at 100 px per unit: the pivot (80, 92) is the point between the ape's hands.", pivot="0.5 0.08")
    emit("ui_shop_hats.svg", 80, 80, hat_icons, "Shop icons of the hats, 80 x 80 px; pivot at the centre.")
    emit("ui_shop_parachutes.svg", 80, 80, chute_icons, "Shop icons of the parachutes, 80 x 80 px; pivot at the centre.")
    pics = {
        "shop_powerup_rainbow_banana": P.rainbow_banana(), "shop_powerup_toucan": P.toucan(), "shop_powerup_magnet": P.magnet(),
        "shop_powerup_boar": P.boar(), "shop_powerup_giraffe": P.giraffe(), "shop_powerup_glide": P.glide(),
        "shop_powerup_turtle": P.turtle(), "shop_powerup_treasure": P.chest(), "shop_powerup_snake": P.snake(),
        "shop_utility_one_up": P.heart(), "shop_utility_simple_boost": P.cheetah(), "shop_utility_double_boost": P.x2(P.cheetah()),
        "shop_utility_full_power_bar": P.full_bar(), "shop_utility_water_bounce": P.drop_up(),
        "shop_utility_double_banana": P.x2(P.banana()), "shop_utility_banana_dash": P.dash(P.banana()),
        "shop_free_bananas": P.bunch() + place(P.film(), 74, 78, 40), "shop_free_heart": P.gold_heart() + place(P.film(), 74, 78, 40),
    }
    wanted = [p["icon"] for p in data["powerUps"]] + [u["icon"] for u in data["utilities"]] + [o["icon"] for o in data["freeOffers"].values()]
    assert sorted(wanted) == sorted(pics), set(wanted) ^ set(pics)
    emit("ui_shop_items.svg", 80, 80, [(n, place(pics[n], 40, 40, 72)) for n in wanted], "Shop icons of the power-ups, utilities and free offers, 80 x 80 px; pivot at the centre.")


def glide_bare(emit):
    src = open(os.path.join(ROOT, "content/art/ape.svg")).read()
    m = re.search(r'<g id="ape_glide">(.*?)</g>\s*\n', src, re.S)
    body = m.group(1)
    body = body[: body.index('<path d="M 11.1 30.2')]  # the leaf and its veins close the group
    FILES_COMMENT = "The gliding ape without the leaf, for drawing a parachute above him: canvas 140 x 150 px at 100 px per unit, pivot at the feet like ape.svg."
    emit("ape_glide_bare.svg", 140, 150, [("ape_glide_bare", body)], FILES_COMMENT, pivot="0.5 0")


def build(emit):
    missions(emit)
    items(emit)
    glide_bare(emit)

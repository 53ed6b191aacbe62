#!/usr/bin/env python3
"""Writes the world content: object templates, the pool and particle tables and the scene
library, from the compact descriptions below.

    python3 tools/scene_author.py [content_dir]

Geometry (world units, scene origin on the area's floor): the ground's top is at 0.46, a
platform level is 1.22 higher, a tile is 1.28 wide. Every piece starts and ends on ground.
Gap widths follow the ape's reach (content notes): a plain jump at 4.2 clears about 1.5, a
jump with a glide about 3.3; difficulty 3 is met from 5.2 and 4 from 7.1 units per second.

The JSON files in the content folder are the source of truth; this script only adds what
is missing. A file it would write that already exists is left as it is (the same content:
nothing to do; other content: a hand edit, reported as kept), and it deletes nothing, so
running it never loses a hand-edited template or a hand-added scene piece (the Jungle has
pieces that exist only as JSON). To have the script regenerate a file of its own, delete
that file and run it again; to change a piece by hand, edit its JSON. A new piece gets the
next free scene index above every piece in the folder. The check tests/cli/scene_author.sh
runs the script on a copy of the content and fails if anything changes.
"""
import colorsys
import json
import os
import sys

CONTENT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
TILE = 1.28
GROUND = 0.46
LEVEL = 1.22

MRID = {}
with open(os.path.join(os.path.dirname(__file__), "..", "src", "game", "objects", "MRId.h")) as f:
    for line in f:
        line = line.strip()
        if "=" in line and line.endswith(",") and line[0].isupper():
            name, value = line[:-1].split("=")
            MRID[name.strip()] = int(value)

AREAS = {"cave": -1, "jungle": 0, "treetop": 1, "underwater": 2, "beach": 3}


def colour(i, area_shift=0.0):
    r, g, b = colorsys.hsv_to_rgb(((i * 0.61803) + area_shift) % 1.0, 0.65, 0.85)
    return "#%02x%02x%02x" % (int(r * 255), int(g * 255), int(b * 255))


def r3(v):
    return round(v, 4)


# ---------------------------------------------------------------------------------------
# Object templates: (id, component type, size [w, h], collider tag or None, halfSize,
# extra component fields, mrType, persistAfterScene)
# ---------------------------------------------------------------------------------------
OBJECTS = {
    "common": [
        ("BANANA", "Pickup", (0.3, 0.3), None, 0.3, {"radius": 0.12, "collisionHeight": 0.15}, None, False),
        ("BANANA_RAINBOW", "Pickup", (0.34, 0.34), None, 0.3, {"radius": 0.14, "collisionHeight": 0.17}, None, False),
        ("BANANA_SPAWN", "Pickup", (0.3, 0.3), None, 0.3, {"radius": 0.12, "collisionHeight": 0.15}, None, False),
        ("BANANA_SCORE", "MRObject", (0.3, 0.3), None, 0.3, {}, None, False),
        ("BANANA_PEEL", "MRObject", (0.3, 0.15), None, 0.3, {}, None, False),
        ("MAGNET", "Pickup", (0.45, 0.45), None, 0.4, {"radius": 0.25, "collisionHeight": 0.22}, None, False),
        ("TREASURE", "Pickup", (0.8, 0.6), None, 0.6, {"radius": 0.4, "collisionHeight": 0.3}, 211, False),
        ("BEACH_ROCKET", "Pickup", (0.6, 1.2), None, 0.6, {"radius": 0.35, "collisionHeight": 0.6}, 238, False),
        ("BALLOON_SMALL", "Pickup", (0.7, 0.9), None, 0.6, {"radius": 0.35, "collisionHeight": 0.45}, 302, True),
        ("BALLOON_BIG", "Pickup", (1.0, 1.3), None, 0.8, {"radius": 0.5, "collisionHeight": 0.65}, 303, True),
    ],
    "jungle": [
        ("GRASS", "Pickup", (0.6, 0.25), None, 0.4, {"radius": 0.3}, 204, False),
        ("LOG", "Obstacle", (0.9, 0.6), "PlatformObstacle", 0.6, {"hitReactionType": 1, "bananas": 0}, 9, False),
        ("ROCK", "Obstacle", (0.8, 0.8), "PlatformObstacle", 0.6, {"hitReactionType": 2}, 6, False),
        ("BUSH", "Obstacle", (0.9, 0.5), "Obstacle", 0.6, {"hitReactionType": 0}, 11, False),
        ("HALF_TREE", "Obstacle", (1.0, 1.0), "PlatformObstacle", 0.7, {"hitReactionType": 3}, 13, False),
        ("SIDE_TREE", "Obstacle", (0.7, 1.1), "PlatformObstacle", 0.6, {"hitReactionType": 3}, 14, False),
        ("AZTEC", "Obstacle", (1.0, 1.1), "PlatformObstacle", 0.7, {"hitReactionType": 2, "bananas": 5}, 7, False),
        ("TOMB", "Obstacle", (0.8, 0.7), "PlatformObstacle", 0.6, {"hitReactionType": 2}, 29, False),
        ("SPIKE", "Obstacle", (0.8, 0.35), "Obstacle", 0.6, {"killonHit": True, "explode": False}, 100, False),
        ("BATS", "Obstacle", (0.8, 0.5), "Obstacle", 0.6, {"slowOnHit": 0.6, "explode": False}, 202, False),
        ("SPIDER_WEB", "Obstacle", (0.9, 0.9), "Obstacle", 0.6, {"slowOnHit": 0.6, "explode": False}, 203, False),
        ("SLOW_BARREL", "Obstacle", (0.7, 0.8), "Obstacle", 0.6, {"slowOnHit": 0.6}, 201, False),
        ("TWISTED_FLOWER", "MRObject", (0.6, 0.5), "Obstacle", 0.5, {}, 10, False),
        ("ROPE", "Obstacle", (0.12, 2.4), "Obstacle", 1.0, {"explode": False, "hitReactionType": 3}, None, False),
        ("CAVE", "Obstacle", (2.6, 1.2), "PlatformObstacle", 2.0, {"hitReactionType": 3}, 5, False),
        ("PIPE", "Obstacle", (1.6, 1.1), "PlatformObstacle", 1.5, {"hitReactionType": 3}, 16, False),
        ("START_BARREL", "MRObject", (0.7, 0.9), None, 0.5, {}, 205, False),
        ("ANIMAL_TOUCAN", "MRObject", (0.8, 0.6), None, 1.0, {}, 37, True),
        ("PIRANHA_TOUCAN", "Obstacle", (0.5, 0.4), "Obstacle", 0.5, {"killonHit": True}, 206, False),
    ],
    "cave": [
        ("CAVE_ROCK", "Obstacle", (0.8, 0.7), "PlatformObstacle", 0.6, {"hitReactionType": 2}, 101, False),
        ("BANANA_ROCK", "Obstacle", (0.9, 0.8), "PlatformObstacle", 0.6, {"hitReactionType": 1, "bananas": 5}, 102, False),
        ("MINE_TRAIL", "Obstacle", (1.0, 0.7), "PlatformObstacle", 0.7, {"hitReactionType": 1}, 103, False),
        ("DINOSAUR", "Obstacle", (1.2, 1.0), "PlatformObstacle", 0.8, {"hitReactionType": 3}, 106, False),
        ("ANIMAL_PIG", "MRObject", (1.0, 0.7), None, 1.0, {}, 36, True),
        ("PIG_ROCK", "Obstacle", (0.8, 0.7), "PlatformObstacle", 0.6, {"hitReactionType": 1}, 104, False),
        ("PIG_BIG_ROCK", "Obstacle", (1.2, 1.0), "PlatformObstacle", 0.8, {"hitReactionType": 1}, 105, False),
    ],
    "underwater": [
        ("ANIMAL_TURTLE", "MRObject", (1.0, 0.6), None, 1.0, {}, 38, True),
        ("ANGUILLA", "MRObject", (1.4, 0.3), "Obstacle", 0.9, {}, 216, False),
        ("BLOWFISH", "MRObject", (0.6, 0.6), "Obstacle", 0.5, {}, 207, False),
        ("JELLY_FISH", "MRObject", (0.5, 0.7), "Obstacle", 0.5, {}, 228, False),
        ("STREAM", "MRObject", (2.0, 0.6), None, 1.2, {}, 213, False),
        ("PIRANHA_UNDERWATER", "MRObject", (0.5, 0.4), "Obstacle", 0.5, {}, 209, False),
        ("ALGAE_SHORT", "MRObject", (0.4, 0.8), None, 0.4, {}, 221, False),
        ("LITTLE_FISH", "MRObject", (0.3, 0.2), None, 0.3, {}, 222, False),
        ("SQUID", "MRObject", (0.6, 0.8), "Obstacle", 0.5, {}, 225, False),
    ],
    "treetop": [
        ("PALM_TREE", "Platform", (1.4, 0.3), None, 1.0, {"groundType": 3, "area": 1}, None, False),
    ],
    "beach": [
        ("ANIMAL_BEACH", "MRObject", (1.2, 0.4), None, 1.0, {}, 41, True),
        ("BEACH_BUSH", "Obstacle", (0.9, 0.5), "Obstacle", 0.6, {"hitReactionType": 0}, 61, False),
        ("BEACH_CACTUS", "Obstacle", (0.6, 0.9), "Obstacle", 0.5, {"killonHit": True}, 30, False),
        ("BEACH_SKULL", "Obstacle", (0.8, 0.6), "PlatformObstacle", 0.6, {"hitReactionType": 2}, 34, False),
        ("BEACH_WALL", "Obstacle", (0.8, 1.1), "PlatformObstacle", 0.6, {"hitReactionType": 2}, 35, False),
        ("BEACH_SMALL_WALL", "Obstacle", (0.8, 0.6), "PlatformObstacle", 0.6, {"hitReactionType": 1}, 43, False),
        ("BEACH_ROCK", "Obstacle", (0.8, 0.7), "PlatformObstacle", 0.6, {"hitReactionType": 2}, 44, False),
        ("BEACH_LOG", "Obstacle", (0.9, 0.6), "PlatformObstacle", 0.6, {"hitReactionType": 1}, 32, False),
        ("BEACH_COCO", "Obstacle", (0.4, 0.4), "Obstacle", 0.5, {"killonHit": True}, 27, False),
        ("BEACH_FROG", "Obstacle", (0.6, 0.4), "Obstacle", 0.5, {"explode": False}, 28, False),
        ("BEACH_CRAB_STATIC", "Obstacle", (0.6, 0.4), "Obstacle", 0.5, {"killonHit": True, "isCrab": True}, 230, False),
        ("CANOPY_POLE_VISUAL", "MRObject", (0.25, 3.0), None, 0.5, {}, 236, False),
    ],
    "Others": [
        ("LAVA", "MRObject", (0.4, 0.4), None, 0.4, {}, None, False, "Particle_LavaBubble"),
    ],
    "animals": [
        ("ANIMAL_CROC", "MRObject", (1.4, 0.5), "Obstacle", 1.0, {}, None, False, "crocJungle"),
    ],
}

TILE_IDS = ["PLATFORM_FLOOR", "PLATFORM_FLOOR_LEFT", "PLATFORM_FLOOR_RIGHT", "PLATFORM_SECOND",
            "PLATFORM_SECOND_LEFT", "PLATFORM_SECOND_RIGHT", "PLATFORM_FIRST", "PLATFORM_FIRST_LEFT",
            "PLATFORM_FIRST_RIGHT"]
GROUND_TYPES = {"cave": (0, 1, 2), "jungle": (3, 4, 5), "treetop": (3, 4, 5), "beach": (8, 9, 10)}


WRITTEN = []
KEPT = []


def write(path, data):
    """Writes `data` to `path` unless the file exists (see the module's notes)."""
    if os.path.exists(path):
        with open(path) as f:
            try:
                same = json.load(f) == data
            except ValueError:
                same = False
        if not same:
            KEPT.append(os.path.relpath(path, CONTENT))
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    WRITTEN.append(os.path.relpath(path, CONTENT))


def used_scene_indices(sdir):
    """Scene indices of the pieces already in the folder, by file."""
    used = {}
    for root, _, files in os.walk(sdir):
        for name in files:
            if name.endswith(".json"):
                path = os.path.join(root, name)
                with open(path) as f:
                    try:
                        doc = json.load(f)
                    except ValueError:
                        continue
                for comp in doc.get("components", []) if isinstance(doc, dict) else []:
                    if isinstance(comp, dict) and comp.get("type") == "MRScene":
                        used[path] = comp.get("index")
    return used


def obj_template(name, comp_type, mrid, size, tag, fields, mrtype, persist, col, pivot_top=False):
    comp = {"type": comp_type, "mrId": mrid, "halfSize": r3(max(size[0] * 0.5, 0.3))}
    if mrtype is not None:
        comp["mrType"] = mrtype
    if persist:
        comp["persistAfterScene"] = True
    comp.update(fields)
    comps = [comp]
    if tag:
        comps.append({"type": "BoxTrigger", "size": [size[0], size[1]],
                      "offset": [0, r3(-size[1] * 0.5 if pivot_top else size[1] * 0.5)]})
    comps.append({"type": "RectRenderer", "size": [size[0], size[1]],
                  "pivot": [0.5, 1.0 if pivot_top else 0.0], "color": col,
                  "sortingOrder": 2 if tag else 1})
    t = {"name": name, "components": comps}
    if tag:
        t["tag"] = tag
    return t


def build_templates():
    tdir = os.path.join(CONTENT, "templates")
    pools = []
    data = {}
    preload = []
    for folder, items in OBJECTS.items():
        for item in items:
            name, ctype, size, tag, half, fields, mrtype, persist = item[:8]
            fname = item[8] if len(item) > 8 else name
            mid = MRID[name]
            area = AREAS.get(folder, 0)
            t = obj_template(name, ctype, mid, size, tag, fields, mrtype, persist, colour(mid))
            key = f"{folder}/{fname}"
            write(os.path.join(tdir, key + ".json"), t)
            pools.append({"id": mid, "resourcesPath": key, "area": area})
            data[mid] = {"id": mid, "halfSize": half, "isPersist": False}
            if ctype == "Pickup" and name.startswith("BANANA"):
                preload.append({"resourcesPath": key, "count": 24 if name == "BANANA" else 4})
            elif folder == "jungle" and tag:
                preload.append({"resourcesPath": key, "count": 3})
    # Platform tiles per area and ground type; breakables serve every area.
    for area_name, (center, left, right) in GROUND_TYPES.items():
        area = AREAS[area_name]
        for tile in TILE_IDS:
            mid = MRID[tile]
            ground = tile.startswith("PLATFORM_FLOOR")
            gt = left if tile.endswith("LEFT") else right if tile.endswith("RIGHT") else center
            size = (TILE, 1.0) if ground else (TILE, 0.3)
            t = obj_template(tile, "Platform", mid, size, None,
                             {"groundType": gt, "area": area, "canHaveGrass": ground}, 0 if ground else 1,
                             False, colour(mid, 0.13 * (area + 1)), pivot_top=True)
            key = f"{area_name}/{tile}"
            write(os.path.join(tdir, key + ".json"), t)
            pools.append({"id": mid, "resourcesPath": key, "area": area})
            data[mid] = {"id": mid, "halfSize": 0.64, "isPersist": False}
            if area_name == "jungle":
                preload.append({"resourcesPath": key, "count": 40 if tile == "PLATFORM_FLOOR" else 6})
    for tile, gt, ground in [("PLATFORM_BREAKABLE_FLOOR", 6, True), ("PLATFORM_BREAKABLE", 7, False)]:
        mid = MRID[tile]
        size = (TILE, 1.0) if ground else (TILE, 0.3)
        t = obj_template(tile, "PlatformBreakable", mid, size, None, {"groundType": gt}, -1, False,
                         colour(mid), pivot_top=True)
        key = f"common/{tile}"
        write(os.path.join(tdir, key + ".json"), t)
        pools.append({"id": mid, "resourcesPath": key, "area": 0})
        data[mid] = {"id": mid, "halfSize": 0.64, "isPersist": False}
        preload.append({"resourcesPath": key, "count": 8})
    write(os.path.join(CONTENT, "objects.json"),
          {"pools": pools, "objectData": [data[k] for k in sorted(data)], "preload": preload})

    # Particles: one template per effect the catalogue names, with its lifetime.
    particles = [
        (1, "BananaSkinParticleNormal", 0.6), (3, "BarrelParticle", 1.0), (5, "Bubbles", 2.5),
        (6, "Bubbles2", 1.0), (7, "CaparazonParticle", 1.5), (8, "CrabDead", 1.2),
        (11, "HitParticle", 0.5), (12, "InkSquid", 2.0), (13, "JellyFish_Dead", 1.2),
        (14, "MayaRockParticle", 1.5), (15, "OndaExpansivaAnimation", 1.0),
        (16, "OutCaveParticle", 1.5), (17, "Particle_LavaSplash", 1.5),
        (18, "Particle_LavaSplashSmall", 1.0), (19, "Particle_WaterSplash", 1.5),
        (20, "Particle_WaterSplashSmall", 1.0), (21, "ParticulaPlantaCarnivora", 1.0),
        (22, "PiranhaDead", 1.2), (24, "RockBoar", 1.5), (25, "RockBoarLittle", 1.2),
        (26, "SquidDead", 1.2), (28, "Thorn", 1.0), (30, "WoodParticle", 1.5),
        (37, "BushParticle", 1.0), (38, "PiranhaDeadForward", 1.2), (31, "CocoParticle", 1.0),
        (33, "BallonParticle", 2.0), (35, "OutCaveBeachParticle", 1.5),
    ]
    ppools = []
    ppre = []
    for pid, name, life in particles:
        t = {"name": name, "components": [
            {"type": "MRParticle", "mrParticleId": pid, "particleTime": life},
            {"type": "RectRenderer", "size": [0.3, 0.3], "color": colour(pid, 0.5), "sortingOrder": 5}]}
        if name in ("Particle_WaterSplash", "Particle_WaterSplashSmall"):
            t["position"] = [0, -2.9]
        if name in ("Particle_LavaSplash", "Particle_LavaSplashSmall"):
            t["position"] = [0, -9.4]
        write(os.path.join(tdir, "particles", name + ".json"), t)
        ppools.append({"id": pid, "resourcesPath": name})
        if name == "BananaSkinParticleNormal":
            ppre.append({"resourcesPath": name, "count": 8})
    write(os.path.join(CONTENT, "particles.json"), {"pools": ppools, "preload": ppre})


# ---------------------------------------------------------------------------------------
# Scenes
# ---------------------------------------------------------------------------------------
class Scene:
    def __init__(self, area, tiles, category, difficulty, entrance=0, no_platforms=False):
        self.area = area
        self.length = tiles * TILE
        self.category = category
        self.difficulty = difficulty
        self.entrance = entrance
        self.no_platforms = no_platforms
        self.groups = []
        self.obstacles = []
        self.bananas = []
        self.pickups = []
        self.other = []
        self.ground_holes = []  # (first tile, tiles missing)
        self.section = 0

    def holes(self, *holes):
        self.ground_holes.extend(holes)
        return self

    def platform(self, tile_x, tiles, level, breakable=False, section=None):
        """A floating group starting at tile column `tile_x`, `level` levels above ground."""
        if section is None:
            self.section += 1
            section = self.section
        self.groups.append(dict(start=tile_x * TILE, tiles=tiles, y=GROUND + level * LEVEL,
                                ground=False, breakable=breakable, level=level, section=section))
        return self

    def obstacle(self, name, x, level=0):
        self.obstacles.append((name, x, GROUND + level * LEVEL))
        return self

    def line(self, x0, x1, level=0, step=0.6, lift=0.45, name="BANANA"):
        x = x0
        while x <= x1 + 1e-6:
            self.bananas.append((name, x, GROUND + level * LEVEL + lift))
            x += step
        return self

    def arc(self, x0, x1, level=0, height=1.1, n=5, name="BANANA"):
        for i in range(n):
            t = i / (n - 1)
            self.bananas.append((name, x0 + (x1 - x0) * t,
                                 GROUND + level * LEVEL + 0.45 + 4 * height * t * (1 - t)))
        return self

    def pickup(self, name, x, level=0, lift=0.5):
        self.pickups.append((name, x, GROUND + level * LEVEL + lift))
        return self

    def build(self, index):
        groups = []
        tiles_total = int(round(self.length / TILE))
        # The ground: runs of tiles between the holes.
        missing = set()
        for first, count in self.ground_holes:
            missing.update(range(first, first + count))
        runs = []
        i = 0
        while i < tiles_total:
            if i in missing:
                i += 1
                continue
            j = i
            while j < tiles_total and j not in missing:
                j += 1
            runs.append((i, j - i))
            i = j
        if self.area != "underwater":
            for n, (first, count) in enumerate(runs):
                tiles = []
                for k in range(count):
                    col = first + k
                    tid = "PLATFORM_FLOOR"
                    if k == 0 and first > 0:
                        tid = "PLATFORM_FLOOR_LEFT"
                    if k == count - 1 and first + count < tiles_total:
                        tid = "PLATFORM_FLOOR_RIGHT"
                    tiles.append({"mrId": MRID[tid], "pos": [r3(col * TILE + TILE / 2), GROUND, 0]})
                size = count * TILE
                groups.append({"posx": r3(first * TILE), "posy": GROUND, "size": count,
                               "realSize": r3(size), "realSizeMinusRight": r3(size),
                               "section": 100 + n, "platforms": tiles})
            for g in self.groups:
                tiles = []
                kind = "PLATFORM_FIRST" if g["level"] == 1 else "PLATFORM_SECOND"
                for k in range(g["tiles"]):
                    tid = kind
                    if g["breakable"]:
                        tid = "PLATFORM_BREAKABLE"
                    elif k == 0:
                        tid = kind + "_LEFT"
                    elif k == g["tiles"] - 1:
                        tid = kind + "_RIGHT"
                    tiles.append({"mrId": MRID[tid],
                                  "pos": [r3(g["start"] + k * TILE + TILE / 2), r3(g["y"]), 0]})
                size = g["tiles"] * TILE
                grp = {"posx": r3(g["start"]), "posy": r3(g["y"]), "size": g["tiles"],
                       "realSize": r3(size), "realSizeMinusRight": r3(size),
                       "section": g["section"], "platforms": tiles}
                if g["breakable"]:
                    grp["breakable"] = True
                groups.append(grp)
        comp = {"type": "MRScene", "area": AREAS[self.area], "index": index,
                "category": self.category, "difficulty": self.difficulty, "minX": 0,
                "maxX": r3(self.length)}
        if self.no_platforms:
            comp["noPlatforms"] = True
        if self.entrance:
            comp["entrance"] = self.entrance
        comp["platformGroups"] = groups
        for key, items in (("obstacles", self.obstacles), ("bananas", self.bananas),
                           ("pickups", self.pickups), ("other", self.other)):
            if items:
                comp[key] = [{"mrId": MRID[n], "pos": [r3(x), r3(y), 0]} for n, x, y in items]
        return {"name": f"scene_{index}", "components": [comp]}


def jungle_scenes():
    S = []
    # Difficulty 0: flat ground, single low obstacles, a small gap, one low platform.
    S.append(Scene("jungle", 16, 1, 0).obstacle("LOG", 8.0).line(2, 6).arc(7.0, 9.2))
    S.append(Scene("jungle", 16, 1, 0).holes((7, 1)).arc(8.0, 10.4).line(12, 17).obstacle("BUSH", 16.5))
    S.append(Scene("jungle", 16, 1, 0).platform(5, 4, 1).line(6.6, 10.2, level=1).obstacle("ROCK", 13.5)
             .line(1, 4))
    S.append(Scene("jungle", 14, 1, 0).obstacle("TOMB", 5.5).obstacle("LOG", 12.5).line(7, 11))
    # Difficulty 1: two levels, obstacles to jump, a gap; and the two entrances.
    S.append(Scene("jungle", 18, 1, 1).platform(4, 4, 1).platform(9, 3, 2).obstacle("ROCK", 7.0)
             .line(5.4, 9, level=1).line(12, 15, level=2).holes((16, 1)))
    S.append(Scene("jungle", 16, 1, 1).obstacle("AZTEC", 6.0).obstacle("LOG", 12.0).holes((9, 1))
             .arc(5.0, 7.2).arc(10.8, 13.2))
    S.append(Scene("jungle", 18, 1, 1).holes((6, 1), (13, 1)).obstacle("SPIKE", 10.5)
             .arc(7.0, 9.4).arc(16.0, 18.4).platform(9, 3, 1).line(11.8, 15, level=1))
    S.append(Scene("jungle", 18, 1, 1, entrance=1).obstacle("CAVE", 12.0).line(3, 9).arc(10, 14, height=1.4))
    S.append(Scene("jungle", 18, 1, 1, entrance=2).obstacle("PIPE", 12.0).line(3, 9).arc(10.5, 13.5, height=1.3))
    # Difficulty 2: gaps that need a glide or a platform, obstacles on platforms, a liana.
    S.append(Scene("jungle", 20, 1, 2).holes((7, 2)).platform(6, 3, 1).obstacle("LOG", 14.0)
             .line(7.8, 10.6, level=1).arc(13.0, 15.4))
    S.append(Scene("jungle", 20, 1, 2).platform(4, 5, 1).obstacle("TOMB", 7.5, level=1)
             .obstacle("ROCK", 15.0).line(5.4, 6.8, level=1).line(8.6, 10.6, level=1).holes((12, 1)))
    S.append(Scene("jungle", 20, 1, 2).obstacle("ROPE", 9.0, level=2).holes((14, 2))
             .platform(13, 3, 1).line(3, 7).arc(16.2, 20.0, height=1.2).obstacle("TWISTED_FLOWER", 5.0))
    # Difficulty 3: breakable platforms, quick succession, bats.
    S.append(Scene("jungle", 22, 1, 3).platform(4, 4, 1, breakable=True).holes((5, 2), (15, 2))
             .obstacle("ROCK", 11.0).obstacle("LOG", 13.8).obstacle("BATS", 19.0, level=1)
             .line(5.4, 9.6, level=1).arc(18.0, 22.0))
    S.append(Scene("jungle", 22, 1, 3).platform(3, 3, 1).platform(7, 4, 2, breakable=True)
             .obstacle("AZTEC", 6.0).obstacle("SPIKE", 12.0).obstacle("BATS", 17.0, level=1)
             .line(9.5, 14.0, level=2).holes((12, 2)))
    S.append(Scene("jungle", 20, 1, 3).obstacle("LOG", 5.0).obstacle("ROCK", 8.5).obstacle("LOG", 12.0)
             .holes((13, 2)).obstacle("SLOW_BARREL", 20.0).line(4, 12.4, lift=1.4, step=0.7))
    # Difficulty 4: long sequences, a dash line, few safe grounds.
    S.append(Scene("jungle", 26, 1, 4).holes((5, 2), (11, 2), (19, 2)).platform(10, 4, 1, breakable=True)
             .obstacle("SPIKE", 9.0).obstacle("ROCK", 16.0).obstacle("BATS", 23.0, level=1)
             .arc(5.5, 9.0).line(13.2, 17, level=1))
    S.append(Scene("jungle", 24, 1, 4).obstacle("AZTEC", 6.0).obstacle("AZTEC", 8.4).obstacle("AZTEC", 10.8)
             .obstacle("HALF_TREE", 17.0).holes((20, 2)).line(5, 12, lift=1.5, step=0.8).arc(24.5, 28))
    S.append(Scene("jungle", 24, 1, 4).platform(3, 4, 1).platform(9, 4, 2, breakable=True)
             .platform(15, 4, 1, breakable=True).holes((4, 3), (12, 3)).obstacle("SPIKE", 20.0)
             .line(4.4, 8.0, level=1).line(11.6, 15.6, level=2).line(19.6, 23.6, level=1))
    # The toucan's category: mostly open water without platforms.
    for d in range(5):
        S.append(Scene("jungle", 16 + 2 * d, 10, d, no_platforms=True).holes((2, 12 + 2 * d))
                 .line(3, 14 + 2 * d, lift=1.8 + 0.3 * d, step=0.8))
    return S


def area_scenes(area, obstacles, ride_category, ride_extra=None):
    S = []
    for d in range(5):
        a, b = obstacles[d % len(obstacles)], obstacles[(d + 1) % len(obstacles)]
        s = Scene(area, 16 + 2 * d, 1, d).obstacle(a, 6.0).line(2, 5)
        if d >= 1:
            s.platform(9, 3, 1).line(11.8, 14, level=1)
        if d >= 2:
            s.holes((13, 1))
            s.obstacle(b, 18.0)
        S.append(s)
        r = Scene(area, 16, ride_category, d).obstacle(b, 7.0 + d).line(2, 14, lift=1.0)
        if ride_extra:
            ride_extra(r, d)
        S.append(r)
    return S


def underwater_scenes():
    S = []
    fish = ["JELLY_FISH", "BLOWFISH", "ANGUILLA", "PIRANHA_UNDERWATER", "SQUID"]
    for d in range(5):
        s = Scene("underwater", 16 + 2 * d, 1, d).line(2, 14, lift=2.0, step=0.8)
        for k in range(d + 1):
            s.obstacles.append((fish[(d + k) % 5], 6.0 + 3.0 * k, 1.2 + (k % 3) * 1.3))
        s.other.append(("ALGAE_SHORT", 4.0, 0.2))
        S.append(s)
        r = Scene("underwater", 16, 13, d).line(2, 14, lift=1.6, step=0.8)
        r.obstacles.append((fish[d], 9.0, 2.5))
        S.append(r)
    return S


def treetop_scenes():
    S = []
    for cat in (12, 1):
        for d in range(5):
            s = Scene("treetop", 4 + d, cat, d, no_platforms=True).holes((0, 4 + d))
            s.arc(0.4, 4 + d * TILE - 0.4, height=0.8 + 0.2 * d, n=4 + d)
            S.append(s)
    return S


def snake_extra(scene, d):
    scene.pickup("BANANA_RAINBOW", 12.0, lift=1.6)


def rest_scene(area, tiles=12, water=False):
    s = Scene(area, tiles, -1, -1).line(3.0, tiles * TILE - 2.0, step=0.8)
    return s


def build_scenes():
    sdir = os.path.join(CONTENT, "scenes")
    # A piece this script does not have yet takes an index above every one in use.
    used = used_scene_indices(sdir)
    spare = max([i for i in used.values() if isinstance(i, int)] + [0]) + 1

    def place(path, scene, index):
        nonlocal spare
        if not os.path.exists(path) and index in used.values():
            index, spare = spare, spare + 1
        write(path, scene.build(index))
    scenes = {}
    scenes["jungle"] = jungle_scenes()
    scenes["cave"] = area_scenes("cave", ["CAVE_ROCK", "MINE_TRAIL", "BANANA_ROCK", "DINOSAUR"], 11,
                                 lambda s, d: s.obstacle("PIG_ROCK" if d < 3 else "PIG_BIG_ROCK", 12.0))
    scenes["beach"] = area_scenes("beach", ["BEACH_ROCK", "BEACH_LOG", "BEACH_SKULL", "BEACH_SMALL_WALL",
                                            "BEACH_BUSH"], 21, snake_extra)
    scenes["underwater"] = underwater_scenes()
    scenes["treetop"] = treetop_scenes()
    index = 1
    for area, items in scenes.items():
        for n, s in enumerate(items):
            kind = "rest" if s.category < 0 else f"c{s.category}_d{s.difficulty}"
            place(os.path.join(sdir, area, f"{kind}_{n:02d}.json"), s, index)
            index += 1
    rests = [("jungle", "rest", rest_scene("jungle")), ("jungle", "rest_water", rest_scene("jungle", 14)),
             ("cave", "rest", rest_scene("cave")), ("underwater", "rest", rest_scene("underwater")),
             ("beach", "rest", rest_scene("beach")), ("beach", "rest_water", rest_scene("beach", 14)),
             ("treetop", "rest", rest_scene("treetop", 8))]
    for area, name, s in rests:
        place(os.path.join(sdir, area, name + ".json"), s, index)
        index += 1


if __name__ == "__main__":
    build_templates()
    build_scenes()
    print(f"scene_author: {len(WRITTEN)} files written, {len(KEPT)} existing files differ from "
          f"the script's version and were kept")
    for path in WRITTEN:
        print("  written:", path)

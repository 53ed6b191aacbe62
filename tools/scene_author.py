#!/usr/bin/env python3
"""Writes the world content: object templates, the pool and particle tables and the scene
library, from the compact descriptions below.

    python3 tools/scene_author.py [content_dir]
    python3 tools/scene_author.py --holes piece.json...   (the hole rule on hand-made pieces)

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
import random
import sys

CONTENT = sys.argv[1] if len(sys.argv) > 1 and sys.argv[1] != "--holes" else os.path.join(os.path.dirname(__file__), "..", "content")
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
    def __init__(self, area, tiles, category, difficulty, entrance=0, no_platforms=False, name=None):
        self.area = area
        self.name = name  # the file's name in the area's folder; None: by position (older pieces)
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

    def parse(self, text):
        """Adds the clauses of a compact description (see piece() for the notation)."""
        for clause in text.split(";"):
            clause = clause.strip()
            if not clause:
                continue
            word, _, rest = clause.partition(" ")
            for item in rest.split(","):
                item = item.strip()
                if not item:
                    continue
                try:
                    self._clause(word, item)
                except (ValueError, IndexError, KeyError) as e:
                    raise SystemExit(f"scene_author: piece {self.name}: cannot read '{word} {item}': {e}")
        return self

    def _clause(self, word, item):
        def split(text, marks):
            # "2-6@1^1.4/0.7#5" -> main "2-6" and the marked values {"@": "1", ...}
            vals = {}
            for mark in "#/^@":
                if mark in text:
                    text, _, v = text.rpartition(mark)
                    vals[mark] = v
            unknown = set(vals) - set(marks)
            if unknown:
                raise ValueError("unexpected " + "".join(sorted(unknown)))
            return text, vals

        if word in ("gap", "plat", "brk"):
            main, v = split(item, "@")
            first, count = (int(t) for t in main.split(":"))
            if word == "gap":
                self.holes((first, count))
            else:
                self.platform(first, count, int(v.get("@", 1)), breakable=word == "brk")
        elif word in ("obs", "pick"):
            name, _, where = item.partition(" ")
            main, v = split(where, "@^")
            if word == "obs":
                self.obstacle(name, float(main), int(v.get("@", 0)))
            else:
                self.pickup(name, float(main), int(v.get("@", 0)), float(v.get("^", 0.5)))
        elif word in ("line", "arc"):
            main, v = split(item, "@^/#")
            x0, x1 = (float(t) for t in main.split("-"))
            level = int(v.get("@", 0))
            if word == "line":
                self.line(x0, x1, level, step=float(v.get("/", 0.6)), lift=float(v.get("^", 0.45)))
            else:
                self.arc(x0, x1, level, height=float(v.get("^", 1.1)), n=int(v.get("#", 5)))
        elif word == "rocket":
            main, v = split(item, "@")
            self.pickup("BEACH_ROCKET", float(main), int(v.get("@", 0)), 0.0)
        elif word in ("cave", "pipe"):
            self.entrance = 1 if word == "cave" else 2
            self.obstacle(word.upper(), float(item))
        else:
            raise ValueError("unknown clause")

    def hole_pieces(self, tiles, index):
        """The pieces the hole rule adds: lava bubbles along every hole of a cave piece, one
        crocodile in the last hole of a jungle piece (not in a pipe entrance). A hole is a
        step of more than 2 from a ground tile to the nearest one right of it."""
        if self.area not in ("cave", "jungle"):
            return []
        xs = sorted(t["pos"][0] for t in tiles)
        rng = random.Random(index)
        out = []
        last = None
        for x, nxt in zip(xs, xs[1:]):
            if nxt - x <= 2.0:
                continue
            if self.area == "cave":
                bx = x + 1.6
                while bx < nxt:
                    dx = rng.uniform(-0.1, 0.1)
                    out.append(("LAVA", bx + dx, 0.32 - 0.1 * rng.random()))
                    bx += 1.6
            last = (x + nxt) * 0.5
        if self.area == "jungle" and last is not None and self.entrance != 2:
            out.append(("ANIMAL_CROC", last, -3.0))
        return out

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
        ground_tiles = []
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
                ground_tiles.extend(tiles)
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
        other = self.other + self.hole_pieces(ground_tiles, index)
        for key, items in (("obstacles", self.obstacles), ("bananas", self.bananas),
                           ("pickups", self.pickups), ("other", other)):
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


def piece(area, name, tiles, text, no_platforms=False):
    """One piece from a compact description. `name` is the file name, "c<category>_d<difficulty>_<n>";
    `tiles` the length in ground tiles (1.28 each). `text` holds clauses split by ";", each a
    word and comma-separated items (x in world units from the piece's start, tile columns
    from 0; "@L" a platform level, default 0):
        gap T:N           N ground tiles missing from column T (a hole)
        plat T:N@L        a floating group of N tiles at column T, L levels up; brk: breakable
        obs NAME X@L      an obstacle             pick NAME X@L^lift   a pickup
        line X0-X1@L^lift/step    a line of bananas (lift 0.45, step 0.6)
        arc X0-X1@L^height#n      an arc of n bananas over a jump (height 1.1, n 5)
        rocket X@L        a rocket                cave X, pipe X       an entrance
    Holes get their lava bubbles (cave) or crocodile (jungle) by themselves."""
    cat, diff = (int(t[1:]) for t in name.split("_")[:2])
    return Scene(area, tiles, cat, diff, no_platforms=no_platforms, name=name).parse(text)


def jungle_more():
    J = lambda name, tiles, text, **kw: piece("jungle", name, tiles, text, **kw)
    return [
        # Entrances on the ladder: caves and pipes from difficulty 1 up.
        J("c1_d1_30", 18, "plat 3:3@1; line 4-7.2@1; obs LOG 10; arc 9-11.2; cave 16; arc 14-18.5^1.5#6;"
                          " line 19.5-22"),
        J("c1_d1_31", 18, "gap 4:1; arc 4.2-7.2; line 8-11; pipe 14.5; arc 13-16^1.3; obs BUSH 20.5; line 17-19.5"),
        J("c1_d2_32", 20, "gap 5:2; plat 4:4@1; line 5.4-9.6@1; obs ROCK 13; arc 12-14.2; cave 19;"
                          " arc 17-21.5^1.5#6; line 22.5-24.5"),
        J("c1_d3_33", 20, "brk 3:4@1; gap 5:2; line 4.2-8.8@1; obs LOG 11, SPIKE 15.5; arc 10-12.2, 14.5-16.7;"
                          " pipe 20.5; arc 19-22^1.3"),
        J("c1_d4_34", 22, "gap 4:3, 11:2; plat 10:4@1; obs AZTEC 2.5, SPIKE 19; line 5-8.5^1.4; line 13-17.5@1;"
                          " cave 24; arc 22-26.5^1.5#6"),
        # Rockets to the Beach.
        J("c1_d1_35", 16, "plat 2:3@1; line 2.6-6@1; obs TOMB 9.5; arc 8.5-10.7; rocket 14.5; line 12-17"),
        J("c1_d2_36", 20, "gap 6:2; plat 5:4@1; line 6.2-10.5@1; rocket 14.5; line 12-16.5; obs HALF_TREE 20.5;"
                          " arc 19.3-21.7^1.3"),
        J("c1_d3_37", 22, "gap 3:2, 12:2; brk 11:4@1; arc 3-7.4^1.3#6; obs LOG 9; arc 8-10.2; line 14.5-18.5@1;"
                          " rocket 23; line 21-26"),
        # More of the ladder's ends: a first crocodile pit, a liana over a wide pit.
        J("c1_d0_43", 16, "line 1.5-5; gap 5:1; arc 5.4-8.4; line 9-11; obs TOMB 13.5; arc 12.5-14.7; line 16-19"),
        J("c1_d4_44", 24, "obs SPIKE 3.5; arc 2.5-4.7; gap 6:4; obs ROPE 8.2@2; arc 7-13.5^1.8#7; obs LOG 16.5;"
                          " arc 15.5-17.7; gap 17:3; arc 21-26^1.5#6; obs AZTEC 28.5"),
        # The toucan's flights: water with islands, bananas in waves and lines.
        J("c10_d0_38", 18, "gap 2:6, 10:6; line 3-9@1^1.0/0.8; arc 13-20@1^1.0#6", no_platforms=True),
        J("c10_d1_39", 20, "gap 2:16; arc 3-11@1^1.5#7; arc 12-22@1^1.5#7", no_platforms=True),
        J("c10_d2_40", 22, "gap 2:7, 11:9; line 3-10@2/0.7; line 12-14@1; line 15-25@2^0.9/0.7", no_platforms=True),
        J("c10_d3_41", 24, "gap 2:20; arc 3-9.5@1^1.6#6; arc 10.5-17@1^1.6#6; arc 18-27@1^1.6#8", no_platforms=True),
        J("c10_d4_42", 26, "gap 2:9, 13:11; line 3-13@2^0.9/0.6; line 14-16.6@1; arc 17-30.5@1^1.8#10",
          no_platforms=True),
    ]


def cave_scenes():
    C = lambda name, tiles, text: piece("cave", name, tiles, text)
    return [
        # 0: flat rock floor, single rocks, a small lava hole, a low ledge.
        C("c1_d0_10", 14, "obs CAVE_ROCK 6.5; arc 5.5-7.7; line 1.5-4.5, 9.5-15"),
        C("c1_d0_11", 16, "gap 7:1; arc 8-10.8; obs MINE_TRAIL 15; arc 14-16.2; line 2-7"),
        C("c1_d0_12", 16, "plat 4:4@1; line 5.2-9.6@1; obs BANANA_ROCK 13; arc 12-14.2; line 1-4, 16-19"),
        # 1: two ledge levels, obstacles to jump, holes between them.
        C("c1_d1_13", 18, "plat 3:3@1, 7:3@2; line 4-7@1; line 9.4-12.4@2; obs CAVE_ROCK 15.5; arc 14.5-16.7;"
                          " gap 15:1; arc 18.3-21.3"),
        C("c1_d1_14", 18, "obs DINOSAUR 6; arc 4.8-7.4^1.3; gap 9:1; arc 10.5-13.8; obs MINE_TRAIL 17.5;"
                          " arc 16.5-18.7; line 20-22.5"),
        C("c1_d1_15", 16, "gap 5:1, 11:1; arc 5.4-8.4^1.2; plat 8:2@1; line 10.4-12.4@1; arc 13.6-16.5^1.2;"
                          " obs BANANA_ROCK 18.5"),
        # 2: holes that need a glide or a ledge, rocks on ledges.
        C("c1_d2_16", 20, "plat 2:5@1; line 3-5.5@1; obs CAVE_ROCK 7.2@1; arc 6.2-8.4@1; gap 10:2;"
                          " arc 11.5-16^1.5#6; obs BANANA_ROCK 19.5; arc 18.5-20.7; line 21.5-24.5"),
        C("c1_d2_17", 20, "gap 5:2, 13:2; arc 5.2-10.4^1.5#6; obs DINOSAUR 12.5; arc 11.4-14^1.3;"
                          " arc 15.8-20.6^1.5#6; line 21.5-24.5"),
        C("c1_d2_18", 22, "plat 3:3@1, 7:5@2, 14:3@1; gap 8:4; line 4-7@1; line 9.2-15@2; line 18.4-21.5@1;"
                          " obs MINE_TRAIL 24"),
        # 3: breaking ledges, rocks in quick succession, bats.
        C("c1_d3_19", 22, "brk 4:4@1; gap 5:2, 14:2; line 5.4-9.6@1; obs CAVE_ROCK 12; arc 11-13.2;"
                          " arc 16.8-21.6^1.4#6; obs BATS 25@1"),
        C("c1_d3_20", 22, "obs MINE_TRAIL 5, CAVE_ROCK 9, MINE_TRAIL 13; gap 15:2; line 4-13.6^1.5/0.7;"
                          " arc 18-22.8^1.4#6; obs DINOSAUR 25.5"),
        C("c1_d3_21", 24, "plat 2:2@1; brk 5:6@1; gap 6:4, 16:3; line 2.8-5@1; line 6.6-13.4@1; obs CAVE_ROCK 16;"
                          " arc 15-17.2; arc 19.8-25.5^1.5#6; obs BANANA_ROCK 28"),
        # 4: long sequences over lava, few safe floors.
        C("c1_d4_22", 26, "gap 4:3, 11:3, 19:3; brk 10:5@1; plat 18:5@1; arc 4.5-9.5^1.4#6; line 13.4-18.8@1;"
                          " line 23.4-29@1; obs DINOSAUR 31"),
        C("c1_d4_23", 24, "obs CAVE_ROCK 4, MINE_TRAIL 7, CAVE_ROCK 10, DINOSAUR 13.5; line 3.4-14^1.6/0.7;"
                          " gap 13:3; arc 16-22^1.5#6; obs BATS 26@1"),
        C("c1_d4_24", 26, "brk 3:3@1, 8:3@2, 13:3@1, 18:3@2; gap 4:3, 9:3, 14:3, 19:3; line 3.8-7.2@1;"
                          " line 10.4-13.8@2; line 16.8-20.2@1; line 23.2-26.6@2; obs MINE_TRAIL 29"),
        # A ledge with a banana rock over a hole; a bats' corridor.
        C("c1_d1_35", 18, "plat 4:6@1; line 4.8-6.5@1; obs BANANA_ROCK 8@1; arc 7-9.2@1; gap 12:1; arc 14.5-17.5;"
                          " obs CAVE_ROCK 20; arc 19-21.2"),
        C("c1_d3_36", 22, "obs BATS 6@1, BATS 12@1; line 3-15; obs MINE_TRAIL 9; arc 8-10.2; gap 15:2;"
                          " arc 18.5-23^1.4#6; obs CAVE_ROCK 25"),
        # The boar's ride: rocks to smash, short holes (the boar does not glide).
        C("c11_d0_25", 16, "obs PIG_ROCK 6, PIG_ROCK 13; line 2-18/0.8"),
        C("c11_d0_26", 16, "gap 7:1; arc 7.8-10.8; obs PIG_BIG_ROCK 15; line 2-7"),
        C("c11_d1_27", 18, "plat 5:4@1; line 6-10.8@1; obs PIG_ROCK 14, CAVE_ROCK 19; arc 18-20.2"),
        C("c11_d1_28", 18, "gap 6:1, 12:1; arc 6.6-9.6; arc 14.2-17.2; obs PIG_ROCK 11, PIG_ROCK 20.5"),
        C("c11_d2_29", 18, "obs PIG_BIG_ROCK 6, PIG_ROCK 9.5, PIG_BIG_ROCK 13.5; line 3-17^1.0/0.7; gap 15:1;"
                           " arc 18.2-21.2"),
        C("c11_d2_30", 20, "plat 4:3@1, 9:3@2; line 5-8.4@1; line 11.8-15.2@2; gap 10:2; obs MINE_TRAIL 20;"
                           " arc 19-21.2"),
        C("c11_d3_31", 22, "gap 5:1, 11:1, 17:1; arc 5.4-8.4, 13.2-16.2, 20.8-23.8; obs PIG_ROCK 9.5,"
                           " PIG_BIG_ROCK 15.5, PIG_ROCK 26"),
        C("c11_d3_32", 20, "brk 6:4@1; gap 7:2; line 7.8-12.4@1; obs DINOSAUR 15, PIG_ROCK 19; arc 14-16.4"),
        C("c11_d4_33", 22, "obs PIG_ROCK 5, PIG_BIG_ROCK 8, PIG_ROCK 11, PIG_BIG_ROCK 14, PIG_ROCK 17;"
                           " line 3-18^1.3/0.5; gap 19:1; arc 23.3-26.5"),
        C("c11_d4_34", 24, "gap 4:2, 10:2, 16:2; plat 9:4@1; arc 4.2-8.4^1.3; line 11.8-16.4@1; arc 19.4-23.8^1.3;"
                           " obs PIG_BIG_ROCK 27"),
    ]


def beach_scenes():
    B = lambda name, tiles, text: piece("beach", name, tiles, text)
    return [
        # 0: open sand with single low obstacles, a boardwalk and a narrow channel.
        B("c1_d0_10", 15, "line 1.5-5; obs BEACH_BUSH 7.5; arc 6.5-8.7; line 10-12; obs BEACH_SMALL_WALL 14.5;"
                          " arc 13.5-15.7; line 16.5-18.5"),
        B("c1_d0_11", 16, "plat 3:5@1; line 4-9.5@1; gap 11:1; arc 12.5-15.5; line 16-19.5"),
        B("c1_d0_12", 14, "obs BEACH_LOG 5; arc 4-6.2; rocket 10.5; line 8-13; obs BEACH_ROCK 15.5; arc 14.5-16.7"),
        # 1: boardwalks on two levels, channels, a frog's bounce, a cactus.
        B("c1_d1_13", 18, "gap 3:1, 9:1; arc 3.2-6.2, 10.8-13.8; plat 5:3@1; line 6.6-9.6@1; obs BEACH_CACTUS 18;"
                          " arc 17-19.2; line 20-22"),
        B("c1_d1_14", 18, "plat 2:4@1, 8:4@2, 14:2@1; line 3-7@1; line 10.6-15@2; line 18.2-20@1;"
                          " obs BEACH_SMALL_WALL 21.5"),
        B("c1_d1_15", 18, "obs BEACH_FROG 6; arc 5-10^2.0#6; line 11-13; obs BEACH_LOG 15.5; arc 14.5-16.7;"
                          " rocket 19.5; line 18-22"),
        # 2: channels that need a glide or a boardwalk, skulls on boardwalks, coconuts and crabs.
        B("c1_d2_16", 20, "gap 4:2, 12:2; arc 4.2-8.6^1.5#6; plat 7:3@1; line 9.4-12.4@1; arc 14.8-19^1.5#6;"
                          " obs BEACH_COCO 21; line 22-24"),
        B("c1_d2_17", 20, "plat 3:3@1, 9:5@1; gap 10:3; obs BEACH_SKULL 5@1; arc 4.2-6.4@1^0.9; line 12-17@1;"
                          " obs BEACH_CRAB_STATIC 21; arc 20-22.2"),
        B("c1_d2_18", 22, "obs BEACH_LOG 4; arc 3-5.2; gap 6:2; arc 7-11.5^1.5#6; obs BEACH_FROG 14;"
                          " arc 13-18^1.8#6; rocket 21.5; line 19.5-24; obs BEACH_BUSH 26"),
        # 3: stepping stones, breaking boardwalks, walls in quick succession.
        B("c1_d3_19", 22, "gap 3:2, 8:2, 13:2; arc 3.2-7.4^1.4, 9.6-13.8^1.4, 16-20.2^1.4; obs BEACH_CACTUS 22.5,"
                          " BEACH_CRAB_STATIC 26"),
        B("c1_d3_20", 22, "brk 3:4@1, 9:4@2; gap 4:2, 10:3; line 4.2-8.6@1; line 11.8-16.6@2; obs BEACH_WALL 20;"
                          " arc 19-21.4^1.3; obs BEACH_COCO 25"),
        B("c1_d3_21", 24, "obs BEACH_SMALL_WALL 4, BEACH_SMALL_WALL 7.5; line 3-8.5^1.4/0.7; plat 10:6@1; gap 11:4;"
                          " obs BEACH_SKULL 15@1; line 13-14.2@1; arc 14.2-16.4@1; line 17-20@1; obs BEACH_FROG 23.5;"
                          " arc 22.5-27^1.8#6"),
        # 4: islands in the surf, a wall line, a long boardwalk over the sea.
        B("c1_d4_22", 26, "gap 3:3, 9:3, 15:3, 21:3; arc 3-8.5^1.5#6, 10.5-16^1.5#6, 18-23.5^1.5#6,"
                          " 25.5-31^1.5#6"),
        B("c1_d4_23", 24, "obs BEACH_WALL 4, BEACH_SMALL_WALL 8.5, BEACH_CACTUS 13, BEACH_WALL 17.5;"
                          " line 3-18^1.6/0.6; gap 19:2; arc 23.5-27.5^1.4; obs BEACH_CRAB_STATIC 29"),
        B("c1_d4_24", 28, "plat 2:10@1; gap 4:6, 15:3; obs BEACH_ROCK 6.8@1, BEACH_ROCK 10.6@1; line 3-5.8@1;"
                          " arc 5.8-7.8@1; arc 9.6-11.6@1; line 12-14.5@1; obs BEACH_COCO 17; arc 18.5-24.5^1.5#6;"
                          " obs BEACH_FROG 27; arc 26-31^1.8#6; line 32-34"),
        # A coconut grove; a frog over a channel to a line of crabs and cacti.
        B("c1_d2_25", 20, "obs BEACH_COCO 6, BEACH_COCO 12; line 2-5; line 7-11; gap 14:2; arc 16.6-21^1.5#6;"
                          " obs BEACH_BUSH 23.5"),
        B("c1_d4_26", 24, "obs BEACH_FROG 4; arc 3-9^2.0#6; gap 7:3; obs BEACH_CRAB_STATIC 14, BEACH_CACTUS 18.5;"
                          " arc 13-15.2, 17.5-19.7; gap 17:2; arc 20.5-25.5^1.4#6; obs BEACH_WALL 28"),
    ]


def snake_scenes():
    S = []
    for d in range(5):
        r = Scene("beach", 16, 21, d, name=f"c21_d{d}_{2 * d + 1:02d}")
        r.obstacle(["BEACH_LOG", "BEACH_SKULL", "BEACH_SMALL_WALL", "BEACH_BUSH", "BEACH_ROCK"][d], 7.0 + d)
        r.line(2, 14, lift=1.0)
        snake_extra(r, d)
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


def tutorial_scenes():
    """The guided first run's pieces (Jungle ground, category 0, keyed by difficulty 0..12):
    even keys are fillers laid again and again while a lesson lasts, odd keys the short
    pieces laid once between two lessons (the next hint shows where they end)."""
    T = lambda name, tiles, text: piece("jungle", name, tiles, text)
    return [
        # Jump: open ground, arcs that ask for a jump.
        T("c0_d0_00", 8, "line 1-2.5; arc 3.5-6"),
        T("c0_d1_01", 6, "line 1-6.5"),
        # Jump up: two steps of platforms, the bananas on the higher one.
        T("c0_d2_02", 14, "plat 3:3@1, 7:4@2; line 4.4-7@1; line 9.6-13.4@2"),
        T("c0_d3_03", 6, "line 1-6.5"),
        # Swipe down: a ledge to drop from, bananas on the ground beyond it.
        T("c0_d4_04", 12, "plat 2:4@1; line 3.2-7@1; line 9-14"),
        T("c0_d5_05", 6, "line 1-6.5"),
        # Hold: steps up to a high ledge, for long glides (no bananas: the power bar is
        # reset at the end of this lesson and filled in the next).
        T("c0_d6_06", 16, "plat 2:3@1, 6:4@2"),
        T("c0_d7_07", 6, ""),
        # Collect: the ground full of bananas for the power bar.
        T("c0_d8_08", 12, "line 0.6-14.8"),
        T("c0_d9_09", 6, "line 1-6.5"),
        # Power dash: bananas to top the bar up, then a rock to smash (or to jump).
        T("c0_d10_10", 14, "line 0.6-6.6; obs ROCK 10; arc 9-11.2; line 12.4-17.2"),
        # The bar fills again on the way to the rock.
        T("c0_d11_11", 12, "line 0.6-14.8"),
        # The rock: the ape stops before it and smashes it with the first power dash.
        T("c0_d12_12", 10, "obs ROCK 6; line 7.6-12.4"),
    ]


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
    scenes["jungle"] = jungle_scenes() + jungle_more()
    scenes["cave"] = cave_scenes()
    scenes["beach"] = beach_scenes() + snake_scenes()
    scenes["underwater"] = underwater_scenes()
    scenes["treetop"] = treetop_scenes()
    scenes["tutorial"] = tutorial_scenes()
    index = 1
    for area, items in scenes.items():
        for n, s in enumerate(items):
            name = s.name or f"c{s.category}_d{s.difficulty}_{n:02d}"
            place(os.path.join(sdir, area, name + ".json"), s, index)
            index += 1
    rests = [("jungle", "rest", rest_scene("jungle")), ("jungle", "rest_water", rest_scene("jungle", 14)),
             ("cave", "rest", rest_scene("cave")), ("underwater", "rest", rest_scene("underwater")),
             ("beach", "rest", rest_scene("beach")), ("beach", "rest_water", rest_scene("beach", 14)),
             ("treetop", "rest", rest_scene("treetop", 8))]
    for area, name, s in rests:
        place(os.path.join(sdir, area, name + ".json"), s, index)
        index += 1


def prepare_holes(paths):
    """Applies the hole rule to hand-made pieces in place: their lava bubbles or crocodile
    are worked out again from their ground tiles; every other piece of the file stays."""
    ground_ids = {MRID[n] for n in ("PLATFORM_FLOOR", "PLATFORM_FLOOR_LEFT", "PLATFORM_FLOOR_RIGHT",
                                    "PLATFORM_BREAKABLE_FLOOR")}
    names = {v: k for k, v in AREAS.items()}
    hole_ids = {MRID["LAVA"], MRID["ANIMAL_CROC"]}
    for path in paths:
        with open(path) as f:
            doc = json.load(f)
        comp = next(c for c in doc["components"] if c.get("type") == "MRScene")
        s = Scene(names[comp["area"]], 1, comp.get("category", -1), comp.get("difficulty", -1),
                  entrance=comp.get("entrance", 0))
        tiles = [t for g in comp.get("platformGroups", []) for t in g["platforms"] if t["mrId"] in ground_ids]
        other = [o for o in comp.get("other", []) if o["mrId"] not in hole_ids]
        other += [{"mrId": MRID[n], "pos": [r3(x), r3(y), 0]} for n, x, y in s.hole_pieces(tiles, comp["index"])]
        comp.pop("other", None)
        if other:
            comp["other"] = other
        with open(path, "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")
        print(f"scene_author: {path}: {len(other)} hole pieces")


if __name__ == "__main__" and len(sys.argv) > 1 and sys.argv[1] == "--holes":
    prepare_holes(sys.argv[2:])
elif __name__ == "__main__":
    build_templates()
    build_scenes()
    print(f"scene_author: {len(WRITTEN)} files written, {len(KEPT)} existing files differ from "
          f"the script's version and were kept")
    for path in WRITTEN:
        print("  written:", path)

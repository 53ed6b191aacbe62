#!/usr/bin/env python3
"""Writes the mission texts of the localisation tables from the mission catalogue.

    python3 tools/mission_texts.py [--check] [repository_dir]

The catalogue (src/game/progression/MissionCatalogue.cpp) names, for every mission, its
text key, its target and the statistic or kind that decides it. This script reads those
entries and writes one text per mission into content/localization/english.json and
spanish.json, so that every text states the mission's real goal with its real number. Every
other key of the tables is left as it is: the tables are the source the game reads, and
only the mission keys belong to this script.

A one-run mission's text carries no "in one run": the missions screen shows that tag above
it. A cumulative mission counts over several runs; its row shows how much is left.

With --check nothing is written; the status is 1 when a table differs from what the script
would write (tests/cli/mission_texts.sh runs it so).
"""
import json
import os
import re
import sys

ENTRY = re.compile(
    r"(?P<how>plain|kind<(?P<kind>\w+)>|cumulative)\(\s*manager,\s*"
    r"\{M::(?P<id>\w+),\s*\"(?P<key>\w+)\",\s*G::\w+,\s*\"[^\"]*\",\s*(?P<target>\d+)\}"
    r"(?:,\s*S::(?P<stat>\w+))?"
)

# Hats named by missions, as the shop titles them.
HAT_EN = {"MakoaColada": "Makoa Colada", "MiningHelmet": "Mining Helmet",
          "DivingGoggles": "Diving Goggles"}
HAT_ES = {"MakoaColada": "Makoa Colada", "MiningHelmet": "Casco de minero",
          "DivingGoggles": "Gafas de buceo"}

# By statistic: (English for 1, English for n, Spanish for 1, Spanish for n); {n} is the
# target. A mission that watches one statistic wins when it reaches the target.
STATS = {
    "DISTANCE": ("Run {n} m", "Run {n} m", "Corre {n} m", "Corre {n} m"),
    "DISTANCE_CAVE": ("Run {n} m in the cave", "Run {n} m in the cave",
                      "Corre {n} m en la cueva", "Corre {n} m en la cueva"),
    "DISTANCE_TREETOP": ("Run {n} m in the treetops", "Run {n} m in the treetops",
                         "Corre {n} m por las copas de los árboles",
                         "Corre {n} m por las copas de los árboles"),
    "DISTANCE_JUNGLE": ("Run {n} m in the jungle", "Run {n} m in the jungle",
                        "Corre {n} m por la selva", "Corre {n} m por la selva"),
    "DISTANCE_BEACH": ("Run {n} m on the beach", "Run {n} m on the beach",
                       "Corre {n} m por la playa", "Corre {n} m por la playa"),
    "DISTANCE_UNDERWATER": ("Swim {n} m underwater", "Swim {n} m underwater",
                            "Nada {n} m bajo el agua", "Nada {n} m bajo el agua"),
    "DISTANCE_TOUCAN": ("Fly {n} m on the toucan", "Fly {n} m on the toucan",
                        "Vuela {n} m con el tucán", "Vuela {n} m con el tucán"),
    "DISTANCE_HOG": ("Ride the boar for {n} m", "Ride the boar for {n} m",
                     "Recorre {n} m a lomos del jabalí", "Recorre {n} m a lomos del jabalí"),
    "DISTANCE_SNAKE": ("Ride the snake for {n} m", "Ride the snake for {n} m",
                       "Recorre {n} m a lomos de la serpiente",
                       "Recorre {n} m a lomos de la serpiente"),
    "DISTANCE_GLIDE": ("Glide {n} m", "Glide {n} m", "Planea {n} m", "Planea {n} m"),
    "DISTANCE_GLIDE_SNAKE": ("Glide {n} m with the snake", "Glide {n} m with the snake",
                             "Planea {n} m con la serpiente", "Planea {n} m con la serpiente"),
    "DISTANCE_WITH_NEW_PARACHUTE": (
        "Glide {n} m with a parachute other than the leaf",
        "Glide {n} m with a parachute other than the leaf",
        "Planea {n} m con un paracaídas que no sea la hoja",
        "Planea {n} m con un paracaídas que no sea la hoja"),
    "GRABBED_BANANAS": ("Collect a banana", "Collect {n} bananas", "Recoge un plátano",
                        "Recoge {n} plátanos"),
    "GRABBED_BANANAS_UNDERWATER": ("Collect a banana underwater",
                                   "Collect {n} bananas underwater",
                                   "Recoge un plátano bajo el agua",
                                   "Recoge {n} plátanos bajo el agua"),
    "GRABBED_BANANAS_BEACH": ("Collect a banana on the beach", "Collect {n} bananas on the beach",
                              "Recoge un plátano en la playa", "Recoge {n} plátanos en la playa"),
    "GRABBED_BANANAS_JUNGLE": ("Collect a banana in the jungle",
                               "Collect {n} bananas in the jungle",
                               "Recoge un plátano en la selva", "Recoge {n} plátanos en la selva"),
    "GRABBED_BANANAS_CAVE": ("Collect a banana in the cave", "Collect {n} bananas in the cave",
                             "Recoge un plátano en la cueva", "Recoge {n} plátanos en la cueva"),
    "GRABBED_BANANAS_TREETOP": ("Collect a banana in the treetops",
                                "Collect {n} bananas in the treetops",
                                "Recoge un plátano en las copas de los árboles",
                                "Recoge {n} plátanos en las copas de los árboles"),
    "GRABBED_BANANAS_SNAKE": ("Collect a banana riding the snake",
                              "Collect {n} bananas riding the snake",
                              "Recoge un plátano a lomos de la serpiente",
                              "Recoge {n} plátanos a lomos de la serpiente"),
    "GRABBED_BANANAS_DASH": (
        "Get a banana by smashing obstacles with Banana Dash",
        "Get {n} bananas by smashing obstacles with Banana Dash",
        "Consigue un plátano destrozando obstáculos con la Embestida de plátanos",
        "Consigue {n} plátanos destrozando obstáculos con la Embestida de plátanos"),
    "GRABBED_RAINBOW_BANANAS": ("Collect a rainbow banana", "Collect {n} rainbow bananas",
                                "Recoge un plátano arcoíris", "Recoge {n} plátanos arcoíris"),
    "ACCESS_CAVE": ("Enter the cave", "Enter the cave {n} times", "Entra en la cueva",
                    "Entra en la cueva {n} veces"),
    "ACCESS_TREETOP": ("Reach the treetops", "Reach the treetops {n} times",
                       "Sube a las copas de los árboles",
                       "Sube a las copas de los árboles {n} veces"),
    "ACCESS_UNDERWATER": ("Dive into the underwater world", "Dive into the underwater world {n} times",
                          "Sumérgete en el mundo submarino",
                          "Sumérgete en el mundo submarino {n} veces"),
    "ACCESS_BEACH": ("Reach the beach", "Reach the beach {n} times", "Llega a la playa",
                     "Llega a la playa {n} veces"),
    "VISIT_BEACH_TIMES": ("Visit the beach", "Visit the beach {n} times", "Visita la playa",
                          "Visita la playa {n} veces"),
    "GRABBED_ROPES": ("Swing on a liana", "Swing on {n} lianas", "Balancéate en una liana",
                      "Balancéate en {n} lianas"),
    "GRABBED_BIRDS": ("Ride the toucan", "Ride the toucan {n} times", "Monta en el tucán",
                      "Monta en el tucán {n} veces"),
    "GRABBED_HOGS": ("Ride the boar", "Ride the boar {n} times", "Monta en el jabalí",
                     "Monta en el jabalí {n} veces"),
    "GRABBED_TURTLES": ("Ride the turtle", "Ride the turtle {n} times", "Monta en la tortuga",
                        "Monta en la tortuga {n} veces"),
    "GRABBED_SNAKES": ("Ride the snake", "Ride the snake {n} times", "Monta en la serpiente",
                       "Monta en la serpiente {n} veces"),
    "GRABBED_STREAMS": ("Swim through a current", "Swim through {n} currents",
                        "Nada a través de una corriente", "Nada a través de {n} corrientes"),
    "TACKLED_OBSTACLES": ("Power dash through an obstacle", "Power dash through {n} obstacles",
                          "Atraviesa un obstáculo con una embestida",
                          "Atraviesa {n} obstáculos con embestidas"),
    "USED_POWER_DASHES": ("Power dash once", "Power dash {n} times", "Usa la embestida una vez",
                          "Usa la embestida {n} veces"),
    "USED_FULL_POWER_BAR": ("Start a run with a full power bar",
                            "Start {n} runs with a full power bar",
                            "Empieza una carrera con la barra de embestida llena",
                            "Empieza {n} carreras con la barra de embestida llena"),
    "USED_ANY_CHEETAH_BOOST": ("Use a cheetah boost", "Use {n} cheetah boosts",
                               "Usa un impulso de guepardo", "Usa {n} impulsos de guepardo"),
    "USED_ONE_UP": ("Revive once", "Revive {n} times", "Resucita una vez", "Resucita {n} veces"),
    "BOUNCES_FLOWER": ("Bounce on a flower", "Bounce on {n} flowers", "Rebota en una flor",
                       "Rebota en {n} flores"),
    "BOUNCES_FLOWER_HIGH": (
        "Make a high flower jump: swipe down onto a flower",
        "Make {n} high flower jumps: swipe down onto a flower",
        "Haz un salto alto en una flor: desliza hacia abajo sobre ella",
        "Haz {n} saltos altos en flores: desliza hacia abajo sobre ellas"),
    "BOUNCES_FROG": ("Bounce on a frog", "Bounce on {n} frogs", "Rebota en una rana",
                     "Rebota en {n} ranas"),
    "CONSECUTIVE_FROGS": ("Bounce on a frog", "Bounce on {n} frogs in a row",
                          "Rebota en una rana", "Rebota en {n} ranas seguidas"),
    "BOUNCES_GIRAFFE": ("Bounce off the giraffe", "Bounce off the giraffe {n} times",
                        "Rebota en la jirafa", "Rebota en la jirafa {n} veces"),
    "BOUNCES_TREETOP": ("Bounce on the top of a tree", "Bounce on the top of {n} trees",
                        "Rebota en la copa de un árbol", "Rebota en la copa de {n} árboles"),
    "BOUNCES_WATER": ("Bounce off the water", "Bounce off the water {n} times",
                      "Rebota en el agua", "Rebota en el agua {n} veces"),
    "AVOIDED_FROGS": ("Dodge a frog", "Dodge {n} frogs", "Esquiva una rana",
                      "Esquiva {n} ranas"),
    "AVOIDED_OVER_JUMP_CRAB": ("Jump over a crab", "Jump over {n} crabs",
                               "Salta por encima de un cangrejo",
                               "Salta por encima de {n} cangrejos"),
    "AVOIDED_BELLOW_JUMP_CRAB": ("Run under a jumping crab", "Run under {n} jumping crabs",
                                 "Pasa por debajo de un cangrejo saltarín",
                                 "Pasa por debajo de {n} cangrejos saltarines"),
    "COLLISION_WITH_BALLOON": ("Pop a balloon", "Pop {n} balloons", "Revienta un globo",
                               "Revienta {n} globos"),
    "COLLISION_WITH_BEACH_CASTLE": ("Knock down a sand castle", "Knock down {n} sand castles",
                                    "Derriba un castillo de arena",
                                    "Derriba {n} castillos de arena"),
    "COLLISION_WITH_WEBS": ("Run through a spider web", "Run through {n} spider webs",
                            "Atraviesa una telaraña", "Atraviesa {n} telarañas"),
    "COLLISION_WITH_HOG_ROCKS": ("Smash a rock with the boar", "Smash {n} rocks with the boar",
                                 "Destroza una roca con el jabalí",
                                 "Destroza {n} rocas con el jabalí"),
    "COLLISION_WITH_BANANA_ROCKS": ("Break a banana rock", "Break {n} banana rocks",
                                    "Rompe una roca de plátanos", "Rompe {n} rocas de plátanos"),
    "COLLISION_WITH_DINOSAURS": ("Smash a dinosaur skull", "Smash {n} dinosaur skulls",
                                 "Rompe un cráneo de dinosaurio",
                                 "Rompe {n} cráneos de dinosaurio"),
    "COLLISION_WITH_STALACTITAS": ("Destroy a stalactite", "Destroy {n} stalactites",
                                   "Destruye una estalactita", "Destruye {n} estalactitas"),
    "COLLISION_WITH_LAVA": ("Fall into a lava pit", "Fall into a lava pit {n} times",
                            "Cae en un pozo de lava", "Cae en un pozo de lava {n} veces"),
    "COLLISION_WITH_TREASURE": ("Open a treasure chest", "Open {n} treasure chests",
                                "Abre un cofre del tesoro", "Abre {n} cofres del tesoro"),
    "COLLISION_WITH_STREAMS_WITH_PIRANHA": (
        "Swim into a current with a piranha biting your foot",
        "Swim into {n} currents with a piranha biting your foot",
        "Entra en una corriente con una piraña mordiéndote el pie",
        "Entra en {n} corrientes con una piraña mordiéndote el pie"),
    "DEATH_BY_BEACH_COCONUT": ("Get knocked out by a coconut",
                               "Get knocked out by a coconut {n} times",
                               "Deja que te noquee un coco",
                               "Deja que te noquee un coco {n} veces"),
    "TURTLE_COLLISION_WITH_OBSTACLE": ("Hit an enemy riding the turtle",
                                       "Hit {n} enemies riding the turtle",
                                       "Golpea a un enemigo a lomos de la tortuga",
                                       "Golpea a {n} enemigos a lomos de la tortuga"),
    "CROCODILE_COLLISION_WITH_OBSTACLE": (
        "Make the crocodile hit an enemy underwater",
        "Make the crocodile hit {n} enemies underwater",
        "Haz que el cocodrilo choque con un enemigo bajo el agua",
        "Haz que el cocodrilo choque con {n} enemigos bajo el agua"),
    "SWIPEDOWN_UNDERWATER": ("Swipe down once underwater", "Swipe down {n} times underwater",
                             "Desliza hacia abajo una vez bajo el agua",
                             "Desliza hacia abajo {n} veces bajo el agua"),
}

# By kind: (English, Spanish); {n} is the target. Kinds with a fixed condition ignore it.
KINDS = {
    "AccessCaveAndTreetop": ("Reach the treetops and the cave",
                             "Sube a las copas de los árboles y entra en la cueva"),
    "AccessCaveOrTreetopA": ("Enter the cave or the treetops 3 times",
                             "Entra en la cueva o en las copas de los árboles 3 veces"),
    "CompleteRunUsingHat": ("Finish a run wearing a hat",
                            "Termina una carrera con un sombrero puesto"),
    "CompleteRunUsingNewLeaf": ("Finish a run with a parachute other than the leaf",
                                "Termina una carrera con un paracaídas que no sea la hoja"),
    "CollectBalloonsInARow": ("Pop {n} balloons in a row", "Revienta {n} globos seguidos"),
    "BreakCoconutsDash": ("Smash {n} coconuts with a power dash",
                          "Rompe {n} cocos con una embestida"),
    "CollectBananaDoubleBananas": ("Collect {n} bananas using Double Bananas",
                                   "Recoge {n} plátanos usando Plátanos dobles"),
    "CoconutFrogCrab": ("Break a coconut, bounce on a frog and hit a crab",
                        "Rompe un coco, rebota en una rana y choca con un cangrejo"),
    "DestroyBoarBlocksInRow": ("Smash {n} rocks in a row with the boar",
                               "Destroza {n} rocas seguidas con el jabalí"),
    "DodgeEnemiesUnderwater": ("Get through the underwater world hitting only a squid",
                               "Cruza el mundo submarino chocando solo con un calamar"),
    "DontBumpObstaclesBeach": (
        "Run {n} m on the beach without hitting a sand castle or a bush",
        "Corre {n} m por la playa sin chocar con castillos de arena ni arbustos"),
    "DontCollectBanana": ("Run {n} m without collecting a banana",
                          "Corre {n} m sin recoger ningún plátano"),
    "DontCollectBananaUnderwater": ("Swim {n} m underwater without collecting a banana",
                                    "Nada {n} m bajo el agua sin recoger ningún plátano"),
    "DontHitEnemyUnderwater": ("Swim {n} m underwater without hitting an enemy",
                               "Nada {n} m bajo el agua sin chocar con ningún enemigo"),
    "DontPowerDash": ("Run {n} m without a power dash", "Corre {n} m sin usar la embestida"),
    "Electrocuted3Times": ("Get shocked by an eel 3 times in a row",
                           "Recibe 3 descargas de anguila seguidas"),
    "EnterBeachMakoaColada": ("Reach the beach wearing the " + HAT_EN["MakoaColada"] + " hat",
                              "Llega a la playa con el sombrero " + HAT_ES["MakoaColada"]),
    "HangLianaInARow": ("Swing on {n} lianas in a row without touching the ground",
                        "Balancéate en {n} lianas seguidas sin tocar el suelo"),
    "HitCrabsDash": ("Smash {n} crabs with a power dash",
                     "Golpea a {n} cangrejos con una embestida"),
    "NeverTouchGround": ("Get through the underwater world without touching the bottom",
                         "Cruza el mundo submarino sin tocar el fondo"),
    "PassCurrentHitObstacle": (
        "Swim through a current, hit an enemy, then swim through the next current",
        "Nada a través de una corriente, choca con un enemigo y nada a través de la siguiente"),
    "PowerDashInAllAreas": ("Power dash in the jungle, in the treetops and in the cave",
                            "Usa la embestida en la selva, en las copas de los árboles y en la cueva"),
    "ReachTreetopCaveUnderwater": (
        "Reach the treetops, the cave and the underwater world",
        "Llega a las copas de los árboles, a la cueva y al mundo submarino"),
    "RideSnakeAndBoar": ("Ride the snake and the boar",
                         "Monta en la serpiente y en el jabalí"),
    "RideSnakeAndTurtleBeach": ("Ride the snake and the turtle",
                                "Monta en la serpiente y en la tortuga"),
    "RideSnakeBoarTurtle": ("Ride the snake, the boar and the turtle",
                            "Monta en la serpiente, en el jabalí y en la tortuga"),
    "RunCaveHat": ("Run {n} m in the cave wearing the " + HAT_EN["MiningHelmet"],
                   "Corre {n} m en la cueva con el " + HAT_ES["MiningHelmet"].lower() + " puesto"),
    "RunIntoBatBarrelSpiderWeb": ("Run into a bat, a barrel and a spider web",
                                  "Choca con un murciélago, un barril y una telaraña"),
    "RunIntoPiranhaBlowfishSquidOrder": (
        "Run into a piranha, a blowfish and a squid, in that order",
        "Choca con una piraña, un pez globo y un calamar, en ese orden"),
    "RunJungleHat": ("Run {n} m in the jungle wearing a hat",
                     "Corre {n} m por la selva con un sombrero puesto"),
    "SkipOnePickSecondSnake": ("Let the first snake go by and ride the second",
                               "Deja pasar la primera serpiente y monta en la segunda"),
    "StartWithPowerDash": ("Power dash within the first 30 m",
                           "Usa la embestida en los primeros 30 m"),
    "StaySameRope": ("Ride the snake for {n} m without changing rope",
                     "Recorre {n} m a lomos de la serpiente sin cambiar de cuerda"),
    "Swim3Currents": ("Swim through 3 currents in a row without missing one",
                      "Nada a través de 3 corrientes seguidas sin saltarte ninguna"),
    "UseAllPowerUps": (
        "Get a rainbow banana and a magnet, ride the toucan and the boar, bounce off a giraffe "
        "and glide",
        "Consigue un plátano arcoíris y un imán, monta en el tucán y en el jabalí, rebota en "
        "una jirafa y planea"),
    "UseDivingEquipmentUnderwater": (
        "Dive into the underwater world wearing the " + HAT_EN["DivingGoggles"],
        "Sumérgete en el mundo submarino con las " + HAT_ES["DivingGoggles"].lower() + " puestas"),
}


def missions(source):
    found = []
    for m in ENTRY.finditer(source):
        how = "kind" if m.group("kind") else m.group("how")
        found.append({"id": m.group("id"), "key": m.group("key"), "target": int(m.group("target")),
                      "kind": m.group("kind"), "stat": m.group("stat"), "how": how})
    return found


def texts(mission):
    n = mission["target"]
    if mission["how"] == "kind":
        if mission["kind"] not in KINDS:
            raise SystemExit("mission_texts: no text for the kind " + mission["kind"])
        en, es = KINDS[mission["kind"]]
    else:
        if not mission["stat"] or mission["stat"] not in STATS:
            raise SystemExit("mission_texts: no text for the statistic %s (%s)"
                             % (mission["stat"], mission["id"]))
        en1, en, es1, es = STATS[mission["stat"]]
        if n == 1:
            en, es = en1, es1
    return en.format(n=n), es.format(n=n)


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    with open(os.path.join(root, "src", "game", "progression", "MissionCatalogue.cpp"),
              encoding="utf-8") as f:
        catalogue = missions(f.read())
    if len(catalogue) != 173:
        raise SystemExit("mission_texts: read %d missions from the catalogue, expected 173"
                         % len(catalogue))
    tables = {"english.json": 0, "spanish.json": 1}
    differs = []
    for name, column in tables.items():
        path = os.path.join(root, "content", "localization", name)
        with open(path, encoding="utf-8") as f:
            table = json.load(f)
        wanted = dict(table)
        for mission in catalogue:
            wanted[mission["key"]] = texts(mission)[column]
        out = json.dumps(dict(sorted(wanted.items())), ensure_ascii=False, indent=2) + "\n"
        with open(path, encoding="utf-8") as f:
            current = f.read()
        if out != current:
            differs.append(name)
            if not check:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(out)
    if check:
        if differs:
            print("mission_texts: out of date: " + ", ".join(differs))
            return 1
        print("mission_texts: %d missions, tables up to date" % len(catalogue))
        return 0
    print("mission_texts: %d missions, %d tables written" % (len(catalogue), len(differs)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Writes the bot templates from the fighter template: assets/prefabs/Bot.json (the fighter's body
with a bot's brain, senses and defaults, no input and no networked views) and one
assets/prefabs/Bot_<Hero>.json per hero, which starts from Bot and gives it the hero's identity and
colours, and the roster assets/Settings/BotRoster.json that names each hero's template. It also writes
the player's template of each hero, assets/prefabs/<Hero>.json: the fighter in the hero's identity and
the same colours (the object keeps the fighter's name). Then it dresses the heroes' templates as they
stand: each hero's look (scripts/make-hero-looks.py) and each hero's special, Harley Quinn's hammer and
Jack Sparrow's shots (scripts/make-pickup-templates.py, which writes the pickups' templates too), so that
a run on an unchanged tree changes no file. Run it again whenever assets/prefabs/Fighter.json changes."""
import colorsys
import importlib.util
import json
import os
import re
import runpy

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PREFABS = os.path.join(ROOT, "assets", "prefabs")
GROUND_LAYER = 18
# The player's body layer: the bot's obstacle sense sees the player's fighter in its way as well as
# the ground, so that a bot that walks into the player's fists jumps at the player instead.
PLAYER_BODY_LAYER = 8
# A bot's health: with it a bot beats a player who only repeats one input and loses about half its
# matches to one who walks up and punches (bench_bot_balance); a story level sets its own.
BOT_HEALTH = 140
# The enemy's body layer (by its name in the physics settings): a bot never shares the player's,
# whose parts ignore each other.
ENEMY_BODY_LAYER = "enemyBody"

def heroes():
    text = open(os.path.join(ROOT, "foundation", "HeroType.h")).read()
    body = re.search(r"enum class HeroType : int \{(.*?)\};", text, re.S).group(1)
    return [name.strip() for name in body.split(",") if name.strip()]

def strip_network(node):
    node["layer"] = ENEMY_BODY_LAYER
    node["components"] = [c for c in node.get("components", []) if c["type"] not in ("NetworkView", "BodyStateStream")]
    for child in node.get("children", []):
        strip_network(child)

def bot_template():
    fighter = json.load(open(os.path.join(PREFABS, "Fighter.json")))
    bot = json.loads(json.dumps(fighter))
    bot["name"] = "Bot"
    strip_network(bot)
    components = []
    for c in bot["components"]:
        kind = c["type"]
        if kind == "InputManager":
            continue
        if kind == "Target":
            c = dict(c, targetType="Bot")
        if kind == "GunPosition":
            c = dict(c, characterType=1)
        if kind == "Player":
            c = dict(c, type="Bot")
            c["y_directionCheck"] = 0.5
            c["targetShootingOffset"] = 0.3
            c["health"] = BOT_HEALTH
            components.extend([
                {"type": "TargetingSystem"},
                {"type": "FieldOfView", "EyePoint": "Head", "obstacleMask": 1 << GROUND_LAYER},
                {"type": "RaycastObjects", "fraction": 0.5, "rayLenght": 1.5, "leftPoint": "LeftPoint",
                 "rightPoint": "RightPoint", "obstacleMask": 1 << GROUND_LAYER | 1 << PLAYER_BODY_LAYER},
                {"type": "MainCommander", "distance": 5, "DistanceForAcidGun": 5, "anyOtherGunDistance": 10},
            ])
        components.append(c)
    # The brain wakes after the body so that it finds the body's parts in place.
    brain = [c for c in components if c["type"] in ("TargetingSystem", "FieldOfView", "RaycastObjects", "MainCommander")]
    bot["components"] = [c for c in components if c not in brain] + brain
    layer = ENEMY_BODY_LAYER
    # The side points of the obstacle sense, at knee height.
    bot["children"] += [
        {"name": "LeftPoint", "layer": layer, "position": [-0.3, -0.8]},
        {"name": "RightPoint", "layer": layer, "position": [0.3, -0.8]},
    ]
    return bot

def hero_colour(index):
    hue = (index * 0.61803398875) % 1.0
    r, g, b = colorsys.hsv_to_rgb(hue, 0.55, 0.9)
    return "#%02X%02X%02X" % (int(r * 255), int(g * 255), int(b * 255))

def hero_template(index, name):
    return {
        "name": "Bot_" + name,
        "prefab": "Bot",
        "components": [
            {"type": "Target", "targetType": "Bot", "heroType": name},
            {"type": "SpriteRenderer", "color": hero_colour(index)},
        ],
    }

def player_hero_template(index, name):
    return {
        "prefab": "Fighter",
        "components": [
            {"type": "Target", "heroType": name},
            {"type": "SpriteRenderer", "color": hero_colour(index)},
        ],
    }

def write(name, data):
    with open(os.path.join(PREFABS, name + ".json"), "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")

def main():
    write("Bot", bot_template())
    roster = []
    for index, name in enumerate(heroes()):
        if name == "None":
            continue
        write("Bot_" + name, hero_template(index, name))
        write(name, player_hero_template(index, name))
        roster.append({"botname": name, "heroType": index, "botPrefab": "Bot_" + name, "useThisBot": False})
    with open(os.path.join(ROOT, "assets", "Settings", "BotRoster.json"), "w") as f:
        json.dump({"allBots": roster}, f, indent=2)
        f.write("\n")
    # Each hero's look (costume, skin, hair, headgear...) on top of its identity.
    looks = os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-hero-looks.py")
    spec = importlib.util.spec_from_file_location("looks", looks)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    module.main()
    # Each hero's special (its SpecialsCon, Harley's hammer, Jack's shots) after the look, as the
    # templates hold them.
    runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-pickup-templates.py"))

if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Builds every arena, deathmatch arena and league level from its compact layout in
scripts/level_layouts.py, and writes the lists that say where each plays:

- LevelSettings.json: `pvpLevels`, `botLevels` (`levelNames`, `easeLevelNames`), `deathmatchLevels`;
- Settings.json: the story ladder (`storyModeSettings.story`), ten levels a league, the bots
  harder up the ladder (their difficulties, enemies and souls come from LADDER_BOTS below);
- SceneList.json: a level new to the game is added at the end (saved statistics keep the scenes'
  numbers);
- each level scene: its setting, floors, walls, platforms and blocks, spawn points, the camera rig
  (the rest position and size, the zoom limits from its width, the confiner's outline), the level's
  bounds, the bots' grid, the bot spawner's points and its hazards (with fixed view ids for the
  networked ones). Everything else of the match scene (the match's objects, interface, results
  screen) is taken from the shell scene of the level's kind (Arena Docks, Deathmatch Pit).

It then runs scripts/place-gun-spawners.py (guns, pool, sudden death) and scripts/apply-arena-look.py
(the settings' looks). Run it after changing a layout or a list:
  python3 scripts/make-levels.py"""
import copy
import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import level_layouts as L  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
ASSETS = os.path.join(ROOT, "assets")
SCENES = os.path.join(ASSETS, "scenes")
# The scene a new level's match objects are copied from, by kind.
SHELL = {"duel": "Arena Docks", "deathmatch": "Deathmatch Pit"}
POINTS = ("left", "right", "PlayerPoint", "EnemyPoint1", "EnemyPoint2", "EnemyPoint3", "BotPoint2", "BotPoint3")
OWN = set(POINTS)
# Networked hazards get scene view ids from here on, in their order in the level (the match's own
# objects use 2 to 4, the gun spawners 40 up).
HAZARD_VIEW_IDS = 100
CAMERA = {"duel": (2.6, 4.2), "deathmatch": (4.5, 6.5)}
GRID_TOP = {"duel": 7.5, "deathmatch": 11.5}
CAMERA_TOP = {"duel": 14, "deathmatch": 22}

# The ladder's bots, level by level: enemies (hero names) and souls. The difficulty rises evenly
# from the first level to the last (ladder_difficulty).
LADDER_BOTS = [
    (["Ninja"], 10), (["Pirate"], 15), (["Robot"], 20), (["Bruiser"], 25), (["Potter"], 30),
    (["SailorMoon", "Wrestler"], 35), (["Thanos"], 40), (["Venom", "Rick"], 45), (["Wrestler", "Deadpool"], 50),
    (["Witcher", "Ninja", "Potter"], 60),
    (["Rick"], 65), (["Deadpool", "Pirate"], 70), (["Vampire"], 75), (["Baron", "Robot"], 80), (["Kitana", "Bruiser"], 85),
    (["Supremo"], 90), (["Joker", "SailorMoon"], 95), (["JohnSnow", "Thanos", "Venom"], 100),
    (["Daenerys", "Witcher"], 110), (["Sam", "Joker", "Kitana"], 150),
]


def hero_types():
    text = open(os.path.join(ROOT, "foundation", "HeroType.h")).read()
    body = re.search(r"enum class HeroType : int \{(.*?)\};", text, re.S).group(1)
    return {name.strip(): i for i, name in enumerate(n for n in body.replace("\n", "").split(",") if n.strip())}


def ladder_difficulty(i, n):
    t = i / (n - 1)
    lerp = lambda a, b: round(a + (b - a) * t, 3)  # noqa: E731
    return {"targetShootingOffset": lerp(0.6, 0.05), "aimRateInSeconds": lerp(1.2, 0.3), "meleePunchRate": lerp(0.6, 0.15),
            "checkForBetterGun": i >= 2, "checkForShields": i >= 4, "checkForBoost": i >= 6, "checkForFirstAidKit": i >= 3,
            "canAttackMelee": True, "botHealth": int(round(60 + 40 * t)), "botSpeed": int(round(50 + 35 * t))}


def write_lists():
    path = os.path.join(ASSETS, "Settings", "LevelSettings.json")
    text = open(path).read()
    q = lambda names: json.dumps(names, ensure_ascii=False)  # noqa: E731
    lists = ('"botLevels": { "random": true, "levelNames": %s,\n                 "easeLevelNames": %s },\n'
             '  "pvpLevels": { "random": true, "sceneNames": %s },\n'
             '  "deathmatchLevels": { "random": true, "sceneNames": %s },\n') % (
        q(L.BOT_NORMAL), q(L.BOT_EASY), q(L.PVP), q(L.DEATHMATCH_LIST))
    new = re.sub(r'"botLevels": \{.*?"deathmatchLevels": \{[^}]*\},\n', lambda _: lists, text, flags=re.S)
    if new != text:
        open(path, "w").write(new)

    path = os.path.join(ASSETS, "Settings", "Settings.json")
    settings = json.load(open(path))
    ladder = settings["storyModeSettings"]
    old = {level["LevelName"]: level for level in ladder["story"]}
    types = hero_types()
    story = []
    for i, name in enumerate(L.STORY):
        enemies, souls = LADDER_BOTS[i]
        level = copy.deepcopy(old.get(name) or ladder["story"][-1])
        level.update({"LevelName": name, "botDifficulties": ladder_difficulty(i, len(L.STORY)),
                      "enemyTypesOnThisLevel": [types[e] for e in enemies],
                      "levelSprite": "sprites/Heroes/%s.png" % enemies[0], "SoulsReward": souls})
        story.append(level)
    ladder["story"] = story
    with open(path, "w") as f:
        json.dump(settings, f, indent=1, ensure_ascii=False)
        f.write("\n")

    path = os.path.join(ASSETS, "Settings", "SceneList.json")
    scene_list = json.load(open(path))
    for name in L.LEVELS:
        if name not in scene_list["scenes"]:
            scene_list["scenes"].append(name)
    with open(path, "w") as f:
        json.dump(scene_list, f, indent=1, ensure_ascii=False)
        f.write("\n")


def solid(s):
    return {"name": s.name, "layer": "Ground", "position": [s.x, s.y], "components": [
        {"type": "BoxCollider2D", "size": [s.w, s.h], "material": {"friction": 0.6}},
        {"type": "SpriteRenderer", "shape": "Image", "size": [s.w, s.h], "color": "#FFFFFF"}]}


def point(name, at):
    return {"name": name, "position": list(at)}


# Where each networked hazard's view goes: the objects (paths in the template, "" the root) whose
# component decides it online (docs/hazards.md).
VIEWS = {"Hazard_Glass": [""], "Hazard_Crate": [""], "Hazard_Barrel": ["Barrel"],
         "Hazard_Chain": ["Link0", "Link1", "Link2", "Link3"], "Hazard_Axe": [""], "Hazard_MovingPlatform": [""],
         "Hazard_PhysicsPlatform": [""], "Hazard_Turret": ["Barrel"], "Hazard_LaserTurret": [""]}


def template(name):
    return json.load(open(os.path.join(ASSETS, "prefabs", name + ".json")))


def hazards(level):
    """The level's hazards as template instances (root objects, so that plates and other hazards name
    them by their names), each networked one with its fixed view id, counted from HAZARD_VIEW_IDS in
    the level's order."""
    placed, view = [], HAZARD_VIEW_IDS
    for h in level.hazards:
        if h["prefab"] not in VIEWS and not os.path.exists(os.path.join(ASSETS, "prefabs", h["prefab"] + ".json")):
            sys.exit("make-levels: %s: no template %s" % (level.name, h["prefab"]))
        o = {"name": h["name"], "prefab": h["prefab"], "position": list(h["at"])}
        if h["rotation"] is not None:
            o["rotation"] = h["rotation"]
        components, children = {}, {}
        for kind, fields in h["fields"].items():
            components[kind] = dict({"type": kind}, **fields)
        if h["blocksGrid"]:
            components.setdefault("ObjectHealth", {"type": "ObjectHealth"})["isCustom"] = True
        for child, spec in h["children"].items():
            if "moved" in spec:
                # The new point, drawn as the template's own was; the template's is hidden.
                source = next(c for c in template(h["prefab"])["children"] if c["name"] == spec["moved"])
                children[child] = {"name": child, "position": spec["position"],
                                   "components": copy.deepcopy(source.get("components", []))}
                children[spec["moved"]] = {"name": spec["moved"], "extend": True,
                                           "components": [{"type": "SpriteRenderer", "enabled": False}]}
            else:
                children[child] = {"name": child, "extend": True,
                                   "components": [dict({"type": k}, **f) for k, f in spec.get("fields", {}).items()]}
        for path in VIEWS.get(h["prefab"], []):
            view_component = {"type": "NetworkView", "viewId": view}
            view += 1
            if path == "":
                components = dict([("NetworkView", view_component)] + list(components.items()))
            else:
                child = children.setdefault(path, {"name": path, "extend": True, "components": []})
                child["components"].insert(0, view_component)
        if components:
            o["components"] = list(components.values())
        if children:
            o["children"] = list(children.values())
        placed.append(o)
    return placed


def find(objects, name):
    return next((o for o in objects if o.get("name") == name), None)


def component(o, kind):
    return next((c for c in (o or {}).get("components", []) if c["type"] == kind), None)


def build(level, story):
    path = os.path.join(SCENES, level.name + ".json")
    # The match's objects come from the shell scene of the level's kind, so that every level keeps
    # what the scripts that dress the match scenes last gave the shell.
    shell = os.path.join(SCENES, SHELL[level.kind] + ".json")
    source = path if level.name == SHELL[level.kind] or not os.path.exists(shell) else shell
    scene = json.load(open(source))
    objects = [o for o in scene["objects"] if o.get("layer") != "Ground" and o.get("name") not in OWN and
               not o.get("prefab", "").startswith("Hazard_")]

    component(find(objects, "LevelSettingInfo"), "LevelSettingInfo")["levelSetting"] = level.setting
    cam_y, size = CAMERA[level.kind]
    for name in ("Main Camera", "DeathCam", "CM Camera", "SpawnCam"):
        find(objects, name)["position"] = [0, cam_y]
    component(find(objects, "Main Camera"), "Camera")["orthographicSize"] = size
    component(find(objects, "DeathCam"), "VirtualCamera")["lens"]["orthographicSize"] = size
    component(find(objects, "CM Camera"), "VirtualCamera")["lens"]["orthographicSize"] = size
    component(find(objects, "CM Camera"), "CameraSize")["levelWidth"] = level.half + (1 if level.kind == "duel" else 0)
    h = level.half
    bottom = -1.5
    component(find(objects, "CameraBounds"), "PolygonCollider2D")["points"] = [
        [-h, bottom], [h, bottom], [h, CAMERA_TOP[level.kind]], [-h, CAMERA_TOP[level.kind]]]
    out = h + 11
    component(find(objects, "LevelBounds"), "PolygonCollider2D")["points"] = [[-out, -12], [out, -12], [out, 16], [-out, 16]]

    grid_object = find(objects, "A*")
    grid = component(grid_object, "Grid")
    top = GRID_TOP[level.kind]
    grid_object["position"] = [0.0, (top - 1) / 2]
    grid["gridWorldSize"] = [2 * (h - 1), top + 1]
    # A league level is a bot game whatever the session's flags say.
    grid["isOverrideStaticSettings"] = story
    destructible = any(hz.get("blocksGrid") for hz in level.hazards)
    # Destructibles and moving parts change the walkable nodes while the round runs: one trigger per node.
    grid["regenerateGrid"] = destructible
    if destructible:
        grid["triggerLayers"] = 1 << 18  # "Ground"
    else:
        grid.pop("triggerLayers", None)
    spawner = component(find(objects, "BotSpawner"), "BotCustomizer")
    if level.kind == "duel":
        spawner["points"] = ["right", "BotPoint2", "BotPoint3"]
    else:
        spawner["points"] = ["right", "EnemyPoint2", "EnemyPoint3"]
    spawner["playerPoint"] = "PlayerPoint"
    spawner["enemyPoints"] = ["EnemyPoint1", "EnemyPoint2", "EnemyPoint3"]
    if story:
        spawner["IsOverrideBotInstantiatingAsset"] = True
    else:
        spawner.pop("IsOverrideBotInstantiatingAsset", None)

    at = objects.index(find(objects, "CameraBounds")) + 1
    objects[at:at] = [solid(s) for s in level.solids]
    points = [point("left", level.player), point("right", level.enemy)]
    if level.kind == "duel":
        points += [point("BotPoint2", level.extra[0]), point("BotPoint3", level.extra[1])]
    respawns = level.respawns or (level.player, level.enemy) + tuple(level.extra[:2])
    points += [point("PlayerPoint", respawns[0]), point("EnemyPoint1", respawns[1]),
               point("EnemyPoint2", respawns[2]), point("EnemyPoint3", respawns[3])]
    at = objects.index(find(objects, "LevelBounds")) + 1
    objects[at:at] = points
    at = objects.index(find(objects, "Pool")) if find(objects, "Pool") else at + len(points)
    objects[at:at] = hazards(level)
    scene["objects"] = objects
    out_text = json.dumps(scene, indent=1, ensure_ascii=False) + "\n"
    old = open(path).read() if os.path.exists(path) else None
    if out_text != old:
        with open(path, "w") as f:
            f.write(out_text)
        print("built", level.name)


def check(level):
    """A spawn point clear of the solids with a solid under it, each gun drop over solid ground and
    no gap between floors: a fighter never starts inside a block or over a gap,
    nothing falls out of the level."""
    problems = []

    def inside(x, y, margin):
        return any(abs(x - s.x) < s.w / 2 + margin and abs(y - s.y) < s.h / 2 + margin for s in level.solids)

    def under(x, y):
        return any(abs(x - s.x) <= s.w / 2 and s.y < y for s in level.solids if not s.name.startswith("Wall"))

    for at in (level.player, level.enemy) + tuple(level.extra):
        if inside(at[0], at[1], 0.3) or not under(at[0], at[1]):
            problems.append("spawn point %s" % (at,))
    # The respawn's free box (SpawnInLevelBounds: 5 x 7, centred 1 below the point) must miss every solid.
    for at in level.respawns:
        hit = [s.name for s in level.solids
               if abs(at[0] - s.x) < 2.5 + s.w / 2 and abs(at[1] - 1 - s.y) < 3.5 + s.h / 2]
        if hit or not under(at[0], at[1]):
            problems.append("respawn point %s (its box meets %s)" % (at, ", ".join(hit) or "nothing under it"))
    for d in level.drops:
        for x in (d.x - d.width / 2, d.x, d.x + d.width / 2):
            if not under(x, d.y):
                problems.append("gun drop %s at x %s" % (d.name, x))
    floors = sorted((s for s in level.solids if s.name.startswith(("Ground", "Roof"))), key=lambda s: s.x)
    for a, b in zip(floors, floors[1:]):
        if (b.x - b.w / 2) - (a.x + a.w / 2) > 1e-6:
            problems.append("a gap between %s and %s" % (a.name, b.name))
    if problems:
        sys.exit("make-levels: %s: %s" % (level.name, "; ".join(problems)))


def main():
    missing = [n for n in L.PVP + L.BOT_NORMAL + L.BOT_EASY + L.DEATHMATCH_LIST + L.STORY if n not in L.LEVELS]
    if missing:
        sys.exit("make-levels: no layout for " + ", ".join(missing))
    if len(LADDER_BOTS) != len(L.STORY):
        sys.exit("make-levels: LADDER_BOTS needs one entry per ladder level")
    write_lists()
    story = set(L.STORY)
    names = list(dict.fromkeys(L.PVP + L.BOT_NORMAL + L.BOT_EASY + L.DEATHMATCH_LIST + L.STORY))
    for name in names:
        check(L.LEVELS[name])
    for name in names:
        build(L.LEVELS[name], name in story)
    scripts = os.path.join(ROOT, "scripts")
    subprocess.run([sys.executable, os.path.join(scripts, "place-gun-spawners.py")], check=True)
    subprocess.run([sys.executable, os.path.join(scripts, "apply-arena-look.py")] +
                   [os.path.join(SCENES, name + ".json") for name in names], check=True)


if __name__ == "__main__":
    main()

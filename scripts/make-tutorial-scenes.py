#!/usr/bin/env python3
"""Writes the four tutorial scenes ("Tutorial 1", "Tutorial 2", "Tutorial_3.1", "Tutorial_3.2"): the
match parts of a one-against-one level (cameras, ledger, results screen, battle panels, fader) taken
from "League 1", with each lesson's course, fighters, hints and lesson scripts; the guided first
menu's overlay template "GuideOverlay" (placed in "Menu"); and the arrow picture they point with
(sprites/Tutorial/Arrow.png). Run it again after changing a match scene's shared parts:
python3 scripts/make-tutorial-scenes.py"""
import copy
import json
import os

from pngfile import write_png

ASSETS = os.path.join(os.path.dirname(__file__), "..", "assets")
SCENES = os.path.join(ASSETS, "scenes")
ARROW = "sprites/Tutorial/Arrow.png"
BASE = "League 1"
# The match parts every lesson keeps from the base level.
KEPT = ["Main Camera", "DeathEffect", "DeathCam", "SceneContext", "Pool", "Match", "Multiplayer", "Ledger",
        "Results", "A*", "BotDatabase", "HUD", "Overlay", "BattlePanels", "Fader", "EventSystem",
        "CameraGroup", "CM Camera", "SpawnCam", "CameraBounds", "LevelBounds"]

GROUND = "#5B6B4A"
WALL = "#6E6A62"
LEDGE = "#8A7A5A"
HINT = "#FFE066"


def base_parts():
    with open(os.path.join(SCENES, BASE + ".json")) as f:
        base = json.load(f)
    parts = {o["name"]: o for o in base["objects"]}
    return {name: copy.deepcopy(parts[name]) for name in KEPT}


def component(obj, type_name):
    return next(c for c in obj["components"] if c["type"] == type_name)


def block(name, x, y, w, h, color=GROUND, layer="Ground", extra=None):
    comps = [{"type": "BoxCollider2D", "size": [w, h], "material": {"friction": 0.6}},
             {"type": "SpriteRenderer", "shape": "Rectangle", "size": [w, h], "color": color}]
    return {"name": name, "layer": layer, "position": [x, y], "components": comps + (extra or [])}


def zone(name, x, y, w, h, comps):
    return {"name": name, "position": [x, y],
            "components": [{"type": "BoxCollider2D", "size": [w, h], "isTrigger": True}] + comps}


def marker(name, x, y, color=HINT, rotation=0):
    """An arrow drawn in the world: a triangle pointing down at what to do next."""
    return {"name": name, "position": [x, y], "rotation": rotation,
            "components": [{"type": "SpriteRenderer", "shape": "Polygon", "color": color, "sortingOrder": 20,
                            "points": [[-0.3, 0.25], [0.3, 0.25], [0, -0.25]]}]}


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def label(name, key, anchor_min, anchor_max, size=34, active=True, pos=(0, 0), wh=(0, 0), color="#FFFFFF"):
    return {"name": name, "active": active, "components": [
        rect(anchor_min, anchor_max, pos, wh),
        {"type": "Text", "text": "", "fontSize": size, "alignment": 4, "bold": True, "color": color,
         "raycastTarget": False},
        {"type": "LocalizeText", "str": key}]}


def finger(name, anchor, pos, follow=None):
    """A finger hint: a disc that presses and swipes (clip "FingerSwype") over a control."""
    comps = [rect(anchor, anchor, pos, (70, 70)),
             {"type": "UiImage", "color": HINT + "D0", "sprite": "sprites/Fighters/StickDisc.png", "raycastTarget": False},
             {"type": "Animator", "controller": "animators/FingerHint.json", "updateMode": 2}]
    if follow:
        comps.append({"type": "HandleAnimFollow", "toFollow": follow, "anim": "Lessons/" + name.replace("Lessons/", ""),
                      "thisImage": "Lessons/" + name.replace("Lessons/", "")})
    return {"name": name, "components": comps}


def skip_button(next_level, to_menu=False, wait=8.0):
    button = {"name": "Skip", "components": [
        rect((1, 1), (1, 1), (-110, -120), (160, 56), pivot=(0.5, 0.5)),
        {"type": "UiImage", "color": "#00000080"},
        {"type": "Button"}],
        "children": [label("Label", "Skip", (0, 0), (1, 1), size=28)]}
    return button, {"type": "SkipButton", "toMenu": to_menu, "button": "Lessons/Skip", "timeToWait": wait,
                    "nextLevelName": next_level}


# The match's head-up display scales so: laid out for 1280 x 720, the mean of the width and height ratios.
HUD_SCALER = {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1280, 720], "screenMatchMode": 0,
              "matchWidthOrHeight": 0.5}


def lessons_canvas(children, comps, scaler=None):
    return {"name": "Lessons", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
        {"type": "Canvas", "sortingOrder": 35}, scaler or {"type": "CanvasScaler"}, {"type": "GraphicRaycaster"}] + comps,
        "children": children}


def match_scene(parts, objects, follow_cam, ledger_tutorial=True, level_setting="asia"):
    """The base level's match parts around a lesson's own objects."""
    results = component(parts["Results"], "ResultsHandler")
    results["useTimer"] = False
    results["suddenDeath"] = []
    component(parts["DeathCam"], "VirtualCamera")
    parts["DeathCam"]["components"] = [c for c in parts["DeathCam"]["components"] if c["type"] != "CameraCustomConfiner"]
    component(parts["Ledger"], "HealthDamageManager")["tutorial"] = ledger_tutorial
    scene = [{"name": "LevelSettingInfo", "components": [{"type": "LevelSettingInfo", "levelSetting": level_setting}]},
             parts["Main Camera"], parts["DeathEffect"], parts["DeathCam"], parts["SceneContext"]]
    if follow_cam:
        scene.append(follow_cam)
    scene += objects
    scene += [{"name": "left", "position": [-4, 1.2]}, {"name": "right", "position": [4, 1.2]}]
    for name in ["Pool", "Match", "Multiplayer", "Ledger", "Results", "A*", "BotDatabase"]:
        scene.append(parts[name])
    return scene


def follow_cam(size=4.2, offset=(1.5, 1.2)):
    return {"name": "CM Camera", "position": [0, 2.6], "components": [
        {"type": "VirtualCamera", "priority": 10, "follow": "Player", "lens": {"orthographicSize": size},
         "framing": {"offset": list(offset), "damping": [0.4, 0.5]}},
        {"type": "ImpulseListener", "gain": 1.0}]}


def fixed_cam(name, x, y, size=4.2, priority=15, enabled=False):
    return {"name": name, "position": [x, y], "components": [
        {"type": "VirtualCamera", "enabled": enabled, "priority": priority, "lens": {"orthographicSize": size}}]}


def player(x, y=1.2):
    return {"name": "Player", "prefab": "Man", "position": [x, y],
            "components": [{"type": "Target", "targetType": "Player", "heroType": "Man"}]}


def enemy(name, prefab, x, y=1.2, health=100, brain=False, extra=None):
    comps = [{"type": "Bot", "health": health}]
    if not brain:
        comps.append({"type": "MainCommander", "enabled": False})
    return {"name": name, "prefab": prefab, "position": [x, y], "components": comps + (extra or [])}


def controls(tutor=None):
    dual = {"type": "DualJoystickTouchContoller", "tutorial": True}
    if tutor:
        dual["tutor"] = tutor
    return {"name": "Controls", "prefab": "TouchControls", "components": [dual]}


def ui_tail(parts, lessons):
    # The results handler hides the lesson's skip button at the match end; a level without one has its
    # hint hidden instead, so that nothing of the lesson stays over the results screen.
    names = [c.get("name") for c in lessons["canvas"].get("children", [])]
    hidden = "Skip" if "Skip" in names else "TeleportText" if "TeleportText" in names else None
    if hidden:
        component(parts["Results"], "ResultsHandler")["skipButton"] = "Lessons/" + hidden
    return [controls(lessons.get("tutor")), parts["HUD"], parts["Overlay"], lessons["canvas"], parts["BattlePanels"],
            parts["Fader"], parts["EventSystem"]]


def tutorial_1(parts):
    """Moving, jumping and firing: a course with a step to jump, a pistol and a target that does not
    fight back. The target's death wins the level."""
    course = [
        block("Ground", 10, -0.5, 40, 1),
        block("WallL", -9.5, 3.5, 1, 9, WALL, "Wall"),
        block("WallR", 29.5, 3.5, 1, 9, WALL, "Wall"),
        block("Step", 3.5, 0.25, 2.0, 0.5, LEDGE),
        player(-4),
        {"name": "Pistol", "prefab": "Gun_Pistol", "position": [8, 0.3],
         "components": [{"type": "GunController", "disableAfterSpawn": False}]},
        marker("ArrowGun", 8, 1.6),
        zone("FireZone", 11, 2, 1, 5, [{"type": "TutorJoystEnable", "tutorCon": "Lessons"}]),
        enemy("Target", "Bot_Man", 19, extra=[{"type": "TutorialEnd"}], health=40),
        marker("ArrowTarget", 19, 3.4),
    ]
    hints = [
        {"name": "MoveHint", "components": [rect((0, 0), (0.5, 1)),
                                             {"type": "TutorJoystDisable"}],
         "children": [finger("MoveFinger", (0, 0), (150, 140)),
                      label("MoveText", "HoldMove", (0, 0), (1, 0), pos=(0, 300), wh=(0, 60))]},
        {"name": "JumpHint", "components": [rect((0.5, 0), (1, 1)), {"type": "TutorJoystDisable"}],
         "children": [finger("JumpFinger", (1, 0), (-120, 290))]},
        {"name": "FireHint", "components": [rect((0.5, 0), (1, 1)), {"type": "TutorJoystDisable"}],
         "children": [finger("FireFinger", (1, 0), (-150, 140))]},
        label("JumpText", "Jump1", (0.5, 0), (1, 0), pos=(0, 560), wh=(0, 60)),
        label("FireText", "AimAndShoot", (0.5, 0), (1, 0), pos=(0, 360), wh=(0, 60), size=28),
    ]
    # The hints' lesson types and their objects.
    for hint, kind in zip(hints[:3], ["move", "jump", "fire"]):
        comp = next(c for c in hint["components"] if c["type"] == "TutorJoystDisable")
        comp.update({"tutorType": kind, "animObject": "Lessons/" + hint["name"], "tutorCon": "Lessons"})
    skip, skip_comp = skip_button("Tutorial 2")
    canvas = lessons_canvas(hints + [skip], [
        {"type": "TutorialJoystick", "firstDelay": 0.6, "secondDelay": 0.3,
         "fireAnim": "Lessons/FireHint", "jumpAnim": "Lessons/JumpHint",
         "fireText": "Lessons/FireText", "jumpText": "Lessons/JumpText",
         "fireJoyst": ["Controls/RightJoy/AimStick", "Controls/RightJoy/AimStick/Knob"],
         "jumpBut": ["Controls/JumpButton/Jump", "Controls/JumpButton/Jump/JumpAmount"]},
        skip_comp])
    objects = match_scene(parts, course, follow_cam())
    return objects + ui_tail(parts, {"canvas": canvas, "tutor": "Lessons"})


def tutorial_2(parts):
    """Taking a gun and killing two enemies: the first one's death sinks the wall before the second."""
    course = [
        block("Ground", 12, -0.5, 44, 1),
        block("WallL", -9.5, 3.5, 1, 9, WALL, "Wall"),
        block("WallR", 33.5, 3.5, 1, 9, WALL, "Wall"),
        player(-4),
        {"name": "Pistol", "prefab": "Gun_Pistol", "position": [-0.5, 0.3],
         "components": [{"type": "GunController", "disableAfterSpawn": False}, {"type": "TutorTakeGun"}]},
        marker("ArrowGun", -0.5, 1.6),
        enemy("WavyJoe", "Bot_Pirate", 6, health=40,
              extra=[{"type": "HealthTutor", "thisArrow": "ArrowJoe", "nextArrow": "ArrowSuit", "wall": "Gate"}]),
        marker("ArrowJoe", 6, 3.4),
        block("Gate", 10, 3.0, 0.6, 6, WALL, "Wall", [{"type": "TutorialWallAnim", "speed": 2.5, "endPos": -3.2}]),
        enemy("DeadSuit", "Bot_Deadpool", 18, health=40,
              extra=[{"type": "HealthTutor2", "cam": "EndCam"}]),
        {"name": "ArrowSuit", "active": False, "position": [18, 3.4], "components": marker("", 0, 0)["components"]},
        fixed_cam("EndCam", 18, 2.2, size=3.2, priority=20),
        {"name": "Coins", "components": [{"type": "CoinsHandler"}]},
    ]
    # Under the top bar and above the round's countdown (the head-up display's counter), on the
    # display's own scale so that they keep clear of both at every screen shape.
    hints = [label("TakeText", "Take", (0, 1), (1, 1), pos=(0, -108), wh=(0, 44)),
             label("KillText", "Kill", (0, 1), (1, 1), pos=(0, -152), wh=(0, 44))]
    skip, skip_comp = skip_button("Menu", to_menu=True)
    canvas = lessons_canvas(hints + [skip], [skip_comp], HUD_SCALER)
    objects = match_scene(parts, course, follow_cam())
    return objects + ui_tail(parts, {"canvas": canvas})


def draw_arrow():
    """A yellow arrow pointing down, with a dark outline (64 x 64)."""
    size = 64

    def inside(x, y, grow):
        u, v = x / size * 2 - 1, 1 - y / size * 2  # -1..1, y up
        shaft = abs(u) <= 0.22 + grow and -0.1 - grow <= v <= 0.9 + grow
        head = v <= 0.05 + grow and v >= -0.92 - grow and abs(u) <= (v + 0.92 + grow * 2) * 0.75
        return shaft or head

    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            hits = [inside(x + dx / 4, y + dy / 4, 0) for dx in range(4) for dy in range(4)]
            edge = [inside(x + dx / 4, y + dy / 4, 0.09) for dx in range(4) for dy in range(4)]
            fill, outline = sum(hits) / 16, sum(edge) / 16
            if fill > 0:
                row.append((255, int(200 + 24 * fill), 64, int(255 * max(fill, outline))))
            else:
                row.append((40, 30, 20, int(255 * outline)))
        rows.append(row)
    path = os.path.join(ASSETS, ARROW)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    write_png(path, rows)


# Where the results screen's Upgrade and Home buttons are, on its 1920 x 1080 canvas: an arrow just above each.
RESULTS_UPGRADE_ARROW = (960, 250)
RESULTS_HOME_ARROW = (519, 250)


def ui_arrow(name, anchor, pos, rotation=0, size=64):
    return {"name": name, "active": False, "rotation": rotation, "components": [
        rect(anchor, anchor, pos, (size, size)),
        {"type": "UiImage", "sprite": ARROW, "raycastTarget": False},
        {"type": "Animator", "controller": "animators/FingerHint.json", "updateMode": 2}]}


def guide_overlay():
    """The guided first menu's overlay: dimmed covers over the menu and the store, and the arrows of
    its lessons; the scene names the buttons it locks."""
    def cover(name, color):
        return {"name": name, "active": False, "components": [
            rect((0, 0), (1, 1)), {"type": "UiImage", "color": color, "raycastTarget": False}]}
    return {"name": "GuideOverlay", "components": [
        rect((0, 0), (1, 1)),
        {"type": "CustomMenuManager", "blocker": "Blocker", "ShopBlocker": "ShopBlocker", "ArrowBonus": "ArrowBonus",
         "arrowSMBuyAndPlay": "ArrowStore", "dailyClaimArrow": "ArrowDailyClaim",
         "rouletteClaimArrow1": "ArrowRouletteClaim1", "rouletteClaimArrow2": "ArrowRouletteClaim2",
         "notInterAlpha": 0.45}],
        "children": [cover("Blocker", "#0000005A"), cover("ShopBlocker", "#00000040"),
                     ui_arrow("ArrowBonus", (1, 1), (-120, -170)),
                     # Under the store's buy button, pointing up at it: above it, it covered the card's price.
                     ui_arrow("ArrowStore", (0.5, 0), (0, 42), rotation=180),
                     ui_arrow("ArrowDailyClaim", (0.5, 0), (0, 230)),
                     ui_arrow("ArrowRouletteClaim1", (0.5, 0), (-160, 210)),
                     ui_arrow("ArrowRouletteClaim2", (0.5, 0), (160, 210)),
                     story_arrow()]}


def story_arrow():
    """The hint over the menu's story button once the guide is over: the menu switches its picture on
    for a while (Menu.img), so the object stays active with the picture off."""
    arrow = ui_arrow("ArrowStory", (0.5, 0), (0, 210), size=56)
    arrow["active"] = True
    arrow["components"][1]["enabled"] = False
    return arrow


def write_template(template):
    path = os.path.join(ASSETS, "prefabs", template["name"] + ".json")
    with open(path, "w") as f:
        json.dump(template, f, indent=1, ensure_ascii=False)
        f.write("\n")


def group_cams(parts, width):
    """The match camera of the league levels: the group of fighters, framed inside the level."""
    cam = parts["CM Camera"]
    component(cam, "CameraSize")["levelWidth"] = width
    bounds = parts["CameraBounds"]
    component(bounds, "PolygonCollider2D")["points"] = [[-width / 2 - 1, -1.5], [width / 2 + 1, -1.5],
                                                         [width / 2 + 1, 14], [-width / 2 - 1, 14]]
    return [parts["CameraGroup"], cam, parts["SpawnCam"], bounds, parts["LevelBounds"]]


def tip_box(name, key, button_key, delay=0.0, children=None, comps=None):
    """A tip box that stops the game: a dimmed backdrop and a panel with its text and button."""
    panel_children = [label("Text", key, (0.05, 0.45), (0.95, 0.95), size=32)] + (children or [])
    if button_key:
        panel_children.append({"name": "OK", "components": [
            rect((0.5, 0), (0.5, 0), (0, 60), (220, 70)), {"type": "UiImage", "color": "#3FA34D"}, {"type": "Button"}],
            "children": [label("Label", button_key, (0, 0), (1, 1), size=30)]})
    box = {"type": "BoxAnim", "delay": delay, "bg": "Lessons/%s/Backdrop" % name, "panel": "Lessons/%s/Panel" % name}
    if button_key:
        box["hideButton"] = "Lessons/%s/Panel/OK" % name
    return {"name": name, "components": [rect((0, 0), (1, 1)), box] + (comps or []), "children": [
        # The backdrop fades as a group, so its dim picture keeps its own colour.
        {"name": "Backdrop", "active": False, "components": [
            rect((0, 0), (1, 1)), {"type": "CanvasGroup"}, {"type": "AnimatedLayout"}],
         "children": [{"name": "Dim", "components": [rect((0, 0), (1, 1)), {"type": "UiImage", "color": "#000000A0"}]}]},
        {"name": "Panel", "active": False, "components": [
            rect((0.5, 0.5), (0.5, 0.5), (0, 0), (760, 380)), {"type": "UiImage", "color": "#2C2A4A"},
            {"type": "AnimatedLayout"}], "children": panel_children}]}


def tutorial_31(parts):
    """Disarming: a tip that stops the game, then an armed enemy whose gun a punch knocks away; the
    player's fighter is never brought below 1 health here. The enemy's death wins the level."""
    course = [
        block("Ground", 0, -0.5, 18, 1),
        block("WallL", -9.5, 3.5, 1, 9, WALL, "Wall"),
        block("WallR", 9.5, 3.5, 1, 9, WALL, "Wall"),
        {"name": "EnemyPistol", "prefab": "Gun_Pistol", "position": [3.6, 0.3],
         "components": [{"type": "GunController", "disableAfterSpawn": False}, {"type": "AfterPunchDrop"}]},
        enemy("Gunman", "Bot_Robot", 3, health=60, brain=True, extra=[{"type": "TutorialEnd"}]),
    ]
    tip = tip_box("DisarmTip", "HowToDisarm", "GotIt", delay=0.5)
    hint = label("DisarmText", "Disarm", (0, 1), (1, 1), pos=(0, -150), wh=(0, 60))
    hint["components"].append({"type": "DisarmText"})
    skip, skip_comp = skip_button("Tutorial_3.2")
    canvas = lessons_canvas([hint, skip, tip], [skip_comp])
    objects = match_scene(parts, group_cams(parts, 18) + course, None)
    return objects + ui_tail(parts, {"canvas": canvas})


def tutorial_32(parts):
    """The last level: the control picker, a plate, a teleporter over a wall, thorns and a launcher
    that throw, a bomb that waits, a pistol, the last enemy and a saw over water; then the results
    screen's pistol upgrade with its arrows and the way home."""
    course = [
        block("Ground", 6, -0.5, 34, 1),
        block("WallL", -11.5, 3.5, 1, 9, WALL, "Wall"),
        block("WallR", 23.5, 3.5, 1, 9, WALL, "Wall"),
        {"name": "Plate", "position": [-5, 0.05], "components": [
            {"type": "BoxCollider2D", "size": [1.4, 0.3], "isTrigger": True},
            {"type": "SpriteRenderer", "shape": "Rectangle", "size": [1.4, 0.12], "color": "#B04A3A"},
            {"type": "OnOffButton"}, {"type": "TutorButtonPressed"}]},
        {"name": "Teleport", "position": [-2, 1.0], "components": [
            {"type": "BoxCollider2D", "size": [0.8, 2.0], "isTrigger": True},
            {"type": "SpriteRenderer", "shape": "Capsule", "size": [0.8, 2.0], "color": "#6A4AD0C0"},
            {"type": "DoodleJump", "destinationPoint": "TeleportExit", "forceAmount": 300, "suckSteps": 15},
            {"type": "TeleportAnalityc"}]},
        {"name": "TeleportExit", "position": [3, 1.2],
         "components": [{"type": "SpriteRenderer", "shape": "Capsule", "size": [0.8, 2.0], "color": "#6A4AD060"}]},
        block("Barrier", 0.5, 3.0, 0.6, 6, WALL, "Wall"),
        {"name": "Thorns", "position": [6.5, 0.1], "components": [
            {"type": "BoxCollider2D", "size": [1.2, 0.2]},
            {"type": "SpriteRenderer", "shape": "Polygon", "color": "#9AA0A8",
             "points": [[-0.6, -0.1], [-0.45, 0.2], [-0.3, -0.1], [-0.15, 0.2], [0, -0.1], [0.15, 0.2], [0.3, -0.1],
                        [0.45, 0.2], [0.6, -0.1]]},
            {"type": "ThornsTutor", "forceDir": [0.6, 1], "velocity": 9}]},
        {"name": "Launcher", "position": [10, 0.1], "components": [
            {"type": "BoxCollider2D", "size": [1.2, 0.2]},
            {"type": "SpriteRenderer", "shape": "Rectangle", "size": [1.2, 0.2], "color": "#E0A030"},
            {"type": "TrampTutor", "forceDir": [0.5, 1], "velocity": 12, "endTimeScale": 0.5, "changeTime": 0.6,
             "toDisable": "ArrowLauncher"}]},
        marker("ArrowLauncher", 10, 1.6),
        {"name": "Pistol", "prefab": "Gun_Pistol", "position": [13, 0.3],
         "components": [{"type": "GunController", "disableAfterSpawn": False}]},
        {"name": "WaitingBomb", "prefab": "Bomb", "position": [18.5, 3.2],
         "components": [{"type": "TutorBomb", "delay": 6}]},
        enemy("LastEnemy", "Bot_Supremo", 18, health=50, extra=[{"type": "TutorialEnd"}]),
        {"name": "Water", "position": [21.5, -0.1], "components": [
            {"type": "BoxCollider2D", "size": [3, 1.0], "isTrigger": True, "usedByEffector": True},
            {"type": "BuoyancyEffector2D", "enabled": False, "surfaceLevel": 0.4, "density": 2},
            {"type": "SpriteRenderer", "shape": "Rectangle", "size": [3, 1.0], "color": "#3A7AD0A0", "sortingOrder": 4}]},
        {"name": "Saw", "position": [21.5, 0.9], "components": [
            {"type": "CircleCollider2D", "radius": 0.6},
            {"type": "SpriteRenderer", "shape": "Circle", "size": [1.2, 1.2], "color": "#C8C8D0"},
            {"type": "TutorialSawEnd", "effector": "Water", "waterSprite": "Water", "sawSprites": ["Saw"],
             "breakForce": 400, "breakTorque": 400, "endTimeScale": 0.3, "changeTime": 0.8}]},
    ]
    picker_buttons = []
    for name, key, x in (("Fixed", "FixedSticks", -240), ("Floating", "FloatingSticks", 0), ("Buttons", "SticksAndButtons", 240)):
        picker_buttons.append({"name": name, "components": [
            rect((0.5, 0), (0.5, 0), (x, 90), (220, 90)), {"type": "UiImage", "color": "#4A6FD8"}, {"type": "Button"}],
            "children": [label("Label", key, (0, 0), (1, 1), size=24)]})
    picker = tip_box("ControlsTip", "ChooseControls", None, delay=-1.0, children=picker_buttons, comps=[
        {"type": "TutorControls", "fixedj": "Lessons/ControlsTip/Panel/Fixed", "floatj": "Lessons/ControlsTip/Panel/Floating",
         "buttons": "Lessons/ControlsTip/Panel/Buttons"}])
    canvas = lessons_canvas([label("TeleportText", "Teleport", (0, 1), (1, 1), pos=(0, -150), wh=(0, 60)), picker], [])
    objects = match_scene(parts, group_cams(parts, 34) + course, None)
    results = next(o for o in objects if o["name"] == "Results")
    results["components"].append({"type": "Tutor32End"})
    over = next(c for c in parts["Overlay"]["children"] if c["name"] == "GameOver")
    at = "Overlay/GameOver/TutorialArrows/"
    over.setdefault("children", []).append({"name": "TutorialArrows", "components": [
        rect((0, 0), (1, 1)),
        {"type": "Tutorial32Arrows", "scrollArrow": at + "Scroll", "buyArrows": at + "Buy",
         "exitArrow": at + "Exit", "menuArrow": at + "Home"}],
        # Over the results screen's Upgrade button, then (after the upgrades screen closes) its Home button.
        "children": [dict(ui_arrow("Scroll", (0, 0), RESULTS_UPGRADE_ARROW), active=True),
                     dict(ui_arrow("Buy", (0, 0), RESULTS_UPGRADE_ARROW), active=True),
                     ui_arrow("Exit", (1, 1), (-80, -120)), ui_arrow("Home", (0, 0), RESULTS_HOME_ARROW)]})
    return objects + ui_tail(parts, {"canvas": canvas})


def write(name, objects):
    path = os.path.join(SCENES, name + ".json")
    with open(path, "w") as f:
        json.dump({"objects": objects}, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    draw_arrow()
    write_template(guide_overlay())
    parts = base_parts()
    write("Tutorial 1", tutorial_1(copy.deepcopy(parts)))
    write("Tutorial 2", tutorial_2(copy.deepcopy(parts)))
    write("Tutorial_3.1", tutorial_31(copy.deepcopy(parts)))
    write("Tutorial_3.2", tutorial_32(copy.deepcopy(parts)))


if __name__ == "__main__":
    main()

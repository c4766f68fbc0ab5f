#!/usr/bin/env python3
"""Writes the four tutorial scenes ("Tutorial 1", "Tutorial 2", "Tutorial_3.1", "Tutorial_3.2"): the
match parts of a one-against-one level (cameras, ledger, results screen, battle panels, fader) taken
from "League 1", with each lesson's course, fighters, hints and lesson scripts. Run it again after
changing a match scene's shared parts: python3 scripts/make-tutorial-scenes.py"""
import copy
import json
import os

SCENES = os.path.join(os.path.dirname(__file__), "..", "assets", "scenes")
BASE = "League 1"
# The match parts every lesson keeps from the base level.
KEPT = ["Main Camera", "DeathEffect", "DeathCam", "SceneContext", "Pool", "Match", "Multiplayer", "Ledger",
        "Results", "A*", "BotDatabase", "HUD", "Overlay", "BattlePanels", "Fader", "EventSystem"]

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


def lessons_canvas(children, comps):
    return {"name": "Lessons", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
        {"type": "Canvas", "sortingOrder": 12}, {"type": "CanvasScaler"}, {"type": "GraphicRaycaster"}] + comps,
        "children": children}


def match_scene(parts, objects, follow_cam, ledger_tutorial=True, level_setting="asia"):
    """The base level's match parts around a lesson's own objects."""
    results = component(parts["Results"], "ResultsHandler")
    results["useTimer"] = False
    results["suddenDeath"] = []
    results["skipButton"] = "Lessons/Skip"
    component(parts["DeathCam"], "VirtualCamera")
    parts["DeathCam"]["components"] = [c for c in parts["DeathCam"]["components"] if c["type"] != "CameraCustomConfiner"]
    component(parts["Ledger"], "HealthDamageManager")["tutorial"] = ledger_tutorial
    scene = [{"name": "LevelSettingInfo", "components": [{"type": "LevelSettingInfo", "levelSetting": level_setting}]},
             parts["Main Camera"], parts["DeathEffect"], parts["DeathCam"], parts["SceneContext"], follow_cam]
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
    hints = [label("TakeText", "Take", (0, 1), (1, 1), pos=(0, -120), wh=(0, 60)),
             label("KillText", "Kill", (0, 1), (1, 1), pos=(0, -180), wh=(0, 60))]
    skip, skip_comp = skip_button("Menu", to_menu=True)
    canvas = lessons_canvas(hints + [skip], [skip_comp])
    objects = match_scene(parts, course, follow_cam())
    return objects + ui_tail(parts, {"canvas": canvas})


def write(name, objects):
    path = os.path.join(SCENES, name + ".json")
    with open(path, "w") as f:
        json.dump({"objects": objects}, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    parts = base_parts()
    write("Tutorial 1", tutorial_1(copy.deepcopy(parts)))
    write("Tutorial 2", tutorial_2(copy.deepcopy(parts)))


if __name__ == "__main__":
    main()

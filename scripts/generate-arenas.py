#!/usr/bin/env python3
"""Writes the arena scenes of assets/scenes from their layouts: the one-against-one arenas, the
deathmatch arena and the story ladder's levels (each a layout of its own name). Every arena carries the
same match machinery; only the ground, walls, platforms, spawn points and camera differ.
Run it after changing a layout: python3 scripts/generate-arenas.py"""
import json
import os

SCENES = os.path.join(os.path.dirname(__file__), "..", "assets", "scenes")
GROUND = 18  # the "Ground" layer

LAYOUTS = {
    "Docks": {
        "levelWidth": 9, "cameraTop": 14,
        "camera": [0, 2.6], "size": 4.2, "background": "#1F3A4D",
        "solids": [("Ground", [0, -0.5], [18, 1], "#5B6B4A"), ("WallL", [-8.5, 3], [1, 7], "#6E6A62"),
                   ("WallR", [8.5, 3], [1, 7], "#6E6A62"), ("Crate", [0, 0.4], [1.2, 0.8], "#8A6A3A"),
                   ("PlatformL", [-4.5, 2.6], [3, 0.3], "#8A7A5A"), ("PlatformR", [4.5, 2.6], [3, 0.3], "#8A7A5A")],
    },
    "Rooftops": {
        "levelWidth": 9, "cameraTop": 14,
        "camera": [0, 2.6], "size": 4.2, "background": "#2B2340",
        "solids": [("RoofL", [-4.75, -0.5], [8.5, 1], "#4C4A5A"), ("RoofR", [4.75, -0.5], [8.5, 1], "#4C4A5A"),
                   ("WallL", [-8.5, 3], [1, 7], "#6E6A62"), ("WallR", [8.5, 3], [1, 7], "#6E6A62"),
                   ("Chimney", [-2, 0.6], [0.8, 1.2], "#7A4A3A"), ("Antenna", [5.5, 3.0], [2.5, 0.25], "#9A9A9A")],
    },
    "Temple": {
        "levelWidth": 9, "cameraTop": 14,
        "camera": [0, 2.8], "size": 4.4, "background": "#3D2F1F",
        "solids": [("Ground", [0, -0.5], [18, 1], "#7A6A4A"), ("WallL", [-8.5, 3], [1, 7], "#8A7A5A"),
                   ("WallR", [8.5, 3], [1, 7], "#8A7A5A"), ("Altar", [0, 1.6], [3, 0.4], "#B09060"),
                   ("StepL", [-3.5, 0.25], [2, 0.5], "#9A8A6A"), ("StepR", [3.5, 0.25], [2, 0.5], "#9A8A6A")],
    },
    "Pit": {
        "levelWidth": 15, "cameraTop": 22,
        "camera": [0, 4.5], "size": 6.5, "background": "#202828",
        "solids": [("Ground", [0, -0.5], [30, 1], "#5B6B4A"), ("WallL", [-14.5, 5], [1, 11], "#6E6A62"),
                   ("WallR", [14.5, 5], [1, 11], "#6E6A62"), ("PlatformL", [-7, 3.2], [4, 0.3], "#8A7A5A"),
                   ("PlatformM", [0, 5.0], [4, 0.3], "#8A7A5A"), ("PlatformR", [7, 3.2], [4, 0.3], "#8A7A5A")],
    },
}


def rect(anchor_min, anchor_max, position=None, size=None):
    r = {"type": "RectTransform", "anchorMin": anchor_min, "anchorMax": anchor_max}
    if position is not None:
        r["anchoredPosition"] = position
    if size is not None:
        r["sizeDelta"] = size
    return r


def text(name, anchor_min, anchor_max, size, content="", bold=False, active=True):
    o = {"name": name, "components": [rect(anchor_min, anchor_max),
                                      {"type": "Text", "text": content, "fontSize": size, "alignment": 4, "bold": bold}]}
    if not active:
        o["active"] = False
    return o


def point(name, pos):
    return {"name": name, "position": pos}


def grid(deathmatch, story):
    """The path-finding grid over the walkable space and the bots' pickup table."""
    return [
        {"name": "A*", "position": [0.0, 5.25] if deathmatch else [0.0, 3.25],
         "components": [{"type": "Grid", "isOverrideStaticSettings": story, "unwalkableMask": 1 << GROUND,
                         "gridWorldSize": [28.0, 12.5] if deathmatch else [16.0, 8.5], "nodeRadius": 0.25,
                         "obstacleProximityPenalty": 30},
                        {"type": "Pathfinding"}, {"type": "PathRequestManager"}]},
        {"name": "BotDatabase", "components": [{"type": "Database"}]},
    ]


def camera_rig(layout, deathmatch):
    """The match camera: a virtual camera framing the fighters' group between the zoom limits of the
    level's width, eased and kept inside the level's outline, and a second one that shows respawns."""
    width, top = layout["levelWidth"], layout["cameraTop"]
    return [
        {"name": "CameraGroup", "components": [{"type": "TargetGroup"},
                                                {"type": "CameraGroupSetup", "_spawnCam": "SpawnCam",
                                                 "localPlayerWeight": 1.0, "group": "CameraGroup"}]},
        {"name": "CM Camera", "position": layout["camera"], "components": [
            {"type": "VirtualCamera", "priority": 10, "follow": "CameraGroup",
             "lens": {"orthographicSize": layout["size"]},
             "framing": {"offset": [0, 0.9], "damping": [0.4, 0.5], "groupFramingSize": 0.6, "sizeDamping": 0.6}},
            {"type": "CameraSize", "cam": "CM Camera", "levelWidth": width, "minMaxDelta": 0.0,
             "mainCam": "Main Camera"},
            {"type": "CameraLookDown", "yToCheck": -1.0, "lerpSpeed": 0.05, "maxDownOffset": 2.0},
            {"type": "CameraSmoothZoom", "lerpSpeed": 0.1},
            {"type": "CameraCustomConfiner", "m_BoundingShape2D": "CameraBounds", "m_ConfineScreenEdges": True,
             "m_Damping": 0.2, "zoom": "CM Camera"}]},
        {"name": "SpawnCam", "position": layout["camera"], "components": [
            {"type": "VirtualCamera", "priority": 9, "lens": {"orthographicSize": 3.5},
             "framing": {"damping": [0.3, 0.3]}},
            {"type": "CameraSizeChanger", "iPadSize": 4.5 if deathmatch else 4.0, "otherSize": 3.5,
             "iPadRatio": 1.5}]},
        # The camera's outline only: kept inactive so that nothing collides with it.
        {"name": "CameraBounds", "active": False, "components": [
            {"type": "PolygonCollider2D", "isTrigger": True,
             "points": [[-width, -4], [width, -4], [width, top], [-width, top]]}]},
    ]


def arena(layout_name, deathmatch=False, story=False):
    layout = LAYOUTS[layout_name]
    objects = [
        {"name": "Main Camera", "position": layout["camera"],
         "components": [{"type": "Camera", "orthographicSize": layout["size"], "backgroundColor": layout["background"]},
                        {"type": "CameraBrain", "defaultBlend": 0.5}]},
        {"name": "SceneContext", "components": [{"type": "SceneContext", "monoInstallers": ["Match"]}]},
    ]
    objects += camera_rig(layout, deathmatch)
    for name, pos, size, color in layout["solids"]:
        objects.append({"name": name, "layer": GROUND, "position": pos,
                        "components": [{"type": "BoxCollider2D", "size": size, "material": {"friction": 0.6}},
                                       {"type": "SpriteRenderer", "shape": 1, "size": size, "color": color}]})
    half = 20 if not deathmatch else 26
    objects.append({"name": "LevelBounds", "tag": "levelBounds", "layer": 2,
                    "components": [{"type": "PolygonCollider2D", "isTrigger": True,
                                    "points": [[-half, -12], [half, -12], [half, 16], [-half, 16]]}]})
    if deathmatch:
        spawn = [point("left", [-6, 1.2]), point("right", [6, 1.2]), point("PlayerPoint", [-9, 7]),
                 point("EnemyPoint1", [-3, 7]), point("EnemyPoint2", [3, 7]), point("EnemyPoint3", [9, 7])]
        bots = {"type": "BotCustomizer", "points": ["right", "EnemyPoint2", "EnemyPoint3"],
                "playerPoint": "PlayerPoint", "enemyPoints": ["EnemyPoint1", "EnemyPoint2", "EnemyPoint3"]}
    else:
        spawn = [point("left", [-3, 1.2]), point("right", [3, 1.2]), point("BotPoint2", [5.5, 1.2]),
                 point("BotPoint3", [-5.5, 3.6]), point("PlayerPoint", [-3, 1.2]),
                 point("EnemyPoint1", [3, 1.2]), point("EnemyPoint2", [5.5, 1.2]), point("EnemyPoint3", [-5.5, 3.6])]
        bots = {"type": "BotCustomizer", "points": ["right", "BotPoint2", "BotPoint3"], "playerPoint": "PlayerPoint",
                "enemyPoints": ["EnemyPoint1", "EnemyPoint2", "EnemyPoint3"]}
    objects += spawn
    objects += [
        {"name": "Match", "components": [
            {"type": "MegaPrefabInstaller", "resultsHandler": "Results", "healthDamageManager": "Ledger",
             "multiplayerManager": "Multiplayer", "faderToLevel": "Fader", "inputSelector": "Controls",
             "twoPlayerGunFix": "Match"},
            {"type": "TwoPlayerGunFix"}]},
        {"name": "Multiplayer", "components": [
            {"type": "NetworkView", "viewId": 2},
            {"type": "MultiplayerManager", "left": "left", "right": "right", "inputBlocker": "HUD/InputBlocker",
             "raycaster": "HUD", "counter": "HUD/Counter", "results": "Results"}]},
        {"name": "Ledger", "components": [{"type": "NetworkView", "viewId": 3}, {"type": "HealthDamageManager"}]},
        {"name": "Results", "components": [
            {"type": "NetworkView", "viewId": 4},
            {"type": "ResultsHandler", "cam": "Main Camera", "fader": "Fader", "suddenDeath": ["SuddenDeathStrikes"],
             "timeScaleTime": 1.0, "endTimeScale": 0.2, "hdm": "Ledger", "inputCanvas": "Controls", "HUDCanvas": "HUD",
             "slidePanel": "Overlay/Slide", "gameOverCanvas": "Overlay/GameOver", "resultText": "Overlay/GameOver/Result",
             "mpStatusText": "HUD/Status", "timerText": "HUD/Timer"}]},
    ]
    objects += grid(deathmatch, story)
    if story:
        bots["IsOverrideBotInstantiatingAsset"] = True
    objects += [
        {"name": "BotSpawner", "components": [bots]},
        {"name": "Controls", "prefab": "TouchControls"},
        {"name": "HUD", "components": [rect([0, 0], [1, 1]), {"type": "Canvas", "sortingOrder": 10},
                                       {"type": "GraphicRaycaster"}],
         "children": [
             text("Timer", [0.4, 0.88], [0.6, 0.98], 40, bold=True),
             text("Counter", [0.3, 0.4], [0.7, 0.7], 120, bold=True),
             text("Status", [0.25, 0.78], [0.75, 0.86], 30),
             {"name": "InputBlocker", "active": False, "components": [rect([0, 0], [1, 1])]}]},
        {"name": "Overlay", "components": [rect([0, 0], [1, 1]), {"type": "Canvas", "sortingOrder": 20}],
         "children": [
             {"name": "Slide", "active": False,
              "components": [rect([0, 0.35], [1, 0.65]), {"type": "UiImage", "color": "#000000B0"},
                             {"type": "SlidePanelMiddle"}]},
             {"name": "GameOver", "active": False,
              "components": [rect([0.2, 0.25], [0.8, 0.75]), {"type": "UiImage", "color": "#2C1659E0"}],
              "children": [text("Result", [0, 0.4], [1, 0.9], 64, bold=True)]}]},
        {"name": "Fader", "components": [
            rect([0, 0], [1, 1]), {"type": "Canvas", "sortingOrder": 90}, {"type": "GraphicRaycaster"},
            {"type": "FaderToLevel", "raycaster": "Fader", "image": "Fader/Cover", "fadeTime": 0.5}],
         "children": [{"name": "Cover", "components": [rect([0, 0], [1, 1])],
                       "children": [{"name": "Back", "components": [rect([0, 0], [1, 1]),
                                                                    {"type": "UiImage", "color": "#2C165900"},
                                                                    {"type": "AnimatedLayout"}]}]}]},
    ]
    return {"objects": objects}


def write(name, scene):
    with open(os.path.join(SCENES, name + ".json"), "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


ARENAS = {"Arena Docks": "Docks", "Arena Rooftops": "Rooftops", "Arena Temple": "Temple"}
STORY = ["Docks", "Rooftops", "Temple"]

if __name__ == "__main__":
    for scene, layout in ARENAS.items():
        write(scene, arena(layout))
    write("Deathmatch Pit", arena("Pit", deathmatch=True))
    for level in range(1, 13):
        write("League %d" % level, arena(STORY[(level - 1) % 3], story=True))

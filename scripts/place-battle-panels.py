#!/usr/bin/env python3
"""Puts the upgrades screen, the energy panel, the settings (the menu's settings panel, opened by
a pause button) and the emote panel with its two bubbles into every match scene (the scenes with a results screen), on a canvas of their own
above the results screen's, and lets the results screen's back key wait while the upgrades screen or
the energy panel shows. Run it again after changing the menu's settings panel or a match scene's
layout: it replaces its own canvas. python3 scripts/place-battle-panels.py"""
import glob
import json
import os

SCENES = os.path.join(os.path.dirname(__file__), "..", "assets", "scenes")
NAME = "BattlePanels"
BLOCKERS = [NAME + "/UpgradesMenu/Screen", NAME + "/EnergyPanel/Panel"]
SETTINGS = NAME + "/BattleSettings"


MOVED = ("SettingsPanel", "NoInternet", "Blocker")
# The pause button (right) and the emote button (left) stand this far from the top bar's middle,
# leaving the round's clock between them.
BUTTON_X = 76
# The battle panels' canvas and the head-up display (health panels, clock, counter) scale alike, so
# that the clock stays between the emote and pause buttons and the panels keep their size beside
# them on every screen: laid out for 1280 x 720, the mean of the width and height ratios.
SCALER = {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1280, 720], "screenMatchMode": 0,
          "matchWidthOrHeight": 0.5}


def moved(path):
    for name in MOVED:
        if path == "Canvas/" + name or path.startswith("Canvas/" + name + "/"):
            return SETTINGS + path[len("Canvas"):]
    return None


def renamed(node):
    """The node with the object paths of the moved parts under the battle's settings; references to
    the menu's other objects are left out."""
    if isinstance(node, dict):
        return {k: renamed(v) for k, v in node.items()
                if not (isinstance(v, str) and v.startswith("Canvas/") and moved(v) is None)}
    if isinstance(node, list):
        return [renamed(v) for v in node]
    if isinstance(node, str) and node.startswith("Canvas/"):
        return moved(node)
    return node


def battle_settings():
    """The menu's settings panel and no-internet pop-up behind a pause button, with their controller."""
    with open(os.path.join(SCENES, "Menu.json")) as f:
        menu = json.load(f)
    canvas = next(o for o in menu["objects"] if o["name"] == "Canvas")
    part = {c["name"]: c for c in canvas["children"]}
    panel, no_internet, blocker = (renamed(part[name]) for name in ("SettingsPanel", "NoInternet", "Blocker"))
    pause = {"name": "Pause", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
         "anchoredPosition": [BUTTON_X, -12], "sizeDelta": [64, 64]},
        {"type": "UiImage", "color": "#5A5A8CC0"}, {"type": "Button"}, {"type": "AnimatedLayout"}],
        "children": [{"name": "Label", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Text", "text": "II", "fontSize": 30, "alignment": 4, "bold": True, "raycastTarget": False}]}]}
    controller = {"type": "GameSettingsMenu", "blocker": SETTINGS + "/Blocker", "buttonsToHide": [SETTINGS + "/Pause"],
                  "hideAnimTime": 0.25, "widthOffset": 20, "settingsBanner": SETTINGS + "/SettingsPanel",
                  "noInternetBanner": SETTINGS + "/NoInternet", "noInternetInner": SETTINGS + "/NoInternet/Inner",
                  "closeNoInternet": SETTINGS + "/NoInternet/Inner/Close", "scaleAnimTime": 0.2,
                  "settings": SETTINGS + "/SettingsPanel", "settingsClose": SETTINGS + "/SettingsPanel/Close",
                  "openButton": SETTINGS + "/Pause"}
    return {"name": "BattleSettings", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, controller],
        "children": [pause, blocker, panel, no_internet]}


EMOTES = ["Smile", "Laugh", "Sad", "Angry", "Heart", "Star"]
EMOTE_SIZE = 64


def emote_panel():
    """The emote button under the top bar and the column of emotes it opens (scripts/make-emote-icons.py
    draws the pictures)."""
    path = NAME + "/Emotes/"
    rect = lambda pos, size: {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                              "anchoredPosition": pos, "sizeDelta": size}
    buttons = [{"name": name, "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
         "anchoredPosition": [0, -8 - i * (EMOTE_SIZE + 6)], "sizeDelta": [EMOTE_SIZE, EMOTE_SIZE]},
        {"type": "UiImage", "sprite": "sprites/Emotes/%s.png" % name, "color": "#FFFFFF00", "raycastTarget": False},
        {"type": "EventTrigger"}, {"type": "AnimatedLayout"}]} for i, name in enumerate(EMOTES)]
    height = len(EMOTES) * (EMOTE_SIZE + 6) + 10
    return {"name": "Emotes", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "NetworkView", "viewId": 5},
        {"type": "Emotes", "buttonRow": path + "Column", "icons": ["sprites/Emotes/%s.png" % n for n in EMOTES],
         "toggle": path + "Toggle", "center": path + "Column", "down": path + "Foot", "height": height,
         "centerStartY": -80, "downStartY": -80, "animTime": 0.2, "bodyOffset": [0, 1.7],
         "emoteLeft": "EmoteLeft", "emoteRight": "EmoteRight", "leftRend": "EmoteLeft/Picture",
         "rightRend": "EmoteRight/Picture", "iconLeft": "EmoteLeft", "iconRight": "EmoteRight"}],
        "children": [
            {"name": "Column", "components": [rect([-BUTTON_X, -80], [EMOTE_SIZE + 12, 1]),
                                              {"type": "UiImage", "color": "#1C1A3080", "raycastTarget": False},
                                              {"type": "AnimatedLayout"}], "children": buttons},
            {"name": "Foot", "components": [rect([-BUTTON_X, -80], [EMOTE_SIZE + 12, 6]),
                                            {"type": "UiImage", "color": "#5A5A8CC0", "raycastTarget": False},
                                            {"type": "AnimatedLayout"}]},
            {"name": "Toggle", "components": [rect([-BUTTON_X, -12], [64, 64]), {"type": "UiImage", "color": "#5A5A8CC0"},
                                              {"type": "Button"}],
             "children": [{"name": "Icon", "components": [
                 {"type": "RectTransform", "anchorMin": [0.12, 0.12], "anchorMax": [0.88, 0.88], "sizeDelta": [0, 0]},
                 {"type": "UiImage", "sprite": "sprites/Emotes/Smile.png", "raycastTarget": False}]}]}]}


def bubble(name):
    """A bubble over a fighter's head: the speech bubble and the emote picture in it."""
    return {"name": name, "active": False, "components": [
        {"type": "SpriteRenderer", "sprite": "sprites/Emotes/Bubble.png", "size": [1.1, 1.1], "sortingOrder": 40},
        {"type": "EmoteIcon", "enabled": False, "animTime": 0.2, "emoteLiveTime": 1.5}],
        "children": [{"name": "Picture", "position": [0, 0.06], "components": [
            {"type": "SpriteRenderer", "sprite": "sprites/Emotes/Smile.png", "size": [0.7, 0.7], "sortingOrder": 41}]}]}


def panels():
    return {
        "name": NAME,
        "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
            {"type": "Canvas", "sortingOrder": 30},
            dict(SCALER),
            {"type": "GraphicRaycaster"},
        ],
        "children": [
            {"name": "UpgradesMenu", "prefab": "UpgradesMenu",
             "components": [{"type": "UpgradesMenu", "energyBanner": NAME + "/EnergyPanel"}]},
            {"name": "EnergyPanel", "prefab": "EnergyPanel"},
            battle_settings(),
            emote_panel(),
        ],
    }


def place(path):
    with open(path) as f:
        scene = json.load(f)
    objects = scene["objects"]
    results = [c for o in objects for c in o.get("components", []) if c.get("type") == "ResultsHandler"]
    if not results:
        return False
    objects[:] = [o for o in objects if o.get("name") not in (NAME, "EmoteLeft", "EmoteRight")]
    # Above the results screen, below the fader.
    fader = next((i for i, o in enumerate(objects) if o.get("name") == "Fader"), len(objects))
    objects.insert(fader, panels())
    objects[fader:fader] = [bubble("EmoteLeft"), bubble("EmoteRight")]
    for hud in (o for o in objects if o.get("name") == "HUD"):
        comps = [c for c in hud["components"] if c["type"] != "CanvasScaler"]
        at = next((i + 1 for i, c in enumerate(comps) if c["type"] == "Canvas"), len(comps))
        comps.insert(at, dict(SCALER))
        hud["components"] = comps
    for handler in results:
        blockers = [b for b in handler.get("backKeyBlockers", []) if b not in BLOCKERS]
        handler["backKeyBlockers"] = blockers + BLOCKERS
        # The pause button goes when the round is decided, so it never stands over the results.
        handler["gameSettings"] = SETTINGS + "/Pause"
    with open(path, "w") as f:
        json.dump(scene, f, indent=1, ensure_ascii=False)
        f.write("\n")
    return True


if __name__ == "__main__":
    placed = [os.path.basename(p) for p in sorted(glob.glob(os.path.join(SCENES, "*.json"))) if place(p)]
    print("placed in", len(placed), "scenes")

#!/usr/bin/env python3
"""Puts the upgrades screen, the energy panel and the settings (the menu's settings panel, opened by
a pause button) into every match scene (the scenes with a results screen), on a canvas of their own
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
         "anchoredPosition": [110, -12], "sizeDelta": [64, 64]},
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


def panels():
    return {
        "name": NAME,
        "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
            {"type": "Canvas", "sortingOrder": 30},
            {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1280, 720], "screenMatchMode": 0,
             "matchWidthOrHeight": 0.5},
            {"type": "GraphicRaycaster"},
        ],
        "children": [
            {"name": "UpgradesMenu", "prefab": "UpgradesMenu",
             "components": [{"type": "UpgradesMenu", "energyBanner": NAME + "/EnergyPanel"}]},
            {"name": "EnergyPanel", "prefab": "EnergyPanel"},
            battle_settings(),
        ],
    }


def place(path):
    with open(path) as f:
        scene = json.load(f)
    objects = scene["objects"]
    results = [c for o in objects for c in o.get("components", []) if c.get("type") == "ResultsHandler"]
    if not results:
        return False
    objects[:] = [o for o in objects if o.get("name") != NAME]
    # Above the results screen, below the fader.
    fader = next((i for i, o in enumerate(objects) if o.get("name") == "Fader"), len(objects))
    objects.insert(fader, panels())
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

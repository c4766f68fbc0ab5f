#!/usr/bin/env python3
"""Puts the upgrades screen and the energy panel into every match scene (the scenes with a results
screen), on a canvas of their own above the results screen's, and lets the results screen's back key
wait while either shows. Run it again after changing a match scene's layout: it replaces its own
canvas. python3 scripts/place-battle-panels.py"""
import glob
import json
import os

SCENES = os.path.join(os.path.dirname(__file__), "..", "assets", "scenes")
NAME = "BattlePanels"
BLOCKERS = [NAME + "/UpgradesMenu/Screen", NAME + "/EnergyPanel/Panel"]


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
    with open(path, "w") as f:
        json.dump(scene, f, indent=1, ensure_ascii=False)
        f.write("\n")
    return True


if __name__ == "__main__":
    placed = [os.path.basename(p) for p in sorted(glob.glob(os.path.join(SCENES, "*.json"))) if place(p)]
    print("placed in", len(placed), "scenes")

#!/usr/bin/env python3
"""Places the cross-promotion strip and the developer test panel in the menu scene ("Menu").

The strip (QuorrelNativeAdHolder) sits in the main menu's content between the story button and the
no-ads button, with two promotion buttons; it stays clear until a button has loaded. The test panel
(SoulsCheatButton) is a small button at the bottom right, hidden in the scene, and its panel. Run
again, it replaces what it placed before. The scene file keeps its own layout (indent 1).
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENE = os.path.join(ROOT, "assets", "scenes", "Menu.json")


def rect(anchor_min, anchor_max, **extra):
    r = {"type": "RectTransform", "anchorMin": anchor_min, "anchorMax": anchor_max, "sizeDelta": [0, 0]}
    r.update(extra)
    return r


def label(text, size=26, name="Label"):
    return {"name": name, "components": [rect([0, 0], [1, 1]),
                                         {"type": "Text", "text": text, "fontSize": size, "alignment": 4,
                                          "bold": True, "display": True}]}


def button(name, anchor_min, anchor_max, text, color="#433874"):
    return {"name": name, "components": [rect(anchor_min, anchor_max),
                                         {"type": "UiImage", "color": color, "sprite": "sprites/UI/Button.png",
                                          "imageType": "Sliced"},
                                         {"type": "Button", "pressedSprite": "sprites/UI/ButtonPressed.png"}],
            "children": [label(text)]}


def strip():
    base = "Canvas/Content/Promotion"
    promos = [{"name": "Promo%d" % i, "components": [rect([0.04 + 0.5 * i, 0.06], [0.46 + 0.5 * i, 0.94]),
                                                     {"type": "UiImage", "color": "#FFFFFF", "preserveAspect": True},
                                                     {"type": "Button"}]} for i in range(2)]
    return {"name": "Promotion", "components": [
        rect([0.71, 0.08], [0.85, 0.3]),
        {"type": "UiImage", "color": "#FFFFFF", "sprite": "sprites/UI/Panel.png", "imageType": "Sliced"},
        {"type": "QuorrelNativeAdHolder", "buttons": [base + "/Promo0", base + "/Promo1"], "timeOut": 5,
         "holder": base, "download": True}], "children": promos}


def test_panel():
    base = "Canvas/Cheats"
    panel = {"name": "Panel", "active": False, "components": [
        rect([0.3, 0.2], [0.7, 0.8]),
        {"type": "UiImage", "color": "#241640", "sprite": "sprites/UI/Panel.png", "imageType": "Sliced"}],
             "children": [
                 {"name": "Title", "components": [rect([0, 0.82], [1, 0.98]),
                                                  {"type": "Text", "text": "TEST PANEL", "fontSize": 34,
                                                   "alignment": 4, "bold": True, "display": True}]},
                 {"name": "Stars", "components": [rect([0.05, 0.66], [0.5, 0.8]),
                                                  {"type": "Text", "text": "stars 0", "fontSize": 28,
                                                   "alignment": 4}]},
                 {"name": "Rank", "components": [rect([0.5, 0.66], [0.95, 0.8]),
                                                 {"type": "Text", "text": "rank 1", "fontSize": 28,
                                                  "alignment": 4}]},
                 button("Souls", [0.1, 0.42], [0.9, 0.6], "+200 SOULS", "#7A3FC4"),
                 button("RankUp", [0.1, 0.22], [0.48, 0.38], "RANK +1"),
                 button("RankDown", [0.52, 0.22], [0.9, 0.38], "RANK -1"),
                 button("Close", [0.3, 0.04], [0.7, 0.18], "CLOSE", "#B33A3A")]}
    open_button = button("Button", [0.935, 0.005], [0.995, 0.075], "T", "#B33A3A")
    open_button["active"] = False
    return {"name": "Cheats", "components": [
        rect([0, 0], [1, 1]),
        {"type": "SoulsCheatButton", "cheatMenu": base + "/Panel", "button": base + "/Button",
         "rankText": base + "/Panel/Stars", "realRankText": base + "/Panel/Rank",
         "soulsButton": base + "/Panel/Souls", "addRankButton": base + "/Panel/RankUp",
         "decreaseRankButton": base + "/Panel/RankDown", "closeButton": base + "/Panel/Close"}],
            "children": [open_button, panel]}


def place(children, item, before=None):
    children[:] = [c for c in children if c.get("name") != item["name"]]
    names = [c.get("name") for c in children]
    children.insert(names.index(before) if before in names else len(children), item)


def main():
    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    canvas = next(o for o in scene["objects"] if o.get("name") == "Canvas")
    content = next(c for c in canvas["children"] if c.get("name") == "Content")
    place(content["children"], strip())
    place(canvas["children"], test_panel())
    with open(SCENE, "w", encoding="utf-8") as f:
        f.write(json.dumps(scene, indent=1, ensure_ascii=False) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())

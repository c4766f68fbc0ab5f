#!/usr/bin/env python3
"""Puts the level-pack panel (PackSelect) into the scene "Menu" (assets/scenes/Menu.json): a
"Level pack" button on the left under the statistics button (it slides away with the other side
buttons) opens a pop-up of the four themed packs, each with its picture (the setting's far backdrop
once opened, a padlock card while closed), its name, its prices in coins and souls, its select
button and caption; the panel's own select button in the title bar shows the selected pack.
The prices are data written here (PRICES). Run it again after another script rewrote the menu; it
replaces what it wrote before.
"""
import json
import os

from ui_nodes import rect, fill, image, text, obj, label, children_of, put

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
SCENE = os.path.join(ROOT, "scenes", "Menu.json")

# (pack, coins, souls), in the panel's order.
PRICES = [("Asia", 2500, 60), ("City", 5000, 120), ("Fantasy", 7500, 180), ("Space", 10000, 250)]
BUTTON = "sprites/UI/Button.png"
PRESSED = "sprites/UI/ButtonPressed.png"
PANEL = "sprites/UI/Panel.png"
FRAME = "sprites/UI/Frame.png"
LOCKED = "sprites/Icons/PackLocked.png"
NO_PACK = "sprites/Icons/PackNone.png"
COIN = "sprites/Icons/Coin.png"
SOUL = "sprites/Icons/Soul.png"
ROOT_PATH = "Canvas/LevelPacks"
PANEL_PATH = ROOT_PATH + "/Panel"


def buy_button(name, anchors, icon, color):
    # The first text under the button is its price.
    return obj(name, [rect(*anchors), image(color, BUTTON, True), {"type": "Button", "pressedSprite": PRESSED}],
               [obj("Price", [rect((0.36, 0), (0.98, 1)), text("", 22, display=True)]),
                obj("Icon", [rect((0.04, 0.12), (0.34, 0.88)), dict(image(sprite=icon, raycast=False), preserveAspect=True)])])


def card(i, name):
    path = PANEL_PATH + "/" + name
    x0 = 0.03 + i * 0.24
    return obj(name, [rect((x0, 0.05), (x0 + 0.22, 0.8)), image("#241640", PANEL, True, raycast=False)],
               [obj("Glow", [rect((0, 0.42), (1, 1)), image("#FFC83D50", FRAME, True, raycast=False)], active=False),
                obj("Picture", [rect((0.06, 0.48), (0.94, 0.94)), dict(image(sprite=LOCKED, raycast=False), preserveAspect=True)]),
                label("Name", name, 24, path + "/Name", ((0, 0.38), (1, 0.48))),
                buy_button("Coins", ((0.06, 0.2), (0.94, 0.36)), COIN, "#3DBE5A"),
                buy_button("Souls", ((0.06, 0.03), (0.94, 0.19)), SOUL, "#35A7E8"),
                obj("Select", [rect((0.06, 0.12), (0.94, 0.3)), image("#FF9F1C", BUTTON, True),
                               {"type": "Button", "pressedSprite": PRESSED}],
                    [label("Label", "Choose", 22, path + "/Select/Label")], active=False),
                label("Selected", "Selected", 20, path + "/Selected", ((0, 0.02), (1, 0.12)), "#FFC83D")])


def setup(i, name, coins, souls):
    path = PANEL_PATH + "/" + name
    far = "sprites/Arena/%s/Far.png" % name
    return {"buttonImage": path + "/Picture", "selectButtonSprite": far, "openSprite": far, "closedSprite": LOCKED,
            "buyCoinsButton": path + "/Coins", "buySoulsButton": path + "/Souls", "selectButton": path + "/Select",
            "selectedText": path + "/Selected", "particles": path + "/Glow", "type": name,
            "coinsPrice": coins, "soulsPrice": souls}


def level_packs():
    component = {"type": "PackSelect", "blocker": ROOT_PATH + "/Blocker", "scaleTime": 0.25, "selectPanel": PANEL_PATH,
                 "selectButton": PANEL_PATH + "/SelectedPack", "openButton": "Canvas/LevelPacksButton",
                 "closeButton": PANEL_PATH + "/Close"}
    # The packs' fields are flat, each named after its pack ("asiaOpenSprite").
    for i, (name, coins, souls) in enumerate(PRICES):
        for key, value in setup(i, name, coins, souls).items():
            component[name.lower() + key[0].upper() + key[1:]] = value
    panel = obj("Panel", [rect((0.5, 0.5), (0.5, 0.5), (1040, 500)), image("#3A2A66", PANEL, True), {"type": "AnimatedLayout"}],
                [label("Title", "LevelPack", 40, PANEL_PATH + "/Title", ((0.25, 0.84), (0.75, 0.98))),
                 # The chosen pack's picture in a sunken well; an empty slot with a dashed outline until
                 # one is chosen.
                 obj("SelectedWell", [rect((0.03, 0.83), (0.2, 0.97)), image("#120A24", FRAME, True, raycast=False)]),
                 obj("SelectedPack", [rect((0.03, 0.83), (0.2, 0.97), (-10, -10)), image("#FFFFFF", NO_PACK),
                                      {"type": "Button"}]),
                 obj("Close", [rect((1, 1), (1, 1), (64, 64), (-12, -12), (1, 1)), image("#E8443A", BUTTON, True),
                               {"type": "Button", "pressedSprite": PRESSED}],
                     [obj("X", [fill(), text("X", 32, display=True)])])] +
                [card(i, name) for i, (name, _, _) in enumerate(PRICES)], active=False)
    return obj("LevelPacks", [fill(), component],
               [obj("Blocker", [fill(), image("#000000A0")], active=False), panel])


def open_button():
    return obj("LevelPacksButton", [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
                                     "sizeDelta": [200, 40], "anchoredPosition": [12, -234], "pivot": [0, 1]},
                                    image("#433874", BUTTON, True), {"type": "Button", "pressedSprite": PRESSED},
                                    {"type": "AnimatedLayout"}],
               [label("Label", "LevelPack", 22, "Canvas/LevelPacksButton/Label")])


def main():
    with open(SCENE) as f:
        scene = json.load(f)
    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
    put(canvas, open_button(), before="StoryLadder")
    # The panel covers the menu and the corner, under the settings and the no-internet panels.
    put(canvas, level_packs(), before="Blocker")

    def walk(o):
        for c in o.get("components", []):
            if c.get("type") == "GameSettingsMenu":
                hide = c.setdefault("buttonsToHide", [])
                if "Canvas/LevelPacksButton" not in hide:
                    hide.append("Canvas/LevelPacksButton")
        for child in o.get("children", []):
            walk(child)
    for o in scene["objects"]:
        walk(o)
    with open(SCENE, "w") as f:
        json.dump(scene, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Puts the starter and master packs into the scene "Menu" (assets/scenes/Menu.json) and writes the
template "PackOverlay" that the results screens create over themselves.

In the menu each pack has a teaser in the gift corner (the pack's button with its countdown; the
corner shows it in place of the free-spin countdown) and a banner over the menu: the pack's name,
its heroes' portraits, its coins, souls and premium days, the price and the buy and close buttons.
The packs' contents and lifetime are the data asset Settings/Packs.json; the portraits are placed
from it here. The overlay holds the packs without pictures, so that a won match can start the master
pack's lifetime; the results screen (ResultsHandler) of every match scene but the
tutorials' is given it.
Run it again after make-gift-screens.py rewrote the menu; it replaces what it wrote before.
"""
import json
import os

from ui_nodes import rect, fill, image, text, obj, label, children_of, put

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
SCENE = os.path.join(ROOT, "scenes", "Menu.json")
OVERLAY = os.path.join(ROOT, "prefabs", "PackOverlay.json")
PACKS = os.path.join(ROOT, "Settings", "Packs.json")

BUTTON = "sprites/UI/Button.png"
PRESSED = "sprites/UI/ButtonPressed.png"
PANEL = "sprites/UI/Panel.png"
FRAME = "sprites/UI/Frame.png"
ICON = "sprites/Icons/Pack.png"
COIN = "sprites/Icons/Coin.png"
SOUL = "sprites/Icons/Soul.png"
CORNER = "Canvas/GiftCorner"
HOLDER = "Canvas/Packs"


def teaser(kind, key):
    """The pack's panel in the gift corner: its button, name and countdown."""
    path = CORNER + "/" + kind + "Panel"
    button = obj("Button", [fill(), image("#8B5CF6" if kind == "Starter" else "#F2A81D", BUTTON, True),
                            {"type": "Button", "pressedSprite": PRESSED}],
                 [obj("Icon", [rect((0.5, 1), (0.5, 1), (64, 64), (0, -4), (0.5, 1)), image(sprite=ICON, raycast=False)]),
                  label("Label", key, 16, path + "/Button/Label", ((0.02, 0.3), (0.98, 0.5))),
                  obj("Timer", [rect((0.04, 0.04), (0.96, 0.3)), image("#120A24", FRAME, True, raycast=False)],
                      [obj("Text", [fill(), text("", 22, "#FFC83D")])])], active=False)
    return obj(kind + "Panel", [fill()], [button], active=False)


def line(name, icon, anchors, size=30):
    return obj(name, [rect(*anchors)],
               [obj("Icon", [rect((0, 0.5), (0, 0.5), (52, 52), (30, 0)), image(sprite=icon, raycast=False)]),
                obj("Text", [rect((0, 0), (1, 1), (-64, 0), (32, 0)), text("", size, display=True, alignment=3)])])


def portraits(heroes):
    n = max(len(heroes), 1)
    out = []
    for i, hero in enumerate(heroes):
        x0 = i / n
        out.append(obj("Hero%d" % i, [rect((x0 + 0.02, 0.02), (x0 + 1.0 / n - 0.02, 0.98)),
                                      dict(image(sprite="sprites/Heroes/%s.png" % hero, raycast=False),
                                           preserveAspect=True)]))
    return out


def banner(kind, key, heroes, color):
    path = HOLDER + "/" + kind + "Banner"
    return obj(kind + "Banner", [rect((0.5, 0.5), (0.5, 0.5), (760, 460)), image("#3A2A66", PANEL, True)],
               [obj("Ribbon", [rect((0.25, 0.86), (0.75, 0.99)), image(color, BUTTON, True, raycast=False)],
                    [label("Title", key, 36, path + "/Ribbon/Title")]),
                label("Offer", "LimitedOffer", 20, path + "/Offer", ((0.3, 0.78), (0.7, 0.86)), "#FFC83D"),
                obj("Heroes", [rect((0.04, 0.22), (0.5, 0.78)), image("#120A24", FRAME, True, raycast=False)],
                    portraits(heroes)),
                line("Coins", COIN, ((0.54, 0.6), (0.96, 0.76))),
                line("Souls", SOUL, ((0.54, 0.42), (0.96, 0.58))),
                obj("Premium", [rect((0.54, 0.26), (0.96, 0.4)), text("", 22, "#7FE3FF", display=True, alignment=3)]),
                obj("Buy", [rect((0.56, 0.05), (0.94, 0.2)), image("#3DBE5A", BUTTON, True),
                            {"type": "Button", "pressedSprite": PRESSED}],
                    [obj("Price", [fill(), text("", 30, display=True)])]),
                obj("Close", [rect((1, 1), (1, 1), (64, 64), (-12, -12), (1, 1)), image("#E8443A", BUTTON, True),
                              {"type": "Button", "pressedSprite": PRESSED}],
                    [obj("X", [fill(), text("X", 32, display=True)])])], active=False)


def pack_fields(kind, root, panel_root):
    """The pack component's scene references (`root`: where its banner lies, `panel_root`: the corner)."""
    b = root + kind + "Banner"
    f = {"type": kind + "Pack", "assets": "Settings/Packs.json"}
    if panel_root is not None:
        p = panel_root + kind + "Panel"
        f.update({"panel": p, "packButton": p + "/Button", "timerText": p + "/Button/Timer/Text",
                  "banner": b, "buyButton": b + "/Buy", "closeButton": b + "/Close", "priceText": b + "/Buy/Price",
                  "coinsText": b + "/Coins/Text", "soulsText": b + "/Souls/Text", "premiumText": b + "/Premium",
                  "menu": "Menu"})
    return f


def give_results_the_overlay():
    """Every results screen creates the packs' overlay over itself (a won match may force the master
    pack)."""
    scenes = os.path.join(ROOT, "scenes")
    for name in sorted(os.listdir(scenes)):
        path = os.path.join(scenes, name)
        if not name.endswith(".json") or name.startswith("Tutorial"):
            continue
        with open(path) as f:
            text = f.read()
        if '"ResultsHandler"' not in text:
            continue
        scene = json.loads(text)
        changed = False

        def walk(o):
            nonlocal changed
            for c in o.get("components", []):
                if c.get("type") == "ResultsHandler" and c.get("Packs") != "PackOverlay":
                    c["Packs"] = "PackOverlay"
                    changed = True
            for child in o.get("children", []):
                walk(child)
        for o in scene["objects"]:
            walk(o)
        if changed:
            ascii_only = text.isascii()
            with open(path, "w") as f:
                json.dump(scene, f, indent=1, ensure_ascii=ascii_only)
                f.write("\n")


def main():
    give_results_the_overlay()
    packs = json.load(open(PACKS))
    starter_heroes = [packs["starter"]["HeroToBuy"]]
    master_heroes = packs["master"]["heroes"]
    with open(SCENE) as f:
        scene = json.load(f)
    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
    corner = next(o for o in children_of(canvas) if o["name"] == "GiftCorner")
    put(corner, teaser("Starter", "StarterPack"), before="Connection")
    put(corner, teaser("Master", "MasterPack"), before="Connection")
    holder = obj("Packs", [fill(), {"type": "PackTransition", "starter": HOLDER + "/Starter", "master": HOLDER + "/Master"},
                           {"type": "PackEnabler", "packs": [HOLDER + "/Starter", HOLDER + "/Master"]}],
                 [obj("Starter", [pack_fields("Starter", HOLDER + "/", CORNER + "/")]),
                  obj("Master", [pack_fields("Master", HOLDER + "/", CORNER + "/")]),
                  banner("Starter", "StarterPack", starter_heroes, "#8B5CF6"),
                  banner("Master", "MasterPack", master_heroes, "#F2A81D")])
    # The banners lie over the menu and the corner, under the settings and the no-internet panels.
    put(canvas, holder, before="Blocker")
    with open(SCENE, "w") as f:
        json.dump(scene, f, indent=1, ensure_ascii=False)
        f.write("\n")
    overlay = obj("PackOverlay", [{"type": "PackTransition", "starter": "Starter", "master": "Master"}],
                  [obj("Starter", [pack_fields("Starter", "", None)]), obj("Master", [pack_fields("Master", "", None)])])
    with open(OVERLAY, "w") as f:
        json.dump(overlay, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()

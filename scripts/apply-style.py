#!/usr/bin/env python3
"""Dresses the interface of the scenes and templates in the game's style (docs/style.md): buttons get
the button piece and its pressed piece, panels the panel piece, counters and bars the sunken well,
currency marks their icons, titles and button labels the display font, and the old flat colours
their palette colours. It only adds or changes those fields and can be run again at any time (after
a make-*.py script wrote a screen anew, or after merging someone's new screen):

  python3 scripts/apply-style.py [FILE...]   (no files: every scene and template)
  python3 scripts/apply-style.py --check     writes nothing; says which files it would dress and
                                             fails if there are any"""
import glob
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
ASSETS = os.path.join(ROOT, "assets")
PALETTE = json.load(open(os.path.join(ROOT, "art", "palette.json")))["colours"]
UI = "sprites/UI/"
ICONS = "sprites/Icons/"
# The sliced pieces (their borders are in art/art.json).
BUTTON = UI + "Button.png"
PANEL = UI + "Panel.png"
WELL = UI + "Frame.png"
PRESSED = UI + "ButtonPressed.png"
# The flat colours the screens were first laid out with, and their palette colours.
OLD_COLOURS = {
    "#3FA34D": "green", "#2FA84F": "green", "#3F6F4D": "greenDark",
    "#C0392B": "red", "#C84646": "red", "#8C3A3A": "red",
    "#2E86C1": "blue", "#2E6FB5": "blue", "#2E4F85": "blueDark",
    "#8E44AD": "violet", "#6A3F85": "violet", "#8C4BB0": "violet",
    "#5A5A8C": "slate", "#3B3B6B": "slateDark", "#555577": "slateDark", "#2C3248": "slateDark",
    "#3A3F5A": "slateDark",
    "#C8781E": "orange", "#E6A117": "orange", "#E67E22": "orange",
    "#2C1E5C": "panel", "#241251F8": "panel", "#1E0F40": "night", "#1F2433": "panel",
    "#141726": "night", "#2C1659": "night", "#170C36": "night",
}
ICON_OF = {"Coins": "Coin", "Buy": "Coin", "BuyCoins": "Coin", "Souls": "Soul", "BuySouls": "Soul",
           "Energy": "Energy"}
PANELS = {"SettingsPanel", "Panel", "Inner", "Box", "RightPanel", "Souls", "Weapon", "Final", "Checkpoint",
          "HeroCard", "Logo", "ChestBanner", "QuestRow", "AchievementRow"}
WELLS = {"BarBack", "PriceBack", "Strip", "LevelBack", "Coins", "Souls", "Energy", "Points", "Plate"}
FULL_SCREEN_BACKDROPS = {"Background", "Store", "Screen", "StoryLadder"}


def comps(o):
    return {c["type"]: c for c in o.get("components", [])}


def piece(image, which):
    image["sprite"], image["imageType"] = which, "Sliced"


def recolour(image):
    colour = image.get("color")
    if colour in OLD_COLOURS:
        image["color"] = PALETTE[OLD_COLOURS[colour]]


def ours(sprite):
    return not sprite or sprite.startswith(UI) or sprite.startswith(ICONS)


def display_font(text, scale):
    if not text.get("display"):
        text["display"] = True
        text["fontSize"] = round(text.get("fontSize", 14) * scale)


def full_screen(c):
    rt = c.get("RectTransform", {})
    return rt.get("anchorMin") == [0, 0] and rt.get("anchorMax") == [1, 1] and rt.get("sizeDelta", [0, 0]) == [0, 0]


def picture_slot(image):
    """A button that shows a picture given at run time (a cross-promotion button): it keeps the
    picture's aspect and has none of its own, and takes no button piece behind the picture. (A button
    that wears a picture or another piece already, a card pressed as a whole, keeps it too.)"""
    return image.get("preserveAspect") and not image.get("sprite")


def tab(name, c):
    """A tab of a screen: pressed through its event trigger rather than as a button."""
    return name.endswith("Tab") and "EventTrigger" in c and "UiImage" in c


def dress(o, parent_name, in_button):
    c = comps(o)
    name = o.get("name", "")
    image, button, text = c.get("UiImage"), c.get("Button"), c.get("Text")
    if "weapons.titleImage" in c.get("UpgradesMenu", {}):
        # The upgrades screen's tabs: the chosen one orange, the others slate.
        for kind in ("weapons", "shields", "bonuses"):
            c["UpgradesMenu"][kind + ".activeColor"] = PALETTE["orange"]
            c["UpgradesMenu"][kind + ".inactiveColor"] = PALETTE["slateDark"]
        # Its side panel's back and tier marks (the code colours them).
        c["UpgradesMenu"].update(notFinishedBGColor=PALETTE["panel"], openedTierColor=PALETTE["gold"],
                                 closedTierColor=PALETTE["slateDark"])
    if image and ours(image.get("sprite", "")):
        if name == "Icon" and parent_name in ICON_OF and not image.get("sprite"):
            # A plain rectangle where a currency mark goes; an icon drawn already keeps its own (a
            # price in souls under a button named "Buy" stays a soul).
            image["sprite"], image["color"], image["preserveAspect"] = ICONS + ICON_OF[parent_name] + ".png", "#FFFFFF", True
        elif name == "Kind" and parent_name == "PriceBack" and image.get("color") in ("#F2C230", "#7FD4FF"):
            # The energy panel's price marks: coins or souls, told apart by their first colours.
            kind = "Coin" if image["color"] == "#F2C230" else "Soul"
            image["sprite"], image["color"], image["preserveAspect"] = ICONS + kind + ".png", "#FFFFFF", True
        elif name == "Crown" and parent_name == "HeroCard":
            image["sprite"], image["color"], image["preserveAspect"] = ICONS + "Rarity/rare.png", "#FFFFFF", True
        elif name == "Icon" and parent_name.startswith("Row"):
            image["color"], image["preserveAspect"] = "#FFFFFF", True  # an upgrade's stat icon
        elif name == "Bolt":
            image["sprite"], image["color"], image["preserveAspect"] = ICONS + "Energy.png", "#FFFFFF", True
        elif name == "Background" and parent_name == "Canvas":
            image["sprite"], image["color"] = UI + "MenuBackground.png", "#FFFFFF"
        elif name in ("CoinsIcon", "SoulsIcon"):
            # The prizes of a quest or an achievement's tier.
            kind = "Coin" if name == "CoinsIcon" else "Soul"
            image["sprite"], image["color"], image["preserveAspect"] = ICONS + kind + ".png", "#FFFFFF", True
        elif name in ("Tier1", "Tier2", "Tier3", "Glow") and parent_name in ("NotFinished", "Finished", "AchievementRow"):
            piece(image, WELL)  # the tier marks and blocks, the well behind the upgrade's picture
        elif name.startswith("Line") and parent_name == "StatisticsPanel":
            piece(image, WELL)
        elif name == "Back" and parent_name == "RightPanel":
            image["color"] = PALETTE["slate"]
            piece(image, BUTTON)
        elif tab(name, c):
            recolour(image)
            piece(image, BUTTON)
        elif button is not None and name not in ("Blocker",) and not picture_slot(image) and \
                image.get("sprite", BUTTON) in (BUTTON, PRESSED):
            recolour(image)
            piece(image, BUTTON)
            button["pressedSprite"] = PRESSED
        elif name in WELLS:
            piece(image, WELL)
            if image.get("color", "").upper() in ("#00000060", "#00000080", "#00000030", "#00000040"):
                image["color"] = PALETTE["well"] + "C0"
        elif name in PANELS and name not in FULL_SCREEN_BACKDROPS and not full_screen(c):
            recolour(image)
            piece(image, PANEL)
        else:
            recolour(image)
    if text is not None:
        size = text.get("fontSize", 14)
        if name in ("Title", "Result") or (name in ("Label", "Text", "X") and in_button and size >= 20):
            display_font(text, 1.25)
    for child in o.get("children", []):
        dress(child, name, button is not None or tab(name, c))


def main():
    check = "--check" in sys.argv[1:]
    undressed = 0
    files = [os.path.abspath(f) for f in sys.argv[1:] if f != "--check"] or sorted(
        glob.glob(os.path.join(ASSETS, "scenes", "*.json")) + glob.glob(os.path.join(ASSETS, "prefabs", "*.json")))
    for path in files:
        text = open(path, encoding="utf-8").read()
        data = json.loads(text)
        # Files are written back in their own layout; one laid out by hand is only reported.
        indent = next((i for i in (1, 2) if json.dumps(data, indent=i, ensure_ascii=False) + "\n" == text), None)
        before = json.dumps(data)
        for o in data["objects"] if "objects" in data else [data]:
            dress(o, "", False)
        if json.dumps(data) == before:
            continue
        if indent is None:
            print("left alone (laid out by hand, dress it by hand):", os.path.relpath(path, ROOT))
            continue
        out = json.dumps(data, indent=indent, ensure_ascii=False) + "\n"
        if out != text:
            if check:
                print("not dressed in the style (run scripts/apply-style.py):", os.path.relpath(path, ROOT))
                undressed += 1
                continue
            with open(path, "w", encoding="utf-8") as f:
                f.write(out)
            print("styled", os.path.relpath(path, ROOT))
    return 1 if undressed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes the offers' template (assets/prefabs/CustomOffer.json). The start scene
(assets/scenes/Start.json) makes it once; it is kept across scenes.

The template is a canvas of its own over every scene (under the mini bank, which the rent banner's
souls button may open) with the offers controller (CustomOffer) and its three banners:
- one more chance: a heart, the revive button (a video) and the close button;
- hero rent: the rent hero's portrait, the try button (a video), the buy button with its souls price
  and the close button;
- rate the game: stars, the rate button (the store page) and the close button.
The counts of the rent and rate offers are data written here.
"""
import json
import os

from ui_nodes import rect, fill, image, text, obj, label

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
PREFAB = os.path.join(ROOT, "prefabs", "CustomOffer.json")

# The rent offer at the 2nd counted bot fight, 3 fights later once more, then every 5th; a rate
# banner at won fights every 4th count from the 3rd on.
COUNTS = {"firstTimeShow": 2, "secondTime": 3, "everyTime": 5, "everyTimeShow": 4}
RENT_HERO = "Aquaman"
# The one-more-chance banner declines by itself after these real seconds unless the revive is pressed.
DECLINE_AFTER = 6
BUTTON = "sprites/UI/Button.png"
PRESSED = "sprites/UI/ButtonPressed.png"
PANEL = "sprites/UI/Panel.png"
FRAME = "sprites/UI/Frame.png"
VIDEO = "sprites/Roulette/Video.png"
HEART = "sprites/Icons/Heart.png"
STAR = "sprites/Icons/Star.png"
SOUL = "sprites/Icons/Soul.png"


def picture(name, sprite, anchors, size, pos=(0, 0), color="#FFFFFF"):
    return obj(name, [rect(anchors, anchors, size, pos), image(color, sprite, raycast=False)])


def button(name, path, anchors, color, key=None, icon=None, children=None):
    kids = []
    if icon:
        kids.append(obj("Icon", [rect((0.05, 0.14), (0.3, 0.86)), image(sprite=icon, raycast=False)]))
    if key:
        kids.append(label("Label", key, 28, path + "/Label", ((0.3, 0), (0.97, 1)) if icon else ((0, 0), (1, 1))))
    kids += children or []
    return obj(name, [rect(*anchors), image(color, BUTTON, True), {"type": "Button", "pressedSprite": PRESSED}], kids)


def close_button():
    return obj("Close", [rect((1, 1), (1, 1), (64, 64), (-12, -12), (1, 1)), image("#E8443A", BUTTON, True),
                         {"type": "Button", "pressedSprite": PRESSED}],
               [obj("X", [fill(), text("X", 32, display=True)])])


def banner(name, panel_children, size=(640, 420)):
    """A full-screen dimmed banner (animated open and closed) holding one panel."""
    return obj(name, [fill(), image("#120A24C8"), {"type": "AnimatedLayout"}],
               [obj("Panel", [rect((0.5, 0.5), (0.5, 0.5), size), image("#3A2A66", PANEL, True)],
                    panel_children + [close_button()])],
               active=False, scale=(0, 0))


def more_chance():
    p = "MoreChance/Panel"
    return banner("MoreChance", [
        label("Title", "OneMoreChance", 48, p + "/Title", ((0.05, 0.8), (0.95, 0.96)), "#FFC83D"),
        picture("Heart", HEART, (0.5, 0.6), (128, 128)),
        label("Text", "ReviveForVideo", 24, p + "/Text", ((0.06, 0.27), (0.94, 0.42)), display=False),
        button("Revive", p + "/Revive", ((0.27, 0.06), (0.73, 0.24)), "#3DBE5A", "Continue", VIDEO),
        obj("Countdown", [rect((0, 0), (0, 0), (72, 72), (18, 18), (0, 0)), image("#120A24", FRAME, True, raycast=False)],
            [obj("Seconds", [fill(), text("", 36, "#FFC83D", display=True)])])])


def rent():
    p = "Rent/Panel"
    return banner("Rent", [
        label("Title", "TryThisCharacter", 44, p + "/Title", ((0.05, 0.84), (0.95, 0.97)), "#FFC83D"),
        obj("Well", [rect((0.5, 0.56), (0.5, 0.56), (150, 190)), image("#120A24", FRAME, True, raycast=False)],
            [obj("Hero", [rect((0.06, 0.04), (0.94, 0.96)), image(sprite="sprites/Heroes/%s.png" % RENT_HERO, raycast=False)])]),
        button("Try", p + "/Try", ((0.05, 0.06), (0.48, 0.24)), "#FF9F1C", "TryFree", VIDEO),
        button("Buy", p + "/Buy", ((0.52, 0.06), (0.95, 0.24)), "#35A7E8", None, SOUL,
               [obj("Price", [rect((0.3, 0), (0.97, 1)), text("", 32, display=True)])])],
        size=(640, 460))


def rate():
    p = "Rate/Panel"
    stars = [picture("Star%d" % i, STAR, (0.5, 0.6), (84, 84) if i != 1 else (108, 108), ((i - 1) * 96, 6 if i == 1 else 0))
             for i in range(3)]
    return banner("Rate", [
        label("Title", "EnjoyTheGame", 44, p + "/Title", ((0.05, 0.8), (0.95, 0.96)), "#FFC83D")] + stars + [
        label("Text", "RateTheGame", 24, p + "/Text", ((0.06, 0.27), (0.94, 0.42)), display=False),
        button("RateButton", p + "/RateButton", ((0.3, 0.06), (0.7, 0.24)), "#3DBE5A", "Rate")])


def prefab():
    component = {"type": "CustomOffer", "useOneMoreChanceForBotLevels": True,
                 "moreChanceBanner": "MoreChance", "moreChanceButton": "MoreChance/Panel/Revive",
                 "moreChanceClose": "MoreChance/Panel/Close",
                 "declineAfterSeconds": DECLINE_AFTER, "moreChanceCountdown": "MoreChance/Panel/Countdown/Seconds",
                 "rateBanner": "Rate", "rateButton": "Rate/Panel/RateButton", "rateClose": "Rate/Panel/Close",
                 "rentBanner": "Rent", "rentButton": "Rent/Panel/Try", "rentBuyButton": "Rent/Panel/Buy",
                 "rentClose": "Rent/Panel/Close", "rentPrice": "Rent/Panel/Buy/Price", "typeToRent": RENT_HERO,
                 "bannersAnimationTime": 0.25, "current": ".",
                 "title": "Brawler Devur", "message": "Do you enjoy the game? Rate us in the store.",
                 "positiveBtnText": "Rate", "neutralBtnText": "Later", "negativeBtnText": "No, thanks"}
    component.update(COUNTS)
    return {"components": [fill(), {"type": "Canvas", "sortingOrder": 450},
                           {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1280, 720],
                            "screenMatchMode": 0, "matchWidthOrHeight": 0.5},
                           {"type": "GraphicRaycaster"}, component],
            "children": [more_chance(), rent(), rate()]}


def main():
    with open(PREFAB, "w") as f:
        json.dump(prefab(), f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()

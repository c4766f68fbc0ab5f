#!/usr/bin/env python3
"""Writes the templates of the upgrades screen (UpgradesMenu, with its item icon UpgradeIcon) and of
the energy panel (EnergyPanel) into assets/prefabs, laid out on the 1280 x 720 interface canvas.
A scene places them under its canvas and binds its own buttons to them.
Run it after changing a layout: python3 scripts/make-store-panels.py"""
import json
import os

from ui_nodes import obj
from ui_nodes import rect_at as rect

PREFABS = os.path.join(os.path.dirname(__file__), "..", "assets", "prefabs")


def image(name, a_min, a_max, color, children=None, active=True, extra=(), **fields):
    return obj(name, [rect(a_min, a_max), dict({"type": "UiImage", "color": color}, **fields)] + list(extra),
               children, active)


def text(name, a_min, a_max, value="", size=24, align=4, bold=True, key=None, color=None):
    t = {"type": "Text", "text": value, "fontSize": size, "alignment": align, "bold": bold, "raycastTarget": False}
    if color:
        t["color"] = color
    comps = [rect(a_min, a_max), t]
    if key:
        comps.append({"type": "LocalizeText", "str": key})
    return obj(name, comps)


def bar(name, a_min, a_max, color, back="#00000080"):
    """A horizontal bar: its back and, inside, the filled image named Bar."""
    return image(name + "Back", a_min, a_max, back, children=[
        image("Bar", [0, 0], [1, 1], color, imageType=1, fillMethod=0, fillOrigin=0, fillAmount=0.0)])


def button(name, a_min, a_max, color, children=None, active=True):
    return image(name, a_min, a_max, color, children, active, extra=[{"type": "Button"}])


# --- The upgrades screen ---

def stat_row(name, y, finished=False):
    """One stat row: its icon, description, shown value and (buying view only) the progress bar."""
    top, bottom = y, y - 0.1
    children = [
        image("Icon", [0.04, 0.12], [0.16, 0.88], "#7FD4FF"),
        text("Desc", [0.2, 0.5], [0.98, 1.0], "", 18, 3, False),
        text("Amount", [0.2, 0.0], [0.5, 0.5], "0", 20, 3, True, color="#FFE08A"),
    ]
    if not finished:
        children[0:0] = []
        children.append(image("Bar", [0.52, 0.12], [0.98, 0.4], "#3FA34D", imageType=1, fillMethod=0, fillAmount=0.0))
        children.insert(3, image("BarBack", [0.52, 0.12], [0.98, 0.4], "#00000080"))
    return obj(name, [rect([0.05, bottom], [0.95, top])], children)


def price_button(name, a_min, a_max, color, coin_color, label_key):
    return button(name, a_min, a_max, color, [
        image("Icon", [0.06, 0.2], [0.26, 0.8], coin_color),
        text("Price", [0.3, 0.0], [0.95, 1.0], "0", 26, 4, True),
    ])


def upgrades_menu():
    path = "Screen/RightPanel"
    rows = [stat_row("Row%d" % k, 0.56 - 0.11 * k) for k in range(3)]
    finished_rows = [stat_row("Row%d" % k, 0.56 - 0.11 * k, finished=True) for k in range(3)]
    not_finished = obj("NotFinished", [rect([0, 0], [1, 1])], [
        text("Name", [0.05, 0.88], [0.95, 0.98], "", 30),
        image("Glow", [0.32, 0.66], [0.68, 0.88], "#FFD24A60", active=False),
        image("Icon", [0.36, 0.68], [0.64, 0.86], "#C8C8D8"),
        image("Tier1", [0.12, 0.615], [0.32, 0.655], "#555555"),
        image("Tier2", [0.4, 0.615], [0.6, 0.655], "#555555"),
        image("Tier3", [0.68, 0.615], [0.88, 0.655], "#555555"),
    ] + rows + [
        image("LevelBack", [0.1, 0.17], [0.9, 0.215], "#00000080", children=[
            image("Fill", [0, 0], [1, 1], "#F2C230", imageType=1, fillMethod=0, fillAmount=0.0),
            text("Level", [0, 0], [1, 1], "0/0", 20, 4, True)]),
        price_button("BuyCoins", [0.05, 0.03], [0.48, 0.14], "#3FA34D", "#F2C230", "Coins"),
        price_button("BuySouls", [0.52, 0.03], [0.95, 0.14], "#2E6FB5", "#7FD4FF", "Souls"),
    ])
    finished = obj("Finished", [rect([0, 0], [1, 1])], [
        text("Name", [0.05, 0.88], [0.95, 0.98], "", 30),
        image("Glow", [0.3, 0.64], [0.7, 0.88], "#FFD24A80", active=False),
        obj("IconPop", [rect([0.36, 0.68], [0.64, 0.86]), {"type": "AnimatedLayout"}], [
            image("Icon", [0, 0], [1, 1], "#FFD24A")]),
        text("Max", [0.05, 0.6], [0.95, 0.66], "MAX", 24, 4, True, color="#FFD24A"),
    ] + finished_rows, active=False)
    right_panel = obj("RightPanel", [
        rect([1, 0.04], [1, 0.8], [0, 0], [470, 0], pivot=[1, 0.5]),
        {"type": "UiImage", "color": "#1F2433"},
        {"type": "AnimatedLayout"},
    ], [
        obj("Back", [rect([0, 1], [0, 1], [-56, -8], [48, 64], pivot=[0, 1]),
                     {"type": "UiImage", "color": "#5A5A8C"}, {"type": "EventTrigger"}],
            [text("Arrow", [0, 0], [1, 1], ">", 34, 4, True)]),
        not_finished, finished,
    ])

    def group(name, color):
        return obj(name, [
            rect([0, 0.5], [0, 0.5], [0, 0], [10, 220], pivot=[0, 0.5]),
            {"type": "UiImage", "color": color},
            {"type": "HorizontalLayoutGroup", "spacing": 14, "childForceExpandWidth": False,
             "childForceExpandHeight": False, "childAlignment": 4,
             "padding": {"left": 14, "right": 14, "top": 14, "bottom": 14}},
            {"type": "ContentSizeFitter", "horizontalFit": 2},
        ])

    def tab(name, x0, x1, key):
        return obj(name, [rect([x0, 0], [x1, 1]), {"type": "UiImage", "color": "#3A3F5A"}, {"type": "EventTrigger"}],
                   [text("Label", [0, 0], [1, 1], "", 26, 4, True, key=key)])

    strip = obj("Strip", [
        rect([0.02, 0.08], [0.98, 0.76]),
        {"type": "UiImage", "color": "#00000030"},
        {"type": "RectMask2D"},
        {"type": "ScrollRect", "content": "Screen/Strip/Content", "horizontal": True, "vertical": False,
         "movementType": 2, "inertia": True},
    ], [
        obj("Content", [
            rect([0, 0], [0, 1], [0, 0], [100, 0], pivot=[0, 0.5]),
            {"type": "HorizontalLayoutGroup", "spacing": 40, "childForceExpandWidth": False,
             "childForceExpandHeight": False, "childAlignment": 3,
             "padding": {"left": 20, "right": 20, "top": 0, "bottom": 0}},
            {"type": "ContentSizeFitter", "horizontalFit": 2},
        ], [group("Weapons", "#3B2A2AA0"), group("Shields", "#2A3B4AA0"), group("Bonuses", "#2A4A33A0")]),
    ])
    popup = obj("GetNew", [rect([0, 0], [1, 1]), {"type": "UiImage", "color": "#000000B3"},
                           {"type": "AnimatedLayout"}, {"type": "EventTrigger"}], [
        obj("TapeTop", [rect([0, 0.66], [1, 0.74]), {"type": "UiImage", "color": "#FFD24A"}, {"type": "AnimatedLayout"}]),
        obj("TapeBottom", [rect([0, 0.2], [1, 0.28]), {"type": "UiImage", "color": "#FFD24A"}, {"type": "AnimatedLayout"}]),
        obj("Icon", [rect([0.5, 0.5], [0.5, 0.5], [0, 50], [130, 130]), {"type": "AnimatedLayout"}], [
            image("Stat", [0, 0], [1, 1], "#7FD4FF")]),
        text("Description", [0.1, 0.3], [0.9, 0.4], "", 32, 4, True),
    ], active=False)
    screen = obj("Screen", [rect([0, 0], [1, 0.87]), {"type": "UiImage", "color": "#141726"}, {"type": "AnimatedLayout"}], [
        text("Title", [0.3, 0.88], [0.7, 0.98], "", 44, 4, True, key="Upgrade"),
        button("Close", [1, 1], [1, 1], "#8C3A3A", [text("X", [0, 0], [1, 1], "X", 34, 4, True)]),
        obj("Tabs", [rect([0.02, 0.78], [0.62, 0.86])], [
            tab("WeaponsTab", 0.0, 0.32, "Weapons"), tab("ShieldsTab", 0.34, 0.66, "Shields"),
            tab("BonusesTab", 0.68, 1.0, "Bonuses")]),
        obj("LeftArrow", [rect([0, 0.4], [0, 0.5], [4, 0], [30, 0], pivot=[0, 0.5])],
            [text("Arrow", [0, 0], [1, 1], "<", 30, 4, True)]),
        strip, right_panel, popup,
    ])
    # The close button sits in the top right corner.
    screen["children"][1]["components"][0].update({"anchoredPosition": [-12, -12], "sizeDelta": [72, 72], "pivot": [1, 1]})

    nf, fv = path + "/NotFinished", path + "/Finished"
    menu = {
        "type": "UpgradesMenu",
        "leftArrow": "Screen/LeftArrow",
        "scaleCurve": 23, "scaleAnimTime": 0.3,
        "menuS": "Screen", "menuOpenTime": 0.3, "moveTime": 0.25, "scrollMod": 2.0,
        "weaponIcon": "UpgradeIcon",
        "content": "Screen/Strip/Content", "viewPort": "Screen/Strip", "horGroup": "Screen/Strip/Content",
        "openedTierColor": "#FFD24A", "closedTierColor": "#555555",
        "upgradeName": nf + "/Name", "notFinished": nf, "rpAnimTime": 0.3, "rightPanel": path,
        "close": path + "/Back", "icon": nf + "/Icon", "iconEffect": nf + "/Glow",
        "tier1": nf + "/Tier1", "tier2": nf + "/Tier2", "tier3": nf + "/Tier3",
        "upgradeFields": [nf + "/Row%d" % k for k in range(3)],
        "fillMeter": nf + "/LevelBack/Fill", "levelText": nf + "/LevelBack/Level",
        "buyButton": nf + "/BuyCoins", "coinsText": nf + "/BuyCoins/Price",
        "buySoulsButton": nf + "/BuySouls", "soulsText": nf + "/BuySouls/Price",
        "finishedRPName": fv + "/Name", "finished": fv, "finishedIcon": fv + "/IconPop/Icon",
        "finishedIconEffect": fv + "/Glow", "finishedUpgradeFields": [fv + "/Row%d" % k for k in range(3)],
        "finishedIconS": fv + "/IconPop", "rpBG": path,
        "notFinishedBGColor": "#1F2433", "finishedBGColor": "#3A2E14",
        "getNewTrigger": "Screen/GetNew", "bgTime": 0.2, "iconTime": 0.25, "showTime": 1.0,
        "tapeS": ["Screen/GetNew/TapeTop", "Screen/GetNew/TapeBottom"],
        "bgGetNew": "Screen/GetNew", "iconGetNew": "Screen/GetNew/Icon",
        "upgradedField": "Screen/GetNew/Icon/Stat", "newUpDescription": "Screen/GetNew/Description",
        "closeButton": "Screen/Close",
    }
    for name in ("weapons", "shields", "bonuses"):
        cap = name.capitalize()
        menu.update({name + ".titleImage": "Screen/Tabs/%sTab" % cap, name + ".titleButton": "Screen/Tabs/%sTab" % cap,
                     name + ".activeColor": "#C84B31", name + ".inactiveColor": "#3A3F5A",
                     name + ".groupRect": "Screen/Strip/Content/" + cap})
    return obj("UpgradesMenu", [rect([0, 0], [1, 1]), menu], [screen])


def upgrade_icon():
    return obj("UpgradeIcon", [
        rect([0, 1], [0, 1], [0, 0], [150, 190], pivot=[0, 1]),
        {"type": "UiImage", "color": "#2C3248"},
        {"type": "Button"},
        {"type": "UpgradeIcon", "logo": "Logo", "label": "Label"},
    ], [
        image("Logo", [0.12, 0.32], [0.88, 0.92], "#C8C8D8"),
        text("Label", [0.02, 0.02], [0.98, 0.3], "", 17, 4, True),
    ])


# --- The energy panel ---

def offer(name, x0, x1, color, kind_color, kind_key, video=False):
    """An offer's button: the energy it gives and, below, its price (a video offer says so instead)."""
    price = (text("Price", [0.05, 0.0], [0.95, 1.0], "", 22, 4, True, key="WatchAds") if video else
             text("Price", [0.32, 0.0], [0.98, 1.0], "0", 26, 4, True))
    return button(name, [x0, 0.14], [x1, 0.74], color, [
        image("Bolt", [0.3, 0.58], [0.7, 0.9], "#6BE05A"),
        text("Amount", [0.05, 0.4], [0.95, 0.58], "0", 40, 4, True),
        image("PriceBack", [0.08, 0.06], [0.92, 0.32], "#00000060", children=(
            [price] if video else [image("Kind", [0.05, 0.15], [0.3, 0.85], kind_color), price])),
        text("KindLabel", [0.05, 0.32], [0.95, 0.42], "", 18, 4, False, key="Energy"),
    ])


def energy_panel():
    panel = obj("Panel", [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [780, 440]), {"type": "UiImage", "color": "#241251F8"},
                          {"type": "AnimatedLayout"}], [
        text("Title", [0.1, 0.82], [0.9, 0.97], "", 40, 4, True, key="Energy"),
        obj("Close", [rect([1, 1], [1, 1], [-10, -10], [64, 64], pivot=[1, 1]), {"type": "UiImage", "color": "#8C3A3A"},
                      {"type": "Button"}], [text("X", [0, 0], [1, 1], "X", 30, 4, True)]),
        offer("Left", 0.04, 0.33, "#3F6F4D", "#F2C230", "Coins"),
        offer("Middle", 0.355, 0.645, "#2E4F85", "#7FD4FF", "Souls"),
        offer("Right", 0.67, 0.96, "#6A3F85", "#E05A5A", "Energy", video=True),
    ], active=False)
    comp = {
        "type": "BuyCoinsEnergy", "blocker": "Blocker", "energyPanel": "Panel", "scaleTime": 0.25,
        "closeButton": "Panel/Close", "backgroundButton": "Blocker",
    }
    for side, kind, amount, price in (("left", 0, 3, 150), ("middle", 1, 5, 10), ("right", 2, 2, 0)):
        cap = side.capitalize()
        if kind != 2:
            comp[side + ".price"] = "Panel/%s/PriceBack/Price" % cap
        comp.update({side + ".energyAmount": "Panel/%s/Amount" % cap,
                     side + ".type": kind, side + ".buyButton": "Panel/" + cap,
                     side + ".priceInt": price, side + ".energyAmountInt": amount})
    return obj("EnergyPanel", [rect([0, 0], [1, 1]), comp], [
        obj("Blocker", [rect([0, 0], [1, 1]), {"type": "UiImage", "color": "#000000A0"}, {"type": "Button"}],
            active=False),
        panel,
    ])


def write(name, template):
    with open(os.path.join(PREFABS, name + ".json"), "w") as f:
        json.dump(template, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write("UpgradesMenu", upgrades_menu())
    write("UpgradeIcon", upgrade_icon())
    write("EnergyPanel", energy_panel())

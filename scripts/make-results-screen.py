#!/usr/bin/env python3
"""Writes the results screen's content: its sprites (panel looks, platforms, standings ribbons, the
heroes' win and lose figures), the character panel and hero figure templates, the figures' win and
lose animators, and the results screen of every level scene (laid out on a 1920 x 1080 canvas that
expands to other aspects). Everything else in the scenes is kept.
Run it after changing the screen: python3 scripts/make-results-screen.py"""
import json
import os

from pngfile import write_png
from ui_nodes import obj
from ui_nodes import rect_at as rect

ROOT = os.path.join(os.path.dirname(__file__), "..")
ASSETS = os.path.join(ROOT, "assets")
SPRITES = os.path.join(ASSETS, "sprites", "Results")
SCENES = os.path.join(ASSETS, "scenes")
LEVEL_PREFIXES = ("Arena ", "Deathmatch ", "League ")


# --- Sprites ---------------------------------------------------------------------------------------


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(4))


def rounded_panel(w, h, top, bottom, edge, radius=18, border=5):
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            dx = max(radius - x, 0, x - (w - 1 - radius))
            dy = max(radius - y, 0, y - (h - 1 - radius))
            d = (dx * dx + dy * dy) ** 0.5
            if d > radius:
                row.append((0, 0, 0, 0))
            elif d > radius - border or x < border or y < border or x >= w - border or y >= h - border:
                row.append(edge)
            else:
                row.append(mix(top, bottom, y / (h - 1)))
        rows.append(row)
    return rows


def ribbon(w, h, fill, edge):
    rows = []
    notch = h // 3
    for y in range(h):
        row = []
        for x in range(w):
            # Swallow-tail ends.
            inset = abs(y - h / 2) / (h / 2) * notch
            if x < notch - inset or x > w - 1 - (notch - inset):
                row.append((0, 0, 0, 0))
            elif y < 4 or y >= h - 4:
                row.append(edge)
            else:
                row.append(fill)
        rows.append(row)
    return rows


def ellipse(w, h, fill, edge):
    cx, cy = (w - 1) / 2, (h - 1) / 2
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            d = ((x - cx) / cx) ** 2 + ((y - cy) / cy) ** 2
            if d > 1:
                row.append((0, 0, 0, 0))
            elif d > 0.78:
                row.append(edge)
            else:
                row.append(mix(fill, edge, max(0, (y - cy) / cy) * 0.6))
        rows.append(row)
    return rows


def seg_dist(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / max(vx * vx + vy * vy, 1e-9)))
    qx, qy = ax + vx * t, ay + vy * t
    return ((px - qx) ** 2 + (py - qy) ** 2) ** 0.5


# Poses: joint points on a 96 x 128 canvas (y down): head centre, neck, hip, hands, feet, elbows, knees.
POSES = {
    "Stand": {"head": (48, 20), "neck": (48, 36), "hip": (48, 76),
              "arms": [((48, 40), (34, 58), (30, 78)), ((48, 40), (62, 58), (66, 78))],
              "legs": [((48, 76), (40, 100), (36, 124)), ((48, 76), (56, 100), (60, 124))]},
    "Win": {"head": (48, 20), "neck": (48, 36), "hip": (48, 76),
            "arms": [((48, 40), (30, 26), (22, 6)), ((48, 40), (66, 26), (74, 6))],
            "legs": [((48, 76), (38, 100), (30, 124)), ((48, 76), (58, 100), (66, 124))]},
    "Lose": {"head": (56, 38), "neck": (50, 50), "hip": (44, 86),
             "arms": [((50, 54), (44, 74), (42, 96)), ((50, 54), (58, 74), (60, 96))],
             "legs": [((44, 86), (30, 104), (36, 124)), ((44, 86), (58, 104), (56, 124))]},
}


def figure(pose, girl):
    w, h, thick, head_r = 96, 128, 4.2, 11.0
    p = POSES[pose]
    segments = [(p["neck"], p["hip"])]
    for a, b, c in p["arms"] + p["legs"]:
        segments += [(a, b), (b, c)]
    white, dark = (255, 255, 255, 255), (40, 40, 50, 255)
    rows = []
    hx, hy = p["head"]
    for y in range(h):
        row = []
        for x in range(w):
            d = min(seg_dist(x, y, a[0], a[1], b[0], b[1]) for a, b in segments)
            dh = ((x - hx) ** 2 + (y - hy) ** 2) ** 0.5
            px = (0, 0, 0, 0)
            if girl:
                # A skirt below the hip and a ponytail behind the head.
                sx = p["hip"][0]
                if p["hip"][1] - 4 <= y <= p["hip"][1] + 18 and abs(x - sx) <= 6 + (y - p["hip"][1] + 4) * 0.7:
                    px = white
                if seg_dist(x, y, hx - 8, hy - 4, hx - 18, hy + 14) < 4.0:
                    px = white
            if d <= thick or dh <= head_r:
                px = white
            if d <= thick + 1.5 and px[3] == 0 or (head_r < dh <= head_r + 1.5):
                px = dark
            row.append(px)
        rows.append(row)
    return rows


def write_sprites():
    os.makedirs(SPRITES, exist_ok=True)
    write_png(os.path.join(SPRITES, "WinBG.png"), rounded_panel(120, 160, (255, 214, 92, 255), (201, 120, 30, 255), (255, 246, 200, 255)))
    write_png(os.path.join(SPRITES, "LoseBG.png"), rounded_panel(120, 160, (92, 104, 140, 255), (46, 52, 78, 255), (150, 160, 190, 255)))
    write_png(os.path.join(SPRITES, "WinHeader.png"), ribbon(200, 48, (52, 168, 83, 255), (24, 96, 44, 255)))
    write_png(os.path.join(SPRITES, "LoseHeader.png"), ribbon(200, 48, (196, 58, 58, 255), (110, 28, 28, 255)))
    write_png(os.path.join(SPRITES, "Platform.png"), ellipse(160, 40, (120, 128, 150, 255), (60, 64, 80, 255)))
    write_png(os.path.join(SPRITES, "WinPlatform.png"), ellipse(160, 40, (255, 220, 110, 255), (170, 110, 30, 255)))
    for place, (fill, edge) in enumerate([((255, 200, 40, 255), (150, 100, 10, 255)),
                                          ((200, 206, 220, 255), (110, 116, 130, 255)),
                                          ((205, 127, 50, 255), (120, 70, 25, 255)),
                                          ((110, 116, 130, 255), (60, 64, 76, 255))]):
        write_png(os.path.join(SPRITES, "Place%d.png" % (place + 1)), ribbon(200, 48, fill, edge))
    for pose in POSES:
        write_png(os.path.join(SPRITES, "Hero%s.png" % pose), figure(pose, False))
        write_png(os.path.join(SPRITES, "Girl%s.png" % pose), figure(pose, True))


# --- Templates -------------------------------------------------------------------------------------

def text(value, size, color="#FFFFFF", **extra):
    return dict({"type": "Text", "text": value, "fontSize": size, "alignment": 4, "bold": True, "color": color}, **extra)


def anim():
    return {"type": "AnimatedLayout"}


def char_panel():
    """One character panel, 210 x 640 (a deathmatch's four at 0.8 of it fit the 1920-wide canvas side by
    side with a margin): its look, header ribbon, platform and the deathmatch name and points."""
    return obj("CharPanel", [rect([0, 0.5], [0, 0.5], [0, 0], [210, 640]),
                             {"type": "UiImage", "color": "#FFFFFF"},
                             {"type": "CharPanelData", "UIBG": ["."], "headerText": "Header/Text",
                              "UIheader": "Header", "UIplatform": "Platform", "auraPos": "Aura",
                              "dmPoints": "Points/Value", "dmWinPlatform": "sprites/Results/WinPlatform.png",
                              "dmName": "Name/Value",
                              "dmHeaders": ["sprites/Results/Place%d.png" % p for p in range(1, 5)]}], [
        obj("Aura", [rect([0.5, 0.5], [0.5, 0.5], [0, 20], [0, 0])]),
        obj("Header", [rect([0.5, 1], [0.5, 1], [0, -10], [204, 84], [0.5, 1]), {"type": "UiImage", "color": "#FFFFFF"}], [
            obj("Text", [rect([0.12, 0.12], [0.88, 0.92]), text("", 30)])]),
        obj("Platform", [rect([0.5, 0], [0.5, 0], [0, 60], [190, 64]), {"type": "UiImage", "color": "#FFFFFF",
                                                                       "sprite": "sprites/Results/Platform.png"}]),
        obj("Name", [rect([0, 1], [1, 1], [0, -108], [-24, 84], [0.5, 1])], [
            obj("Value", [rect([0, 0], [1, 1]), text("", 24, wrap=True)])], active=False),
        # Between the name and the head of a winner raised on its platform.
        obj("Points", [rect([0.5, 0.5], [0.5, 0.5], [0, 100], [150, 56]), {"type": "UiImage", "color": "#00000080"}], [
            obj("Value", [rect([0, 0], [1, 1]), text("0", 40, "#FFE26A")])], active=False),
    ])


PALETTE = ["#FFFFFF", "#FFD7A8", "#A8D8FF", "#FFB0B0", "#C8FFB0", "#E0C0FF", "#FFF0A0", "#B0FFF0"]


def hero_names():
    path = os.path.join(ROOT, "foundation", "HeroType.h")
    body = open(path, encoding="utf-8").read().split("enum class HeroType : int {")[1].split("};")[0]
    return [n.strip().strip(",") for n in body.split() if n.strip().strip(",") and n.strip(",") != "None"]


def hero_figure(name, index, girl):
    """A hero's figure, 14 x 19 units (the results screen scales it by 17): the stand, win and lose poses."""
    kind = "Girl" if girl else "Hero"
    tint = PALETTE[index % len(PALETTE)]

    def pose(p, active):
        # The hero's own look in the pose (scripts/make-hero-portraits.py draws it from its template).
        own = "sprites/Results/Heroes/%s%s.png" % (name, p)
        if os.path.exists(os.path.join(ASSETS, own)):
            return obj(p, [rect([0, 0], [1, 1]), {"type": "UiImage", "color": "#FFFFFF", "sprite": own}], active=active)
        return obj(p, [rect([0, 0], [1, 1]), {"type": "UiImage", "color": tint,
                                             "sprite": "sprites/Results/%s%s.png" % (kind, p)}], active=active)
    return obj(name, [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [14.4, 19.2], [0.5, 0]),
                      {"type": "Animator", "controller": "animators/%s.json" % ("EndGirl" if girl else "EndMan"),
                       "enabled": False}],
               [pose("Stand", True), pose("Win", False), pose("Lose", False)])


def controller(name, bounce):
    def show(p, t=0):
        return [{"path": q, "property": "active", "keys": [[t, 1 if q == p else 0]]} for q in ("Stand", "Win", "Lose")]
    return {"name": name,
            "parameters": [{"name": "win", "type": 3}, {"name": "lose", "type": 3}],
            "clips": [
                {"name": "Idle", "loop": True, "curves": show("Stand")},
                {"name": "Win", "loop": True, "curves": show("Win") + [
                    {"path": "", "property": "position.y", "keys": [[0, 0], [0.3, bounce], [0.6, 0]]}]},
                {"name": "Lose", "loop": False, "curves": show("Lose") + [
                    {"path": "", "property": "rotation", "keys": [[0, 0], [0.5, -6]]}]}],
            "layers": [{"name": "Base", "defaultState": "Idle",
                        "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Win", "clip": "Win"},
                                   {"name": "Lose", "clip": "Lose"}],
                        "transitions": [
                            {"from": "Any", "to": "Win", "conditions": [{"parameter": "win", "mode": 0}]},
                            {"from": "Any", "to": "Lose", "conditions": [{"parameter": "lose", "mode": 0}]}]}]}


def write_templates():
    prefabs = os.path.join(ASSETS, "prefabs")
    with open(os.path.join(prefabs, "CharPanel.json"), "w") as f:
        json.dump(char_panel(), f, indent=1)
    store = json.load(open(os.path.join(ASSETS, "Settings", "HeroStoreData.json")))
    girls = {h["name"] for h in store["heroes"] if h.get("gender") == 1}
    names = hero_names()
    for i, name in enumerate(names):
        with open(os.path.join(prefabs, "EndHero_" + name + ".json"), "w") as f:
            json.dump(hero_figure(name, i, name in girls), f, indent=1)
    animators = os.path.join(ASSETS, "animators")
    os.makedirs(animators, exist_ok=True)
    with open(os.path.join(animators, "EndMan.json"), "w") as f:
        json.dump(controller("EndMan", 0.8), f, indent=1)
    with open(os.path.join(animators, "EndGirl.json"), "w") as f:
        json.dump(controller("EndGirl", 1.2), f, indent=1)
    return names


# --- The results screen of a level scene -----------------------------------------------------------

def button(name, a_min, a_max, color, label_key, pos=None, size=None, children=()):
    label = obj("Label", [rect([0, 0], [1, 1]), text("", 45), anim(),
                          {"type": "LocalizeText", "str": label_key, "text": "Overlay/GameOver/%s/Label" % name}])
    return obj(name, [rect(a_min, a_max, pos, size), {"type": "UiImage", "color": color}, {"type": "Button"}, anim()],
               [label] + list(children))


def game_over(names):
    go = "Overlay/GameOver/"
    claim_path = lambda n: "Overlay/GameOver/Buttons/%s/Label" % n  # noqa: E731
    claim2 = obj("Claim2", [rect([0, 0], [0.48, 1]), {"type": "UiImage", "color": "#2FA84F"}, {"type": "Button"}, anim()], [
        obj("Label", [rect([0, 0], [1, 1]), text("", 45), anim(),
                      {"type": "LocalizeText", "str": "Claim", "text": claim_path("Claim2")}]),
        obj("Badge", [rect([0.74, 0.1], [0.98, 0.9]), text("x2", 45, "#FFE26A"), anim()])])
    claim = obj("Claim", [rect([0.52, 0], [1, 1]), {"type": "UiImage", "color": "#4A6FD8"}, {"type": "Button"}, anim()], [
        obj("Label", [rect([0, 0], [1, 1]), text("", 45), anim(),
                      {"type": "LocalizeText", "str": "Claim", "text": claim_path("Claim")}])])
    # Two numbers, each over its label: the coins the player has now (beside the coin) and the
    # coins this match earned.
    coins = obj("Coins", [rect([0.06, 0.28], [0.94, 0.72]), {"type": "UiImage", "color": "#24304A"}], [
        obj("Icon", [rect([0.02, 0.48], [0.16, 0.92]), {"type": "UiImage", "color": "#FFFFFF",
                                                       "sprite": "sprites/Icons/Coin.png", "preserveAspect": True}]),
        obj("Value", [rect([0.16, 0.42], [0.56, 0.95]), text("0", 78, "#FFD24A"),
                      {"type": "CoinsHandler", "coinsText": go + "RightPanel/Coins/Value"}]),
        obj("Balance", [rect([0.02, 0.06], [0.56, 0.4]), text("", 36, "#C9BEE8"),
                        {"type": "LocalizeText", "str": "Coins1", "text": go + "RightPanel/Coins/Balance"}]),
        obj("RightCoins", [rect([0.58, 0.42], [0.98, 0.95]), text("", 60, "#9CF09C")]),
        obj("Earned", [rect([0.58, 0.06], [0.98, 0.4]), text("", 36, "#C9BEE8"), anim(),
                       {"type": "LocalizeText", "str": "CoinsEarned", "text": go + "RightPanel/Coins/Earned"}])],
        active=False)

    def button_set(prefix, active):
        nav = lambda n, x, color, key: button(prefix + n, [0.5, 0], [0.5, 0], color, key, [x, 110], [380, 130])  # noqa: E731
        return [nav("Menu", -440, "#5A6478", "Home"), nav("Upgrade", 0, "#C8902E", "Upgrade"),
                nav("Next", 440, "#2FA84F", "Continue")]
    buttons = button_set("", True)
    dm_buttons = button_set("DM", False)
    for b in dm_buttons:
        b["active"] = False
    for b in buttons:
        b["active"] = False
    drawer = {"type": "EndCharacterDrawer", "results": "Results", "rightPanel": go + "RightPanel",
              "charPanelPrefab": "CharPanel", "charPanelParent": go + "CharPanels",
              "normalMenu": go + "Menu", "normalNext": go + "Next", "normalUpgrade": go + "Upgrade",
              "dmMenu": go + "DMMenu", "dmNext": go + "DMNext", "dmUpgrade": go + "DMUpgrade",
              "winBG": "sprites/Results/WinBG.png", "winHeader": "sprites/Results/WinHeader.png",
              "winPlatform": "sprites/Results/Platform.png", "winHeaderText": "Victory",
              "loseBG": "sprites/Results/LoseBG.png", "loseHeader": "sprites/Results/LoseHeader.png",
              "losePlatform": "sprites/Results/Platform.png", "loseHeaderText": "YouLose",
              "dmStartX": -310, "dmDeltaX": 580, "yOffset": 24, "dmYOffset": 24,
              "characters": ["EndHero_" + n for n in names],
              "girlAnimCon": "animators/EndGirl.json", "manAnimCon": "animators/EndMan.json"}
    return obj("GameOver", [rect([0, 0], [1, 1]), {"type": "UiImage", "color": "#140A2EE8"}, drawer,
                            {"type": "ImpulseSource", "defaultVelocity": [0.0, -0.35]}, {"type": "EndGameCamShake"}], [
        obj("Result", [rect([0, 0.86], [1, 0.98]), text("", 84)]),
        # 1920 wide around the middle: the panels (placed from its left edge) stay centred on wider screens.
        obj("CharPanels", [rect([0.5, 0.5], [0.5, 0.5], [400, -20], [1920, 0])]),
        obj("RightPanel", [rect([0.57, 0.22], [0.95, 0.8]), {"type": "UiImage", "color": "#00000000"}], [coins]),
        obj("ChestBanner", [rect([0.28, 0.36], [0.72, 0.8]), {"type": "UiImage", "color": "#3B2A6E"}, anim()], [
            # The chest above, the coins below it, all centred. The heap of coins stands behind the
            # chest, so that the top half shows what the chest held once the chest has faded.
            obj("CoinPile", [rect([0.32, 0.46], [0.68, 0.97]),
                             {"type": "UiImage", "color": "#FFFFFF", "sprite": "sprites/Results/CoinPile.png",
                              "preserveAspect": True, "raycastTarget": False}]),
            obj("Chest", [rect([0.32, 0.46], [0.68, 0.97]),
                          {"type": "UiImage", "color": "#FFFFFF", "sprite": "sprites/Results/Chest.png",
                           "preserveAspect": True}, anim()]),
            obj("PointsNum", [rect([0.02, 0.24], [0.98, 0.45]), text("", 54), anim()]),
            obj("UnderCoins", [rect([0.02, 0.02], [0.98, 0.25]), text("", 66, "#FFD24A"), anim()])]),
        obj("Buttons", [rect([0.3, 0.16], [0.7, 0.32])], [claim2, claim], active=False),
    ] + buttons + dm_buttons, active=False)


def patch_scene(path, names):
    scene = json.load(open(path))
    # The results screen's controls take touches through the scene's event system.
    if not any(o["name"] == "EventSystem" for o in scene["objects"]):
        scene["objects"].append({"name": "EventSystem", "components": [{"type": "EventSystem"}]})
    for o in scene["objects"]:
        if o["name"] == "Overlay":
            comps = [c for c in o["components"] if c["type"] not in ("CanvasScaler", "GraphicRaycaster")]
            comps.append({"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080],
                          "screenMatchMode": 1})
            comps.append({"type": "GraphicRaycaster"})
            o["components"] = comps
            o["children"] = [c for c in o["children"] if c["name"] != "GameOver"] + [game_over(names)]
        if o["name"] == "CM Camera" and not any(c["type"] == "ImpulseListener" for c in o["components"]):
            o["components"].append({"type": "ImpulseListener", "gain": 1.0})
        if o["name"] == "Results":
            for c in o["components"]:
                if c["type"] != "ResultsHandler":
                    continue
                go = "Overlay/GameOver/"
                c.update({"coins": go + "RightPanel/Coins", "rightCoinsText": go + "RightPanel/Coins/RightCoins",
                          "charDrawer": "Overlay/GameOver"})
                for k in ("chest", "chestBanner", "chestBanChest", "buttons", "claimButton", "claim2Button",
                          "claimButtonText", "pointsNum", "underCoinsPoints", "gameOverCanvas", "resultText"):
                    c[k] = c[k].replace("Overlay/GameOver/Coins/", go + "RightPanel/Coins/")
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write_sprites()
    heroes = write_templates()
    for file in sorted(os.listdir(SCENES)):
        if file.startswith(LEVEL_PREFIXES) and file.endswith(".json"):
            patch_scene(os.path.join(SCENES, file), heroes)

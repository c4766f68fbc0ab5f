#!/usr/bin/env python3
"""Writes the roulette screen: its pictures (assets/sprites/Roulette), the wheel content's spin, the
prize effect and the avatar's win pose (assets/animators/Roulette*.json), the screen template
(assets/prefabs/RouletteScreen.json), the avatar template (RouletteAvatar.json) and the test scene
that opens it (assets/scenes/RouletteTest.json). Run from the repository's root."""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngfile import write_png  # noqa: E402
from ui_nodes import fill, rect, text  # noqa: E402
from ui_nodes import label as localized  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
SPRITES = os.path.join(ROOT, "sprites", "Roulette")

# Palette colours (art/palette.json) of the banner, the wheel's frame and well, and the claims.
PANEL, WELL, GREEN, ORANGE = "#3A2A66", "#120A24", "#3DBE5A", "#FF9F1C"
CARDS = 24          # cards on the wheel; the one before the last stops under the pointer
PITCH = 170.0       # distance between card centres on the content
CARD = [150, 150]   # a card's size
CLAIM = [213, 74]   # a claim button's size on the prize banner
SPIN_TIME = 3.2     # seconds of the content's spin
WAIT_TIME = 3.6     # seconds from the spin's start to the prize effect


# --- pictures ------------------------------------------------------------------------------------

def canvas(size):
    return [[(0, 0, 0, 0) for _ in range(size)] for _ in range(size)]


def blend(px, color, cover):
    if cover <= 0:
        return px
    r, g, b, a = color
    a = a * min(cover, 1.0)
    pr, pg, pb, pa = px
    out_a = a + pa * (1 - a / 255.0)
    if out_a <= 0:
        return (0, 0, 0, 0)
    mix = lambda c, pc: int(round((c * a + pc * pa * (1 - a / 255.0)) / out_a))
    return (mix(r, pr), mix(g, pg), mix(b, pb), int(round(out_a)))


def disc(img, cx, cy, radius, color, shade=None):
    size = len(img)
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            cover = radius - d + 0.5
            if cover > 0:
                c = color
                if shade:
                    t = max(0.0, min(1.0, (y - (cy - radius)) / (2 * radius)))
                    c = tuple(int(color[i] * (1 - t) + shade[i] * t) for i in range(3)) + (color[3],)
                img[y][x] = blend(img[y][x], c, cover)


def ellipse(img, cx, cy, rx, ry, color):
    size = len(img)
    for y in range(size):
        for x in range(size):
            d = math.hypot((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry)
            cover = (1 - d) * min(rx, ry) + 0.5
            if cover > 0:
                img[y][x] = blend(img[y][x], color, cover)


def polygon(img, points, color):
    size = len(img)
    for y in range(size):
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            inside = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                    inside = not inside
                j = i
            if inside:
                img[y][x] = blend(img[y][x], color, 1.0)


def rounded_rect(img, x0, y0, x1, y1, radius, color):
    size = len(img)
    for y in range(size):
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            dx = max(x0 + radius - px, 0, px - (x1 - radius))
            dy = max(y0 + radius - py, 0, py - (y1 - radius))
            cover = radius - math.hypot(dx, dy) + 0.5
            if cover > 0:
                img[y][x] = blend(img[y][x], color, cover)


GOLD, GOLD_DARK = (255, 204, 64, 255), (196, 128, 20, 255)
SOUL, SOUL_DARK = (178, 120, 255, 255), (90, 40, 170, 255)
BLOOD, BLOOD_DARK = (235, 48, 60, 255), (140, 16, 30, 255)


def coin(img, cx, cy, r):
    disc(img, cx, cy + 3, r, GOLD_DARK)
    disc(img, cx, cy, r, GOLD, (235, 160, 30))
    disc(img, cx, cy, r * 0.68, (255, 226, 120, 255))
    disc(img, cx - r * 0.2, cy - r * 0.25, r * 0.18, (255, 250, 220, 200))


def coins_small():
    img = canvas(128)
    coin(img, 48, 70, 30)
    coin(img, 82, 56, 30)
    return img


def coins_large():
    img = canvas(128)
    for cx, cy in [(30, 92), (64, 96), (98, 92), (46, 66), (82, 66), (64, 40)]:
        coin(img, cx, cy, 24)
    return img


def flame(img, cx, cy, scale, color, dark):
    points = []
    for i in range(64):
        t = i / 64 * 2 * math.pi
        r = scale * (0.6 + 0.4 * math.cos(t - math.pi / 2)) * (1 + 0.5 * max(0, -math.sin(t)) ** 3)
        points.append((cx + math.cos(t) * r * 0.75, cy + math.sin(t) * r * 1.1 - max(0, -math.sin(t)) * scale * 0.9))
    polygon(img, points, dark)
    inner = [(cx + (x - cx) * 0.7, cy + 6 + (y - cy) * 0.7) for x, y in points]
    polygon(img, inner, color)


def souls():
    img = canvas(128)
    flame(img, 64, 78, 34, SOUL, SOUL_DARK)
    disc(img, 54, 78, 6, (30, 10, 60, 255))
    disc(img, 74, 78, 6, (30, 10, 60, 255))
    return img


def energy():
    img = canvas(128)
    points = []
    for i in range(64):
        t = i / 64 * 2 * math.pi
        x = math.sin(t)
        y = -math.cos(t)
        w = 34 * (1 - (1 - y) / 2 * 0.0) * (0.25 + 0.75 * ((1 + y) / 2) ** 0.6) if y < 0.2 else 34 * math.sqrt(max(0, 1 - ((y - 0.2) / 0.8) ** 2) * 0 + 1)
        points.append((64 + x * 34 * (0.2 + 0.8 * math.sqrt((1 + y) / 2)), 70 + y * 44))
    polygon(img, points, BLOOD_DARK)
    polygon(img, [(64 + (x - 64) * 0.8, 74 + (y - 70) * 0.8) for x, y in points], BLOOD)
    ellipse(img, 52, 84, 7, 11, (255, 170, 170, 200))
    return img


def hero(epic):
    img = canvas(128)
    body = SOUL if epic else (120, 200, 255, 255)
    dark = SOUL_DARK if epic else (40, 100, 170, 255)
    ellipse(img, 64, 112, 40, 30, dark)
    ellipse(img, 64, 108, 34, 26, body)
    disc(img, 64, 56, 26, dark)
    disc(img, 64, 54, 22, body)
    if epic:
        polygon(img, [(40, 30), (48, 14), (56, 26), (64, 8), (72, 26), (80, 14), (88, 30)], GOLD)
    else:
        polygon(img, [(50, 20), (64, 12), (78, 20), (64, 26)], (255, 255, 255, 200))
    return img


def level_pack():
    img = canvas(128)
    rounded_rect(img, 18, 26, 110, 106, 10, (60, 140, 80, 255))
    rounded_rect(img, 24, 32, 104, 100, 8, (110, 200, 120, 255))
    polygon(img, [(28, 96), (52, 56), (70, 80), (82, 64), (100, 96)], (70, 90, 120, 255))
    polygon(img, [(46, 66), (52, 56), (58, 66)], (250, 250, 250, 255))
    disc(img, 88, 46, 8, GOLD)
    return img


def card():
    img = canvas(128)
    rounded_rect(img, 2, 2, 126, 126, 16, (26, 20, 60, 255))
    rounded_rect(img, 6, 6, 122, 122, 13, (58, 46, 120, 255))
    rounded_rect(img, 10, 10, 118, 118, 11, (40, 30, 90, 255))
    return img


def pointer():
    img = canvas(64)
    polygon(img, [(8, 4), (56, 4), (32, 44)], (255, 255, 255, 255))
    polygon(img, [(14, 8), (50, 8), (32, 38)], (255, 80, 90, 255))
    return img


def burst():
    img = canvas(128)
    points = []
    for i in range(32):
        t = i / 32 * 2 * math.pi
        r = 62 if i % 2 == 0 else 26
        points.append((64 + math.cos(t) * r, 64 + math.sin(t) * r))
    polygon(img, points, (255, 236, 150, 255))
    disc(img, 64, 64, 24, (255, 255, 230, 255))
    return img


def rays():
    img = canvas(256)
    for i in range(12):
        a0 = i / 12 * 2 * math.pi
        a1 = a0 + math.pi / 12
        polygon(img, [(128, 128), (128 + math.cos(a0) * 200, 128 + math.sin(a0) * 200),
                      (128 + math.cos(a1) * 200, 128 + math.sin(a1) * 200)], (255, 255, 255, 40))
    return img


def video():
    img = canvas(64)
    rounded_rect(img, 4, 12, 60, 52, 8, (255, 255, 255, 255))
    polygon(img, [(26, 20), (26, 44), (44, 32)], (230, 60, 70, 255))
    return img


PICTURES = {
    "CoinsSmall": coins_small, "CoinsLarge": coins_large, "Souls": souls, "Energy": energy,
    "Hero": lambda: hero(False), "EpicHero": lambda: hero(True), "LevelPack": level_pack, "Card": card,
    "Pointer": pointer, "Burst": burst, "Rays": rays, "Video": video,
}


# --- data ----------------------------------------------------------------------------------------

def image(color="#FFFFFF", sprite=None, raycast=None):
    c = {"type": "UiImage", "color": color}
    if sprite:
        c["sprite"] = "sprites/Roulette/%s.png" % sprite
        c["preserveAspect"] = True
    if raycast is not None:
        c["raycastTarget"] = raycast
    return c


def label(name, key, size, path, display=False):
    return localized(name, key, size, path, display=display)


def piece(color, sprite, raycast=None):
    """One of the style's sliced interface pieces (docs/style.md) in a palette colour."""
    c = {"type": "UiImage", "color": color, "sprite": "sprites/UI/%s.png" % sprite, "imageType": "Sliced"}
    if raycast is not None:
        c["raycastTarget"] = raycast
    return c


def button():
    return {"type": "Button", "pressedSprite": "sprites/UI/ButtonPressed.png"}


def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": [[round(t, 4), round(v, 3)] for t, v in keys]}


def content_animator(start, end):
    steps = 24
    keys = []
    for i in range(steps + 1):
        t = i / steps
        eased = 1 - (1 - t) ** 4  # fast at first, then a long slow stop
        keys.append((t * SPIN_TIME, start + (end - start) * eased))
    return {
        "name": "RouletteContent",
        "parameters": [{"name": "Spine", "type": 3}],
        "clips": [{"name": "Idle", "loop": True, "curves": [curve("", "position.x", [(0, start)])]},
                  {"name": "Spin", "loop": False, "curves": [curve("", "position.x", keys)]}],
        "layers": [{"name": "Base", "defaultState": "Idle",
                    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Spin", "clip": "Spin"}],
                    "transitions": [{"from": "Any", "to": "Spin", "conditions": [{"parameter": "Spine", "mode": 0}]}]}],
    }


def effect_animator():
    grow = [(0, 0.2), (0.25, 1.3), (0.6, 1.6), (0.8, 0)]
    return {
        "name": "RouletteWinEffect",
        "parameters": [{"name": "Explosion", "type": 3}],
        "clips": [{"name": "Idle", "loop": True, "curves": [curve("", "scale.x", [(0, 0)]), curve("", "scale.y", [(0, 0)])]},
                  {"name": "Explosion", "loop": False,
                   "curves": [curve("", "scale.x", grow), curve("", "scale.y", grow),
                              curve("", "rotation", [(0, 0), (0.6, 40)])]}],
        "layers": [{"name": "Base", "defaultState": "Idle",
                    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Explosion", "clip": "Explosion"}],
                    "transitions": [{"from": "Any", "to": "Explosion",
                                     "conditions": [{"parameter": "Explosion", "mode": 0}]}]}],
    }


def avatar_animator(name, hop):
    return {
        "name": name,
        "parameters": [{"name": "win", "type": 3}],
        "clips": [{"name": "Idle", "loop": True, "curves": [curve("", "position.y", [(0, 15)])]},
                  {"name": "Win", "loop": True,
                   "curves": [curve("", "position.y", [(0, 15), (0.3, 15 + hop), (0.6, 15)]),
                              curve("", "rotation", [(0, -4), (0.3, 4), (0.6, -4)])]}],
        "layers": [{"name": "Base", "defaultState": "Idle",
                    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Win", "clip": "Win"}],
                    "transitions": [{"from": "Any", "to": "Win", "conditions": [{"parameter": "win", "mode": 0}]}]}],
    }


# Arms raised in a V, legs apart: the winner's pose of the avatar.
WIN_POSE = [
    {"part": "UpperArmR", "position": [0, 0.26], "rotation": 150},
    {"part": "LowerArmR", "position": [0.2, 0.38], "rotation": 165},
    {"part": "UpperArmL", "position": [0, 0.26], "rotation": -150},
    {"part": "LowerArmL", "position": [-0.2, 0.38], "rotation": -165},
    {"part": "UpperLegL", "position": [0, -0.3], "rotation": -20},
    {"part": "LowerLegL", "position": [-0.144, -0.695], "rotation": -4},
    {"part": "UpperLegR", "position": [0, -0.3], "rotation": 20},
    {"part": "LowerLegR", "position": [0.144, -0.695], "rotation": 0},
]


def avatar_prefab():
    return {"name": "RouletteAvatar",
            "components": [rect((0.5, 0), (0.5, 0), (170, 210), (0, 15), (0.5, 0)),
                           {"type": "Animator", "controller": "animators/RouletteWinMan.json", "enabled": False}],
            "children": [{"name": "Figure", "components": [fill(), {"type": "UiFigure", "raycastTarget": False,
                                                                    "padding": 0.04, "pose": WIN_POSE}]}]}


def screen_prefab(start):
    cards = []
    for i in range(CARDS):
        cards.append({"name": "Card%d" % i,
                      "components": [rect((0, 0.5), (0, 0.5), CARD, (PITCH * i + PITCH / 2, 0)), image(sprite="Card")],
                      "children": [{"name": "Prize", "components": [rect((0.12, 0.12), (0.88, 0.88)),
                                                                    image(sprite="CoinsSmall", raycast=False)]}]})
    # Cards before the first and after the last keep the strip full on wide screens; the table does
    # not dress them.
    fillers = ["Souls", "CoinsLarge", "Energy", "Hero"]
    for n, i in enumerate(list(range(-4, 0)) + list(range(CARDS, CARDS + 4))):
        cards.append({"name": "Filler%d" % n,
                      "components": [rect((0, 0.5), (0, 0.5), CARD, (PITCH * i + PITCH / 2, 0)), image(sprite="Card")],
                      "children": [{"name": "Prize", "components": [rect((0.12, 0.12), (0.88, 0.88)),
                                                                    image(sprite=fillers[n % 4], raycast=False)]}]})
    prize_pictures = [{"name": n, "active": False,
                       "components": [rect((0.5, 0.5), (0.5, 0.5), (150, 150), (0, 70)), image(sprite=s, raycast=False)]}
                      for n, s in [("Coin1", "CoinsSmall"), ("Coin2", "CoinsLarge"), ("Souls", "Souls"),
                                   ("Blood", "Energy")]]
    prize_pictures.append({"name": "Prize", "active": False,
                           "components": [rect((0.5, 0.5), (0.5, 0.5), (150, 150), (0, 70)),
                                          image(sprite="LevelPack", raycast=False)]})
    banner = {
        "name": "PrizeBanner", "active": False,
        "components": [rect((0.5, 0.5), (0.5, 0.5), (560, 460), (0, -10)), piece(PANEL, "Panel"),
                       {"type": "AnimatedLayout"}],
        "children": [
            # The prize's rays, inside the banner (420 units high they reached over its top).
            {"name": "Glow", "components": [rect((0.5, 0.5), (0.5, 0.5), (360, 360), (0, 50)),
                                            image("#FFE08A30", "Rays", raycast=False)]},
            {"name": "Pictures", "components": [fill()], "children": prize_pictures},
            {"name": "Avatar", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (0, -20))]},
            {"name": "Main", "components": [rect((0.05, 0.24), (0.95, 0.36)), text("", 30)]},
            {"name": "Second", "components": [rect((0.05, 0.36), (0.95, 0.46)), text("", 34, color="#FFD84A")]},
            # The claims side by side, a lone claim (a hero, a level pack, the guided spin, no
            # connection for the video) in the middle.
            {"name": "Claims",
             "components": [rect((0.08, 0.05), (0.92, 0.21)),
                            {"type": "HorizontalLayoutGroup", "spacing": 45, "childAlignment": 4,
                             "childControlWidth": False, "childControlHeight": False,
                             "childForceExpandWidth": False, "childForceExpandHeight": False}],
             "children": [
                 {"name": "Claim", "active": False,
                  "components": [rect((0.5, 0.5), (0.5, 0.5), CLAIM), piece(GREEN, "Button"), button()],
                  "children": [label("Label", "Claim", 34, "Panel/PrizeBanner/Claims/Claim/Label", display=True)]},
                 {"name": "ClaimX2", "active": False,
                  "components": [rect((0.5, 0.5), (0.5, 0.5), CLAIM), piece(ORANGE, "Button"), button()],
                  "children": [{"name": "Video",
                                "components": [rect((0.06, 0.2), (0.3, 0.8)), image(sprite="Video", raycast=False)]},
                               {"name": "Label", "components": [rect((0.3, 0), (1, 1)), text("x2", 42, display=True)]}]}]},
        ]}
    panel = {
        "name": "Panel",
        "components": [fill(), image("#0B0820E6")],
        "children": [
            {"name": "Rays", "components": [rect((0.5, 0.5), (0.5, 0.5), (900, 900), (0, 40)),
                                            image("#6A50D0", "Rays", raycast=False), {"type": "RouletteWheel",
                                                                                    "wheel": "Panel/Rays",
                                                                                    "speed": 0.4}]},
            {"name": "Title", "components": [rect((0.2, 0.84), (0.8, 0.97)), text("", 55, display=True),
                                             {"type": "LocalizeText", "str": "Roulette",
                                              "text": "Panel/Title"}]},
            {"name": "Frame", "components": [rect((0.04, 0.5), (0.96, 0.5), (0, 230), (0, 60)), piece(PANEL, "Panel")]},
            {"name": "Wheel",
             "components": [rect((0.05, 0.5), (0.95, 0.5), (0, 190), (0, 60)), piece(WELL, "Frame"),
                            {"type": "RectMask2D"}],
             "children": [{"name": "Content",
                           "components": [rect((0.5, 0.5), (0.5, 0.5), (PITCH * CARDS, 170), (start, 0), (0, 0.5)),
                                          {"type": "Animator", "controller": "animators/RouletteContent.json"}],
                           "children": cards}]},
            {"name": "Pointer", "components": [rect((0.5, 0.5), (0.5, 0.5), (48, 48), (0, 170)),
                                               image(sprite="Pointer", raycast=False)]},
            {"name": "PointerLine", "components": [rect((0.5, 0.5), (0.5, 0.5), (4, 190), (0, 60)),
                                                   image("#FF5A64C0", raycast=False)]},
            {"name": "WinEffect", "active": False,
             "components": [rect((0.5, 0.5), (0.5, 0.5), (360, 360), (0, 60)), image("#FFFFFF", "Burst", raycast=False),
                            {"type": "Animator", "controller": "animators/RouletteWinEffect.json"}]},
            banner,
        ]}
    base = "Panel/"
    return {
        "name": "RouletteScreen",
        "components": [fill(),
                       {"type": "Roulette", "content": base + "Wheel/Content", "AnimationSpeed": 1,
                        "rouletteWaitTime": WAIT_TIME, "WinEffect": base + "WinEffect", "visibleArea": base + "Wheel",
                        "tableAsset": "Settings/RouletteTable.json",
                        "cards": [base + "Wheel/Content/Card%d/Prize" % i for i in range(CARDS)], "cardPitch": PITCH,
                        "winCharacter": ".", "prizeBanner": base + "PrizeBanner", "scaleAnimTime": 0.3,
                        "coin1": base + "PrizeBanner/Pictures/Coin1", "coin2": base + "PrizeBanner/Pictures/Coin2",
                        "souls": base + "PrizeBanner/Pictures/Souls", "blood": base + "PrizeBanner/Pictures/Blood",
                        "prizeImg": base + "PrizeBanner/Pictures/Prize",
                        "prizeAmountText": base + "PrizeBanner/Main", "prizeAmountTextSecond": base + "PrizeBanner/Second",
                        "claimButton": base + "PrizeBanner/Claims/Claim",
                        "claimXTwoButton": base + "PrizeBanner/Claims/ClaimX2"},
                       {"type": "WinCharacter", "defaultAvatar": "RouletteAvatar",
                        "girlAnimCon": "animators/RouletteWinGirl.json", "manAnimCon": "animators/RouletteWinMan.json",
                        "parent": base + "PrizeBanner/Avatar", "avatarScale": 1, "parentScale": 1,
                        "avatarPosition": [0, 15]}],
        "children": [panel]}


def counter(name, handler, field, color, x, icon):
    """A currency bar as the menu draws it: the currency's icon on the left, the amount beside it."""
    return {"name": name,
            "components": [rect((0, 1), (0, 1), (220, 56), (x, -16), (0, 1)), image("#00000080"),
                           {"type": handler, field: "Canvas/%s/Text" % name}],
            "children": [{"name": "Icon", "components": [rect((0, 0.5), (0, 0.5), (40, 40), (28, 0)),
                                                         {"type": "UiImage", "color": "#FFFFFF",
                                                          "sprite": "sprites/Icons/%s.png" % icon,
                                                          "preserveAspect": True, "raycastTarget": False}]},
                         {"name": "Text", "components": [rect((0, 0), (1, 1), (-64, 0), (24, 0)),
                                                         text("", 26, color=color)]}]}


def test_scene():
    screen = {"name": "Roulette", "prefab": "RouletteScreen"}
    corner = {"name": "SpinButton", "active": False,
              "components": [rect((0.5, 0), (0.5, 0), (320, 80), (0, 40), (0.5, 0)), image("#3F6FD0"), {"type": "Button"}],
              "children": [label("Label", "SpinRoulette", 28, "Canvas/SpinButton/Label")]}
    # What the start scene gives every later scene: the global controller (profile, saves, internet),
    # the sounds, analytics, remote configuration (which the ad services wait for) and the modifiers.
    with open(os.path.join(ROOT, "scenes", "Start.json")) as f:
        start = {o["name"]: o for o in json.load(f)["objects"]}
    lasting = []
    for name in ("ApplicationInstaller", "SaveSystemInstaller", "GlobalController", "AudioManager", "Analytics",
                 "RemoteConfig", "RouletteModManager"):
        o = dict(start[name])
        o.pop("active", None)
        lasting.append(o)
    return {"objects": lasting + [
        {"name": "SceneContext", "components": [{"type": "SceneContext", "monoInstallers": ["RouletteInstaller"]}]},
        {"name": "RouletteInstaller", "components": [{"type": "RouletteTestInstaller"}]},
        {"name": "Main Camera", "components": [{"type": "Camera"}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Canvas",
         "components": [fill(), {"type": "Canvas"},
                        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1280, 720],
                         "screenMatchMode": 0, "matchWidthOrHeight": 0.5},
                        {"type": "GraphicRaycaster"},
                        {"type": "RouletteTestCorner", "roulette": "Canvas/Roulette", "panel": "Canvas/Roulette/Panel",
                         "spinButton": "Canvas/SpinButton", "openOnStart": True}],
         "children": [{"name": "Background", "components": [fill(), image("#241A4A")]}, screen, corner,
                      counter("Coins", "CoinsHandler", "coinsText", "#FFD84A", 16, "Coin"),
                      counter("Souls", "SoulsHandler", "soulsText", "#C9A0FF", 252, "Soul")]}]}


START = -(2 * PITCH + PITCH / 2)
END = -((CARDS - 2) * PITCH + PITCH / 2) + 18


def main():
    os.makedirs(SPRITES, exist_ok=True)
    for name, draw in PICTURES.items():
        write_png(os.path.join(SPRITES, name + ".png"), draw())
    animators = {"RouletteContent": content_animator(START, END), "RouletteWinEffect": effect_animator(),
                 "RouletteWinMan": avatar_animator("RouletteWinMan", 14),
                 "RouletteWinGirl": avatar_animator("RouletteWinGirl", 20)}
    for name, data in animators.items():
        with open(os.path.join(ROOT, "animators", name + ".json"), "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
    with open(os.path.join(ROOT, "prefabs", "RouletteAvatar.json"), "w") as f:
        json.dump(avatar_prefab(), f, indent=1)
        f.write("\n")
    with open(os.path.join(ROOT, "prefabs", "RouletteScreen.json"), "w") as f:
        json.dump(screen_prefab(START), f, indent=1)
        f.write("\n")
    with open(os.path.join(ROOT, "scenes", "RouletteTest.json"), "w") as f:
        json.dump(test_scene(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()

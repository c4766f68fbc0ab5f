#!/usr/bin/env python3
"""Puts the gift corner, the daily gift and the real-money screens into the scene "Menu"
(assets/scenes/Menu.json).

The corner (GiftsUITransitions) sits on the right above the daily bonus button: the free-spin button
or, while a spin is not due, its countdown; the roulette screen (template RouletteScreen) lies over
the menu. The daily gift panel (DailyRewardComponent) opens from the bonus button: eight day cells,
the preview of the day to claim, the claim, the double claim and the next day's gift for a video.
The mini bank (its own canvas, kept across scenes), the no-ads banner (opened by the no-ads button)
and the souls shop (opened by the "+" beside the souls counter) buy the products of
Settings/Store.json. The eight days, the icons by amount and the waits between free spins are data
written here.
Run it again after another script rewrote the menu; it replaces what it wrote before.
"""
import json
import os

from ui_nodes import rect, fill, image, text, obj, label, children_of, put

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
SCENE = os.path.join(ROOT, "scenes", "Menu.json")

# The waits between free spins, in minutes: the first spin is due at once, then they grow.
ROULETTE_WAITS = [0, 5, 15, 30, 60, 120, 240, 480]
HOURS_TO_NEXT_GIFT = 24
# (type, amount): Coin 0, Souls 1, Energy 2, Skin 3, Chest 4. Days 7 and 8 are hero days: the
# panel offers Thanos on the eighth day (index 7) and Leia on any other hero day; an owned hero turns
# its day into one energy. The last day wears the chest frame.
DAYS = [(0, 150), (2, 2), (1, 10), (0, 400), (2, 3), (1, 25), (3, 1), (3, 1)]
ICONS = {"coinsSmall": "sprites/Roulette/CoinsSmall.png", "coinsLarge": "sprites/Roulette/CoinsLarge.png",
         "souls": "sprites/Roulette/Souls.png", "energy": "sprites/Roulette/Energy.png",
         "hero": "sprites/Roulette/Hero.png"}
BUTTON = "sprites/UI/Button.png"
PRESSED = "sprites/UI/ButtonPressed.png"
PANEL = "sprites/UI/Panel.png"
FRAME = "sprites/UI/Frame.png"
CORNER = "Canvas/GiftCorner"
DAILY = "Canvas/DailyPanel"


def button(name, path, anchors, color, key=None, icon=None, extra_children=None, active=True):
    children = []
    if icon:
        children.append(obj("Icon", [rect((0.06, 0.15), (0.34, 0.85)), image(sprite=icon, raycast=False)]))
    if key:
        anchors_label = ((0.34, 0), (0.98, 1)) if icon else ((0, 0), (1, 1))
        children.append(label("Label", key, 26, path + "/Label", anchors_label))
    children += extra_children or []
    return obj(name, [rect(*anchors), image(color, BUTTON, True), {"type": "Button", "pressedSprite": PRESSED}],
               children, active)


def corner():
    path = CORNER
    return obj("GiftCorner", [rect((0.86, 0.6), (0.98, 0.79)),
                              {"type": "GiftsUITransitions", "mainMenu": "Menu", "rewardComponent": DAILY,
                               "roulette": "Canvas/Roulette", "timer": path + "/TimerHolder/Timer",
                               "times": {"rouletteTimes": [{"timeInMinutes": m} for m in ROULETTE_WAITS]},
                               "slidePlane": "Canvas/Roulette/Panel", "rouletteButton": path + "/RouletteButton",
                               "rouletteTimerHolder": path + "/TimerHolder",
                               "ConnectionAnimation": path + "/Connection", "gameSettingsMenu": "GameSettingsMenu"}],
               [obj("RouletteButton", [fill(), image("#8B5CF6", BUTTON, True), {"type": "Button", "pressedSprite": PRESSED}],
                    [obj("Icon", [rect((0.5, 1), (0.5, 1), (72, 72), (0, -6), (0.5, 1)), image(sprite="sprites/Icons/Wheel.png", raycast=False)]),
                     label("Label", "Roulette", 24, path + "/RouletteButton/Label", ((0, 0.02), (1, 0.36)))], active=False),
                obj("TimerHolder", [fill(), image("#120A24", FRAME, True)],
                    [obj("Icon", [rect((0.5, 1), (0.5, 1), (56, 56), (0, -8), (0.5, 1)),
                                  image("#FFFFFF80", "sprites/Icons/Wheel.png", raycast=False)]),
                     obj("Timer", [rect((0, 0.04), (1, 0.42)), text("", 26, "#FFC83D")])], active=False),
                obj("Connection", [fill(), image("#120A24C0", FRAME, True)],
                    [label("Label", "OfflineGifts", 18, path + "/Connection/Label", ((0.04, 0), (0.96, 1)))],
                    active=False)])


def day_half(name, base, selected):
    return obj(name, [fill(), image("#5B4E9A" if selected else "#2A1F5C", FRAME, True)],
               [obj("Icon", [rect((0.5, 0.5), (0.5, 0.5), (96, 96), (0, -5)), image(raycast=False)]),
                obj("Mini", [rect((0.15, 0.04), (0.85, 0.24)), image("#120A24C0", FRAME, True, raycast=False)],
                    [obj("Amount", [fill(), text("", 20)])]),
                obj("Day", [rect((0, 0.78), (1, 0.98)), text("", 18)])],
               active=not selected)


def day_cell(i, count):
    x0 = 0.02 + i * (0.96 / count)
    base = "%s/Days/Day%d" % (DAILY, i)
    return obj("Day%d" % i, [rect((x0 + 0.005, 0), (x0 + 0.96 / count - 0.005, 1)), day_fields(i, count)],
               [day_half("Normal", base, False), day_half("Selected", base, True),
                obj("Highlight", [fill(), image("#FFC83D60", FRAME, True, raycast=False)], active=False)])


def day_fields(i, count):
    base = "%s/Days/Day%d" % (DAILY, i)
    n, s = base + "/Normal", base + "/Selected"
    return {"type": "Day", "isChestDay": i == count - 1, "normal": n, "selected": s,
            "rewardNormal": n, "rewardNormalIcon": n + "/Icon", "rewardAmountNormal": n + "/Mini/Amount",
            "dayNormal": n + "/Day", "normalTextMiniWindow": n + "/Mini",
            "rewardSelected": s, "rewardSelectedIcon": s + "/Icon", "rewardAmountSelected": s + "/Mini/Amount",
            "daySelected": s + "/Day", "selectedTextMiniWindow": s + "/Mini",
            "ClaimedSelectedAnimator": base + "/Highlight"}


def first_icon(kind, amount):
    if kind == 0:
        return ICONS["coinsLarge"] if amount >= 300 else ICONS["coinsSmall"]
    return {1: ICONS["souls"], 2: ICONS["energy"], 3: ICONS["hero"], 4: ICONS["coinsLarge"]}[kind]


def daily_panel():
    count = len(DAYS)
    preview = DAILY + "/Preview"
    effects = [obj(name, [rect((0.5, 0.5), (0.5, 0.5), (150, 150), (0, 0)), image(sprite=sprite, raycast=False)], active=False)
               for name, sprite in [("Coin2", ICONS["coinsSmall"]), ("Coin3", ICONS["coinsLarge"]),
                                    ("Soul", ICONS["souls"]), ("Blood", ICONS["energy"])]]
    effects.append(obj("Skin", [rect((0.5, 0.5), (0.5, 0.5), (170, 170), (0, 0)), image("#FFC83D40", "sprites/Roulette/Rays.png", raycast=False)],
                       active=False))
    component = {
        "type": "DailyRewardComponent", "HoursToNextGift": HOURS_TO_NEXT_GIFT, "TextForTimer": DAILY + "/Countdown/Timer",
        "transitions": CORNER, "gameSettingsMenu": "GameSettingsMenu",
        "gifts": [{"rewardType": kind, "amount": amount, "icon": first_icon(kind, amount)} for kind, amount in DAYS],
        "button": DAILY + "/Claim", "doubleButton": DAILY + "/Double", "adsButton": DAILY + "/NextDay",
        "bonusButton": "Canvas/Content/Bonus", "coinReciever": "Canvas/TopBar/Coins",
        "avatars": [{"type": "Leia", "sprite": ICONS["hero"]}, {"type": "Thanos", "sprite": "sprites/Roulette/EpicHero.png"}],
        "rewardSkins": [{"dailyRewardType": 0, "slightly": ICONS["coinsSmall"], "slightlyMax": 299,
                         "normally": ICONS["coinsLarge"], "normallyMin": 300, "normallyMax": 999,
                         "many": ICONS["coinsLarge"], "manyMin": 1000},
                        {"dailyRewardType": 1, "slightly": ICONS["souls"], "slightlyMax": 2147483647},
                        {"dailyRewardType": 2, "slightly": ICONS["energy"], "slightlyMax": 2147483647}],
        "normalSprite": FRAME, "normalLastSprite": FRAME, "selectedSprite": PANEL,
        "selectedLastSprite": PANEL, "claimedNormalSprite": FRAME, "claimedSelectedSprite": FRAME,
        "days": ["%s/Days/Day%d" % (DAILY, i) for i in range(count)],
        "activeWindow": preview, "activeWindowRewardIcon": preview + "/Icon",
        "activeWindowDayText": preview + "/Day",
        "coin2": preview + "/Coin2", "coin3": preview + "/Coin3", "soul": preview + "/Soul",
        "blood": preview + "/Blood", "skinAnimation": preview + "/Skin"}
    video = lambda: obj("Video", [rect((0.04, 0.15), (0.3, 0.85)), image(sprite="sprites/Roulette/Video.png", raycast=False)])
    return obj("DailyPanel", [rect((0.5, 0.5), (0.5, 0.5), (1100, 600)), image("#3A2A66", PANEL, True),
                              {"type": "Animator"}, component],
               [label("Title", "DailyGift", 44, DAILY + "/Title", ((0.2, 0.88), (0.8, 0.98))),
                obj("Preview", [rect((0.5, 0.5), (0.5, 0.5), (230, 230), (0, 90)), image("#FFFFFF", PANEL, True)],
                    [obj("Icon", [rect((0.5, 0.5), (0.5, 0.5), (150, 150), (0, -5)), image(raycast=False)])] + effects +
                    [obj("Day", [rect((0, 0.82), (1, 0.98)), text("", 24, "#1B1030")])]),
                obj("Days", [rect((0.02, 0.22), (0.98, 0.5))], [day_cell(i, count) for i in range(count)]),
                button("Claim", DAILY + "/Claim", ((0.2, 0.04), (0.44, 0.17)), "#3DBE5A", "Claim", active=False),
                button("Double", DAILY + "/Double", ((0.56, 0.04), (0.8, 0.17)), "#FF9F1C", None,
                       extra_children=[obj("Video", [rect((0.06, 0.15), (0.34, 0.85)), image(sprite="sprites/Roulette/Video.png", raycast=False)]),
                                       obj("Label", [rect((0.34, 0), (0.98, 1)), text("x2", 34, display=True)])], active=False),
                button("NextDay", DAILY + "/NextDay", ((0.38, 0.04), (0.62, 0.17)), "#35A7E8", "NextDay",
                       icon="sprites/Roulette/Video.png", active=False),
                obj("Countdown", [rect((0.02, 0.04), (0.3, 0.17))],
                    [obj("Timer", [fill(), text("", 30, "#FFC83D")])]),
                obj("Back", [rect((1, 1), (1, 1), (64, 64), (-12, -12), (1, 1)), image("#E8443A", BUTTON, True),
                             {"type": "Button", "pressedSprite": PRESSED}],
                    [obj("X", [fill(), text("X", 32, display=True)])])],
               scale=(0, 0))


def bonus_button():
    path = "Canvas/Content/Bonus"
    return obj("Bonus", [rect((0.86, 0.25), (0.98, 0.37)), image("#FF9F1C", BUTTON, True),
                         {"type": "Button", "pressedSprite": PRESSED}],
               [obj("Icon", [rect((0.04, 0.1), (0.42, 0.9)), image(sprite="sprites/Icons/Gift.png", raycast=False)]),
                label("Label", "Day", 22, path + "/Label", ((0.4, 0), (0.98, 1)))], active=False)


SOULS = "sprites/Icons/Soul.png"
SHOP = "Canvas/SoulsShop"
BANK = "MiniBank/Banner"
NOADS = "Canvas/NoAdsBanner"


def close_button(path):
    return obj("Close", [rect((1, 1), (1, 1), (64, 64), (-12, -12), (1, 1)), image("#E8443A", BUTTON, True),
                         {"type": "Button", "pressedSprite": PRESSED}],
               [obj("X", [fill(), text("X", 32, display=True)])])


def pack_button(name, path, anchors, note_key=None):
    children = [obj("Icon", [rect((0.5, 1), (0.5, 1), (84, 84), (0, -10), (0.5, 1)), image(sprite=SOULS, raycast=False)]),
                obj("Amount", [rect((0, 0.36), (1, 0.52)), text("", 24, "#7FE3FF", display=True)]),
                obj("Price", [rect((0.1, 0.04), (0.9, 0.2)), image("#3DBE5A", BUTTON, True, raycast=False)],
                    [obj("Text", [fill(), text("", 22)])])]
    if note_key:
        children.append(label("Note", note_key, 14, path + "/Note", ((0.02, 0.2), (0.98, 0.36)), "#FFC83D"))
    return obj(name, [rect(*anchors), image("#241640", PANEL, True), {"type": "Button", "pressedSprite": PRESSED}], children)


def mini_bank():
    packs = [pack_button("Low", BANK + "/Low", ((0.06, 0.08), (0.47, 0.78))),
             pack_button("More", BANK + "/More", ((0.53, 0.08), (0.94, 0.78)))]
    banner = obj("Banner", [rect((0.5, 0.5), (0.5, 0.5), (560, 380)), image("#3A2A66", PANEL, True), {"type": "AnimatedLayout"}],
                 [label("Title", "BuyImmortalSouls", 34, BANK + "/Title", ((0.05, 0.8), (0.95, 0.97)))] + packs +
                 [close_button(BANK + "/Close")], active=False, scale=(0, 0))
    return {"name": "MiniBank",
            "components": [rect((0, 0), (1, 1)), {"type": "Canvas", "sortingOrder": 500},
                           {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1280, 720],
                            "screenMatchMode": 0, "matchWidthOrHeight": 0.5},
                           {"type": "GraphicRaycaster"},
                           {"type": "MiniBank", "bannersAnimationTime": 0.25, "banner": BANK,
                            "lowMoney": BANK + "/Low/Amount", "moreMoney": BANK + "/More/Amount",
                            "lowButton": BANK + "/Low", "moreButton": BANK + "/More", "closeButton": BANK + "/Close"}],
            "children": [banner]}


def no_ads_banner():
    return obj("NoAdsBanner", [rect((0.5, 0.5), (0.5, 0.5), (620, 380)), image("#3A2A66", PANEL, True),
                               {"type": "NoAdsBanner", "NoAds": NOADS + "/Buy", "closeButton": NOADS + "/Close",
                                "price": NOADS + "/Buy/Label"}],
               [label("Title", "NoAds", 44, NOADS + "/Title", ((0.05, 0.78), (0.95, 0.96))),
                label("Text", "NoAdsForever", 24, NOADS + "/Text", ((0.06, 0.44), (0.94, 0.7))),
                obj("Buy", [rect((0.28, 0.08), (0.72, 0.3)), image("#3DBE5A", BUTTON, True),
                            {"type": "Button", "pressedSprite": PRESSED}], [obj("Label", [fill(), text("", 30, display=True)])]),
                close_button(NOADS + "/Close")], active=False)


def souls_shop():
    notes = [None, None, "PlusNoAds", "PlusPremiumWeek", "PlusPremiumMonth"]
    packs = []
    for i, note in enumerate(notes):
        x0 = 0.03 + i * 0.19
        packs.append(pack_button("Pack%d" % i, SHOP + "/Pack%d" % i, ((x0, 0.06), (x0 + 0.18, 0.8)), note))
    component = {"type": "RealMoneyShop", "animTime": 0.3, "panelS": SHOP,
                 "soulsAmountText": [SHOP + "/Pack%d/Amount" % i for i in range(5)],
                 "packButtons": [SHOP + "/Pack%d" % i for i in range(5)],
                 "priceText": [SHOP + "/Pack%d/Price/Text" % i for i in range(5)],
                 "openButton": "Canvas/TopBar/Souls/Add", "closeButton": SHOP + "/Close"}
    return obj("SoulsShop", [rect((0.5, 0.5), (0.5, 0.5), (1100, 420), (0, -20)), image("#3A2A66", PANEL, True),
                             {"type": "AnimatedLayout"}, component],
               [label("Title", "Shop", 44, SHOP + "/Title", ((0.2, 0.84), (0.8, 0.98)))] + packs + [close_button(SHOP + "/Close")])


def add_button():
    return obj("Add", [rect((0, 0.5), (0, 0.5), (40, 40), (84, 0)), image("#3DBE5A", BUTTON, True),
                       {"type": "Button", "pressedSprite": PRESSED}], [obj("Plus", [fill(), text("+", 30, display=True)])])


def main():
    with open(SCENE) as f:
        scene = json.load(f)
    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
    content = next(o for o in children_of(canvas) if o["name"] == "Content")
    put(content, bonus_button(), before="Bonus")
    # The corner and the panels lie under the settings panel and the no-internet panel.
    put(canvas, corner(), before="Blocker")
    put(canvas, daily_panel(), before="Blocker")
    # The roulette screen and the shop cover the upgrades button too.
    put(canvas, {"name": "Roulette", "prefab": "RouletteScreen"}, before="UpgradesMenu")
    put(canvas, no_ads_banner(), before="Blocker")
    put(canvas, souls_shop(), before="UpgradesMenu")
    top = next(o for o in children_of(canvas) if o["name"] == "TopBar")
    souls = next(o for o in children_of(top) if o["name"] == "Souls")
    put(souls, add_button())
    scene["objects"][:] = [o for o in scene["objects"] if o.get("name") != "MiniBank"]
    scene["objects"].append(mini_bank())
    def walk(o):
        for c in o.get("components", []):
            if c.get("type") == "GameSettings":
                c["noAdsBanner"] = NOADS
        for child in o.get("children", []):
            walk(child)
    for o in scene["objects"]:
        walk(o)
    menu = next(o for o in scene["objects"] if o["name"] == "Menu")
    fields = menu["components"][0]
    fields["bonusButton"] = "Canvas/Content/Bonus"
    fields["bannerAnimator"] = DAILY
    fields["useBannerAnimation"] = True
    fields["bannerObjects"] = ["Canvas/Content", CORNER, "Canvas/UpgradesButton"]
    fields["everydayBonusBackButton"] = DAILY + "/Back"
    with open(SCENE, "w") as f:
        json.dump(scene, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()

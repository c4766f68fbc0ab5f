#!/usr/bin/env python3
"""Writes the story ladder's content: its sprites (cards, lines, reward and weapon badges, league
logos, the final card's hero), the ladder's pictures in Settings/Settings.json and the ladder panel
of the scene "Menu" (laid out on the menu's 1280 x 720 canvas). The rest of the menu is kept.
Run it after changing the ladder: python3 scripts/make-story-ladder.py"""
import importlib.util
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(__file__), "..")
ASSETS = os.path.join(ROOT, "assets")
SPRITES = os.path.join(ASSETS, "sprites", "Story")
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
spec = importlib.util.spec_from_file_location("results", os.path.join(os.path.dirname(__file__), "make-results-screen.py"))
results = importlib.util.module_from_spec(spec)
spec.loader.exec_module(results)
rounded_panel, ellipse, ribbon, rect, text, obj = (results.rounded_panel, results.ellipse, results.ribbon, results.rect,
                                                   results.text, results.obj)
# The pictures drawn from art/ (scripts/build-art.py) are that script's, not written here.
DRAWN = {p["png"] for p in json.load(open(os.path.join(ROOT, "art", "art.json")))["pictures"]}


def png(path, rows):
    if os.path.relpath(path, ASSETS) not in DRAWN:
        results.write_png(path, rows)
CARD_X0, CARD_DX, CARD_W, CARD_H = 170, 240, 180, 200
# The cards, their badges and the hero under them fit between the top of the ladder's view and the
# menu's upgrade button at every screen shape (the ultra-wide canvas is the shortest, 652 high).
CARD_Y = 62
HERO_W, HERO_H, HERO_GAP = 60, 80, 12
WEAPON_CARDS = (4, 9, 14)
# The reward and weapon badges stand this far over a card's top edge, clear of its number.
BADGE_RISE = 12


def bar(w, h, fill):
    return [[fill for _ in range(w)] for _ in range(h)]


def write_sprites():
    # The cards, the reward and weapon badges and the league logos are vector art (art/story,
    # art/leagues, rasterised by scripts/build-art.py); the lines and the final card's figures are
    # drawn here.
    os.makedirs(SPRITES, exist_ok=True)
    png(os.path.join(SPRITES, "LineOn.png"), bar(32, 6, (80, 220, 110, 255)))
    png(os.path.join(SPRITES, "LineOff.png"), bar(32, 6, (90, 96, 112, 255)))
    png(os.path.join(SPRITES, "JackOpen.png"), results.figure("Win", False))
    png(os.path.join(SPRITES, "JackClosed.png"), [[(0, 0, 0, 255) if px[3] else px for px in row]
                                                  for row in results.figure("Stand", False)])


def write_settings():
    path = os.path.join(ASSETS, "Settings", "Settings.json")
    settings = json.load(open(path))
    ladder = settings["storyModeSettings"]
    s = "sprites/Story/"
    ladder.update({"selectedLineSprite": s + "LineOn.png", "unSelectedLineSprite": s + "LineOff.png",
                   "League1": s + "League1.png", "League2": s + "League2.png",
                   "jackSpriteForFinalOpen": s + "JackOpen.png", "jackSpriteForFinalClosed": s + "JackClosed.png"})
    # The content has moved this far left (about five cards) once the second league's cards show.
    ladder["changeLeagueX"] = -(CARD_DX * 9 - 640)
    for i, level in enumerate(ladder["story"]):
        # The card's picture is the level's own (its enemy's portrait), kept as it stands.
        level.update({"receivedReward": s + "RewardOpen.png", "notReceivedReward": s + "RewardClosed.png",
                      "openedWeaponsSprite": s + "WeaponOpen.png", "closedWeaponsSprite": s + "WeaponClosed.png"})
    with open(path, "w") as f:
        json.dump(settings, f, indent=1, ensure_ascii=False)
        f.write("\n")
    return len(ladder["story"])


def localized(name, key, a_min, a_max, size, color="#FFFFFF", path=""):
    return obj(name, [rect(a_min, a_max), text("", size, color),
                      {"type": "LocalizeText", "str": key, "text": path + name}])


def button(name, path, a_min, a_max, color, key, size=30):
    return obj(name, [rect(a_min, a_max), {"type": "UiImage", "color": color}, {"type": "Button"}],
               [localized("Label", key, [0, 0], [1, 1], size, path=path + name + "/")])


def ladder_panel(levels):
    p = "Canvas/StoryLadder/"
    content = p + "View/Content/"
    cards, badges = [], []
    for i in range(levels):
        final = i == levels - 1
        rewarded = (i % 2 == 1 and i not in WEAPON_CARDS) or final
        weapon = i in WEAPON_CARDS
        card_path = content + "Card%d" % i
        children = [obj("Number", [rect([0, 0.64], [1, 0.97]), text(str(i + 1), 44, "#3A2A10")]),
                    obj("Line", [rect([0.5, 0], [0.5, 0], [0, -14], [CARD_W, 10]), {"type": "UiImage", "color": "#FFFFFF"}])]
        level_card = {"type": "LevelCard", "isRewarded": rewarded, "isOpenedWeapon": weapon, "isFinal": final,
                      "card": card_path, "selectLine": card_path + "/Line"}
        if final:
            children.append(obj("Jack", [rect([0.5, 0.5], [0.5, 0.5], [0, -30], [70, 93]), {"type": "UiImage", "color": "#FFFFFF"}]))
            level_card["JackReward"] = card_path + "/Jack"
            children.append(obj("Reward", [rect([1, 1], [1, 1], [-16, -16], [44, 44]), {"type": "UiImage", "color": "#FFFFFF"}]))
            level_card["rewardImage"] = card_path + "/Reward"
        elif rewarded:
            badges.append(obj("Reward%d" % i, [rect([0, 0.5], [0, 0.5], [0, CARD_Y + CARD_H / 2 + BADGE_RISE], [52, 52]),
                                               {"type": "UiImage", "color": "#FFFFFF"}]))
            level_card["rewardImage"] = content + "Reward%d" % i
        if weapon:
            badges.append(obj("Weapon%d" % i, [rect([0, 0.5], [0, 0.5], [0, CARD_Y + CARD_H / 2 + BADGE_RISE], [52, 52]),
                                               {"type": "UiImage", "color": "#FFFFFF"}]))
            level_card["openWeapon"] = content + "Weapon%d" % i
        back = "sprites/Story/%s.png" % ("Card2" if i >= 9 else "Card1")
        children.insert(0, obj("Picture", [rect([0.1, 0.08], [0.9, 0.62]),
                                           {"type": "UiImage", "color": "#FFFFFF", "preserveAspect": True}]))
        level_card["card"] = card_path + "/Picture"
        cards.append(obj("Card%d" % i, [rect([0, 0.5], [0, 0.5], [CARD_X0 + CARD_DX * i, CARD_Y], [CARD_W, CARD_H]),
                                        {"type": "UiImage", "color": "#FFFFFF", "sprite": back}, level_card], children))
    width = CARD_X0 * 2 + CARD_DX * (levels - 1)
    hero = obj("Hero", [rect([0, 0.5], [0, 0.5], [CARD_X0, CARD_Y - CARD_H / 2 - HERO_GAP - HERO_H / 2], [HERO_W, HERO_H]),
                        {"type": "UiImage", "color": "#FFFFFF", "sprite": "sprites/Results/HeroStand.png"}])
    view = obj("View", [rect([0, 0.12], [1, 0.86]), {"type": "UiImage", "color": "#00000000"}, {"type": "RectMask2D"},
                        {"type": "ScrollRect", "content": p + "View/Content", "viewport": p + "View",
                         "horizontal": True, "vertical": False}], [
        obj("Content", [rect([0, 0], [0, 1], [0, 0], [width, 0], [0, 0.5])], cards + badges + [hero])])

    def popup(name, children, active=False):
        return obj(name, [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [620, 380]), {"type": "UiImage", "color": "#2C1E5C"}],
                   children, active=active)
    souls = popup("Souls", [
        localized("Title", "Congratulations", [0.05, 0.74], [0.95, 0.95], 36, path=p + "Popups/Souls/"),
        obj("Text", [rect([0.05, 0.46], [0.95, 0.72]), text("", 30, "#9FE3FF")]),
        obj("Circle", [rect([0.5, 0.5], [0.5, 0.5], [0, -40], [90, 90]), {"type": "UiImage", "color": "#FFFFFF",
                                                                          "sprite": "sprites/Story/RewardOpen.png"}], [
            obj("Value", [rect([0, 0], [1, 1]), text("", 30, "#1E2A50")])]),
        button("Collect", p + "Popups/Souls/", [0.3, 0.04], [0.7, 0.2], "#2FA84F", "Collect")])
    weapon = popup("Weapon", [
        localized("Title", "NewWeaponReceived", [0.05, 0.74], [0.95, 0.95], 34, path=p + "Popups/Weapon/"),
        obj("Five", [rect([0.5, 0.5], [0.5, 0.5], [0, 10], [110, 110]), {"type": "UiImage", "color": "#FFFFFF", "sprite": "sprites/Story/WeaponOpen.png"}], [
            obj("N", [rect([0, 0], [1, 1]), text("5", 48, "#3A2A10")])], active=False),
        obj("Ten", [rect([0.5, 0.5], [0.5, 0.5], [0, 10], [110, 110]), {"type": "UiImage", "color": "#FFFFFF", "sprite": "sprites/Story/WeaponOpen.png"}], [
            obj("N", [rect([0, 0], [1, 1]), text("10", 48, "#3A2A10")])], active=False),
        obj("Fifteen", [rect([0.5, 0.5], [0.5, 0.5], [0, 10], [110, 110]), {"type": "UiImage", "color": "#FFFFFF", "sprite": "sprites/Story/WeaponOpen.png"}], [
            obj("N", [rect([0, 0], [1, 1]), text("15", 48, "#3A2A10")])], active=False),
        button("Collect", p + "Popups/Weapon/", [0.3, 0.04], [0.7, 0.2], "#2FA84F", "Collect")])
    final = popup("Final", [
        localized("Title", "SkinReceived", [0.05, 0.74], [0.95, 0.95], 36, path=p + "Popups/Final/"),
        obj("Jack", [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [96, 128]), {"type": "UiImage", "color": "#FFFFFF", "sprite": "sprites/Story/JackOpen.png"}]),
        button("Collect", p + "Popups/Final/", [0.3, 0.04], [0.7, 0.2], "#2FA84F", "Collect")])
    checkpoint = popup("Checkpoint", [
        localized("Title", "DoYouNeedHelp", [0.05, 0.74], [0.95, 0.95], 36, path=p + "Popups/Checkpoint/"),
        localized("Text", "WatchAdForCheckPoint", [0.05, 0.3], [0.95, 0.72], 28, "#FFE26A", path=p + "Popups/Checkpoint/"),
        button("Watch", p + "Popups/Checkpoint/", [0.3, 0.04], [0.7, 0.22], "#2FA84F", "WatchSave"),
        obj("Close", [rect([1, 1], [1, 1], [-30, -30], [56, 56]), {"type": "UiImage", "color": "#C84646"}, {"type": "Button"}], [
            obj("X", [rect([0, 0], [1, 1]), text("X", 30)])])])
    return obj("StoryLadder", [rect([0, 0], [1, 0.86]), {"type": "UiImage", "color": "#170C36"}], [
        obj("Logo", [rect([0, 1], [0, 1], [100, -50], [130, 90]), {"type": "UiImage", "color": "#FFFFFF",
                                                                 "sprite": "sprites/Story/League1.png"}]),
        view,
        obj("Done", [rect([0.3, 0.86], [0.7, 1]), text("", 40, "#9CF09C"),
                     {"type": "LocalizeText", "str": "Completed", "text": p + "Done"}], active=False),
        button("Start", p, [0.78, 0.01], [0.98, 0.13], "#2FA84F", "Fight", 34),
        obj("Shadow", [rect([0, 0], [1, 1]), {"type": "UiImage", "color": "#000000B0"}], active=False),
        obj("Popups", [rect([0, 0], [1, 1]), {"type": "StoryRewardBannerState"}], [souls, weapon, final, checkpoint]),
    ], active=False), levels


def installer(levels):
    p = "Canvas/StoryLadder/"
    pop = p + "Popups/"
    return obj("Story", [
        {"type": "StoryInstaller", "LastLevelCompetedSprite": "sprites/Story/CardLast.png",
         "LeagueLogo": p + "Logo", "contentRect": p + "View/Content", "view": p + "View", "panel": "Canvas/StoryLadder",
         "animationSpeed": 25, "offsetYCharCard": HERO_GAP, "offsetYUpper": 25,
         "cards": [p + "View/Content/Card%d" % i for i in range(levels)], "CurrentCharacter": p + "View/Content/Hero",
         "BannerShadow": p + "Shadow", "state": p + "Popups",
         "soulsHolder": pop + "Souls", "soulsText": pop + "Souls/Text", "soulsCircleText": pop + "Souls/Circle/Value",
         "soulsCollect": pop + "Souls/Collect", "weaponHolder": pop + "Weapon", "weaponLevelFive": pop + "Weapon/Five",
         "weaponLevelTen": pop + "Weapon/Ten", "weaponLevelFifteen": pop + "Weapon/Fifteen",
         "weaponCollect": pop + "Weapon/Collect", "finalHolder": pop + "Final", "finalCollect": pop + "Final/Collect",
         "checkpointHolder": pop + "Checkpoint", "checkpointCollect": pop + "Checkpoint/Watch",
         "checkpointClose": pop + "Checkpoint/Close", "startButton": p + "Start", "DoneAnimation": p + "Done"},
        {"type": "StoryLogoChanger"}])


def patch_menu(levels):
    path = os.path.join(ASSETS, "scenes", "Menu.json")
    scene = json.load(open(path))
    panel, _ = ladder_panel(levels)
    for o in scene["objects"]:
        if o["name"] == "Canvas":
            o["children"] = [c for c in o["children"] if c["name"] != "StoryLadder"]
            # Over the store and the side buttons, under the settings panel and its blocker.
            at = next((i for i, c in enumerate(o["children"]) if c["name"] == "Blocker"), len(o["children"]))
            o["children"].insert(at, panel)
    scene["objects"] = [o for o in scene["objects"] if o["name"] != "Story"] + [installer(levels)]
    # The scene's context installs the ladder's bindings too.
    for o in scene["objects"]:
        for c in o["components"]:
            if c["type"] == "SceneContext" and "Story" not in c.setdefault("monoInstallers", []):
                c["monoInstallers"].append("Story")
    with open(path, "w") as f:
        json.dump(scene, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    write_sprites()
    patch_menu(write_settings())

#!/usr/bin/env python3
"""Writes the achievements, the rank table and the daily quests as data, with their pictures:
assets/Settings/Achievements.json (27 achievements, their picture table, 25 ranks),
assets/Settings/DailyQuestImages.json, assets/TextResources/DailyQuestsSettings.json and
AchievementsSettings.json, and the pictures under assets/sprites/Achievements, Ranks and Quests.
Run from anywhere: scripts/make-achievements.py"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from pngfile import write_png  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets")
LOC_KEYS = None


def loc(name):
    """The number of a localization key (its position in the enumeration)."""
    global LOC_KEYS
    if LOC_KEYS is None:
        LOC_KEYS = [line.split(",")[0] for line in open(os.path.join(ROOT, "Localization", "Data.csv"), encoding="utf-8")][1:]
    return LOC_KEYS.index(name)


STATS = ["none", "level", "testXP", "wins", "winStreak", "skinsBought", "killedInAir", "destroyObstacle", "takeGun",
         "takeBonus", "kill", "coinsGot", "taunt", "altStyle", "upgrade", "donate", "premiumDay", "roulette",
         "friendPlay", "multiPlay", "invite", "postSM", "connectAcc", "eliteOpen", "playLevel", "playSetting"]

# index, name key, description key, statistic, tier points, (coins, souls) per tier. Where two count one
# statistic the one with the higher tiers comes first: the later ones receive what the first lets through.
ACHIEVEMENTS = [
    (0, "Pathfinder", "CompleteTutorial", "testXP", (1, 2, 3), ((50, 0), (100, 0), (150, 1))),
    (1, "Winner", "WinMatches", "wins", (3, 10, 30), ((100, 0), (250, 1), (600, 3))),
    (2, "Fighter", "PlayMatches", "winStreak", (5, 20, 50), ((100, 0), (250, 1), (500, 2))),
    (3, "Collectioner", "BuyCharacters", "skinsBought", (1, 3, 6), ((150, 0), (300, 1), (600, 3))),
    (4, "Expendable", "DeathByTraps", "killedInAir", (2, 8, 20), ((60, 0), (150, 0), (300, 1))),
    (5, "Destroyer", "DestroyObstacles", "destroyObstacle", (5, 20, 60), ((80, 0), (200, 1), (400, 2))),
    (6, "WeaponsExpert", "PickUpWeapons", "takeGun", (5, 25, 80), ((80, 0), (200, 1), (450, 2))),
    (7, "Superman", "PickUpBoosts", "takeBonus", (3, 12, 40), ((80, 0), (200, 1), (400, 2))),
    (8, "Killer", "KillYourEnemies", "kill", (5, 25, 80), ((100, 0), (250, 1), (600, 3))),
    (9, "Earner", "EarnGoldCoins", "coinsGot", (500, 3000, 12000), ((100, 0), (300, 1), (800, 3))),
    (10, "AchExplorer", "PlayOnDifferentLevels", "none", (2, 4, 6), ((100, 0), (200, 1), (400, 2))),
    (11, "AchShowoff", "AchSendEmotes", "taunt", (5, 20, 60), ((60, 0), (150, 0), (300, 1))),
    (12, "Skillful", "MakeUpgrades", "upgrade", (1, 3, 6), ((100, 0), (250, 1), (500, 2))),
    (13, "Gambler", "SpinRoulette", "roulette", (2, 8, 25), ((80, 0), (200, 1), (400, 2))),
    (14, "Gladiator", "PlayInMultiplayer", "multiPlay", (1, 5, 15), ((100, 0), (250, 1), (600, 3))),
    (15, "AchChampion", "WinMatches", "wins", (2, 6, 20), ((60, 0), (150, 0), (300, 1))),
    (16, "AchVeteran", "PlayMatches", "winStreak", (1, 12, 40), ((60, 0), (150, 0), (300, 1))),
    (17, "AchBrawler", "KillYourEnemies", "kill", (3, 15, 50), ((60, 0), (150, 0), (300, 1))),
    (18, "AchTreasurer", "EarnGoldCoins", "coinsGot", (300, 2000, 8000), ((60, 0), (150, 0), (300, 1))),
    (19, "AchScavenger", "PickUpWeapons", "takeGun", (3, 15, 50), ((60, 0), (150, 0), (300, 1))),
    (20, "AchWrecker", "DestroyObstacles", "destroyObstacle", (3, 12, 40), ((60, 0), (150, 0), (300, 1))),
    (21, "AchTraveller", "AchPlayInDifferentArenas", "none", (1, 2, 4), ((100, 0), (200, 1), (400, 2))),
    (22, "AchDuelist", "PlayInMultiplayer", "multiPlay", (1, 3, 10), ((60, 0), (150, 0), (300, 1))),
    (23, "AchShowman", "AchSendEmotes", "taunt", (3, 10, 30), ((40, 0), (100, 0), (200, 1))),
    (24, "AchLucky", "SpinRoulette", "roulette", (1, 5, 15), ((40, 0), (100, 0), (200, 1))),
    (25, "AchBooster", "PickUpBoosts", "takeBonus", (2, 8, 25), ((40, 0), (100, 0), (200, 1))),
    (26, "Experienced", "GetAchievements", "none", (1, 5, 15), ((200, 1), (500, 3), (1000, 5))),
]

QUEST_STATS = ["wins", "gamesPlayed", "killWithGun", "levelPlayed", "charPlayed", "coinsGot", "buyChar",
               "takeDailyReward", "takeRoulette", "killedByGun", "killWithTrap", "killLowHp", "getAchievement",
               "useTaunt", "playLadder", "flawless", "useClaimX2", "buyAltStyle", "upgrade", "spendDonate",
               "spendCoins", "usePremium", "use2Spin", "useAltTaunt", "watchAds", "playWithFriend", "playMulti",
               "play4Friends", "postWin", "postLose", "postNews", "postAchiev", "getRank", "getRankLevel", "winMulti"]
RETENTION, MONETIZATION, VIRAL = 0, 1, 2
# Every quest counts a statistic the game already reports; the index is the quest's position.
QUESTS = [
    (VIRAL, "WinMultiplayer", "winMulti", 1, 150, 1),
    (VIRAL, "PlayMultiplayer", "playMulti", 2, 120, 0),
    (VIRAL, "GetOneRankStar", "getRank", 1, 100, 1),
    (VIRAL, "PlayWithDifferentCharacters", "charPlayed", 2, 100, 0),
    (MONETIZATION, "WatchAds", "watchAds", 2, 0, 2),
    (MONETIZATION, "UseClaimx2", "useClaimX2", 1, 150, 0),
    (MONETIZATION, "Upgrade2", "upgrade", 1, 100, 1),
    (MONETIZATION, "SpendCoins", "spendCoins", 200, 120, 0),
    (MONETIZATION, "BuyCharacter", "buyChar", 1, 0, 3),
    (RETENTION, "WinRounds", "wins", 2, 100, 0),
    (RETENTION, "PlayGames", "gamesPlayed", 3, 120, 0),
    (RETENTION, "KillWithDifferentGuns", "killWithGun", 2, 100, 1),
    (RETENTION, "PlayOnDifferentLevels", "levelPlayed", 2, 100, 0),
    (RETENTION, "FlawlessVictory", "flawless", 1, 150, 1),
    (RETENTION, "KillWithLowHp", "killLowHp", 1, 120, 0),
    (RETENTION, "GetAchievement", "getAchievement", 1, 80, 0),
    (RETENTION, "DeathByDifferentGuns", "killedByGun", 2, 80, 0),
]

# Star sets by rank group (25-21, 20-16, 15-11, 10-6, 5-1): stars inside a rank.
GROUP_STARS = [3, 4, 4, 5, 5]
GROUP_COLOURS = [(176, 112, 64), (170, 180, 190), (230, 185, 60), (90, 200, 210), (170, 110, 230)]


def disc(size, ring, fill, motif, sides, grey=False):
    rows = []
    c = (size - 1) / 2
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x - c, y - c
            r = math.hypot(dx, dy)
            px = (0, 0, 0, 0)
            if r <= c:
                px = ring + (255,)
            if r <= c - size * 0.09:
                px = fill + (255,)
                # A polygon motif, different per achievement.
                ang = math.atan2(dy, dx)
                edge = math.cos(math.pi / sides) / math.cos((ang % (2 * math.pi / sides)) - math.pi / sides)
                if r <= c * 0.55 * edge:
                    px = motif + (255,)
            if grey and px[3]:
                g = int(0.3 * px[0] + 0.59 * px[1] + 0.11 * px[2]) // 2 + 40
                px = (g, g, g, 255)
            row.append(px)
        rows.append(row)
    return rows


def shield(size, colour, chevrons):
    rows = []
    c = (size - 1) / 2
    dark = tuple(int(v * 0.55) for v in colour)
    for y in range(size):
        row = []
        for x in range(size):
            fy = y / (size - 1)
            half = 0.42 * size if fy < 0.55 else 0.42 * size * max(0.0, (1 - fy) / 0.45)
            inside = 0.06 * size <= y and abs(x - c) <= half
            px = (0, 0, 0, 0)
            if inside:
                px = dark + (255,)
                if abs(x - c) <= half - size * 0.07 and 0.12 * size <= y:
                    px = colour + (255,)
                    # Chevrons: one per step within the group.
                    for k in range(chevrons):
                        cy = size * (0.26 + 0.12 * k) + abs(x - c) * 0.45
                        if cy <= y <= cy + size * 0.05:
                            px = (255, 255, 255, 255)
            row.append(px)
        rows.append(row)
    return rows


def star(size, colour):
    rows = []
    c = (size - 1) / 2
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x - c, c - y
            r, ang = math.hypot(dx, dy), math.atan2(dy, dx) - math.pi / 2
            k = (ang % (2 * math.pi / 5)) / (2 * math.pi / 5)
            limit = c * (0.45 + 0.55 * abs(1 - 2 * k))
            row.append(colour + (255,) if r <= limit else (0, 0, 0, 0))
        rows.append(row)
    return rows


def main():
    sprites = os.path.join(ROOT, "sprites")
    for folder in ("Achievements", "Ranks", "Quests"):
        os.makedirs(os.path.join(sprites, folder), exist_ok=True)
    tiers = [(205, 127, 50), (192, 197, 206), (240, 200, 60)]
    achievements, images = [], []
    for index, name, desc, stat, pts, prizes in ACHIEVEMENTS:
        motif = ((index * 53) % 200 + 40, (index * 97) % 200 + 40, (index * 151) % 200 + 40)
        sides = 3 + index % 5
        paths = {}
        for kind, ring in (("locked", (90, 90, 90)), ("1", tiers[0]), ("2", tiers[1]), ("3", tiers[2])):
            rel = "sprites/Achievements/ach_%02d_%s.png" % (index, kind)
            write_png(os.path.join(ROOT, rel), disc(64, ring, (40, 44, 60), motif, sides, grey=(kind == "locked")))
            paths[kind] = rel
        images.append({"index": index, "lockedImage": paths["locked"], "tier1Image": paths["1"],
                       "tier2Image": paths["2"], "tier3Image": paths["3"]})
        loc(name), loc(desc)  # both keys must exist
        entry = {"nameToDisplay": name, "locName": name, "index": index, "statisticName": stat,
                 "currentPoints": 0, "description": desc, "locDesc": desc, "hasTiers": True,
                 "t1Pts": pts[0], "t2Pts": pts[1], "t3Pts": pts[2]}
        for t in range(3):
            entry["t%dsouls" % (t + 1)] = prizes[t][1]
            entry["t%dcoins" % (t + 1)] = prizes[t][0]
        achievements.append(entry)

    ranks, low = [], 0
    for rank in range(25, 0, -1):
        group = (25 - rank) // 5
        stars = GROUP_STARS[group]
        rel = "sprites/Ranks/rank_%02d.png" % rank
        write_png(os.path.join(ROOT, rel), shield(96, GROUP_COLOURS[group], 5 - (rank - 1) % 5))
        ranks.append({"rank": rank, "minStars": low, "maxStars": low + stars - 1, "totalStars": stars, "img": rel})
        low += stars
    write_png(os.path.join(ROOT, "sprites/Ranks/star.png"), star(32, (255, 215, 64)))

    definitions = {"achievements": achievements, "images": {"data": images}, "ranks": {"data": ranks}}
    with open(os.path.join(ROOT, "Settings", "Achievements.json"), "w", encoding="utf-8") as f:
        json.dump(definitions, f, indent=1, ensure_ascii=False)
        f.write("\n")

    quests, quest_images = [], []
    colours = {VIRAL: (80, 170, 255), MONETIZATION: (250, 190, 60), RETENTION: (110, 210, 110)}
    for index, (kind, key, stat, points, coins, souls) in enumerate(QUESTS):
        quests.append({"locDesc": loc(key), "type": kind, "index": index, "statName": QUEST_STATS.index(stat),
                       "points": points, "cPrize": coins, "sPrize": souls})
        rel = "sprites/Quests/quest_%02d.png" % index
        motif = ((index * 71) % 180 + 60, (index * 29) % 180 + 60, (index * 113) % 180 + 60)
        write_png(os.path.join(ROOT, rel), disc(64, colours[kind], (36, 40, 56), motif, 3 + index % 4))
        quest_images.append({"index": index, "image": rel})
    with open(os.path.join(ROOT, "TextResources", "DailyQuestsSettings.json"), "w", encoding="utf-8") as f:
        json.dump(quests, f, indent=4)
        f.write("\n")
    with open(os.path.join(ROOT, "Settings", "DailyQuestImages.json"), "w", encoding="utf-8") as f:
        json.dump({"data": quest_images}, f, indent=1)
        f.write("\n")
    with open(os.path.join(ROOT, "TextResources", "AchievementsSettings.json"), "w", encoding="utf-8") as f:
        json.dump([{k: a[k] if k != "statisticName" else STATS.index(a[k])
                    for k in ("nameToDisplay", "index", "statisticName", "description", "t1Pts", "t2Pts",
                                       "t3Pts", "t1coins", "t2coins", "t3coins", "t1souls", "t2souls", "t3souls")}
                   for a in achievements], f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()

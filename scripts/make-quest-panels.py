#!/usr/bin/env python3
"""Writes the menu's daily-quests, achievements and statistics panels and the achievements pop-up as
templates under assets/prefabs: QuestsPanel, QuestRow, AchievementsPanel, AchievementRow,
AchievementPopup (with AchIconBronze, AchIconSilver, AchIconGold, AchIconHolder, QuestIcon) and
StatisticsPanel (with its rank badge). Colours follow the menu's panels. Run: scripts/make-quest-panels.py"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets", "prefabs")
PANEL, ROW, DARK, GOLD, GREEN, BLUE, GREY = "#241251F8", "#3A2470", "#00000060", "#E9B43C", "#3F9F4D", "#2E86C1", "#5A5A8C"


def rect(amin, amax, size=(0, 0), pos=None, pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "sizeDelta": list(size)}
    if pos is not None:
        r["anchoredPosition"] = list(pos)
    if pivot is not None:
        r["pivot"] = list(pivot)
    return r


def obj(name, components, children=(), active=True):
    o = {"name": name, "components": components}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def text(name, amin, amax, value="", size=24, align=4, key=None, bold=True, colour=None, path=None):
    comps = [rect(amin, amax), {"type": "Text", "text": value, "fontSize": size, "alignment": align, "bold": bold,
                                "raycastTarget": False}]
    if colour:
        comps[1]["color"] = colour
    if key is not None:
        comps.append({"type": "LocalizeText", "str": key, "text": path or name})
    return obj(name, comps)


def image(name, amin, amax, colour="#FFFFFF", sprite=None, children=(), extra=(), active=True):
    img = {"type": "UiImage", "color": colour}
    if sprite:
        img["sprite"] = sprite
        img["preserveAspect"] = True
    return obj(name, [rect(amin, amax), img] + list(extra), children, active)


def bar(name, amin, amax):
    return image(name + "Back", amin, amax, DARK, children=[
        obj(name, [rect((0, 0), (1, 1)), {"type": "UiImage", "color": GREEN, "imageType": 1, "fillMethod": 0,
                                           "fillAmount": 0, "raycastTarget": False}])])


def button(name, amin, amax, colour, key, path, size=22, active=True):
    return obj(name, [rect(amin, amax), {"type": "UiImage", "color": colour}, {"type": "Button"}],
               [text("Label", (0, 0), (1, 1), "", size, key=key, path=path + "/Label")], active)


def write(name, template):
    template["name"] = name
    with open(os.path.join(ROOT, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(template, f, indent=1, ensure_ascii=False)
        f.write("\n")


def banner(title_key, content, close_name="Close"):
    """A side panel: scaled to 0 until opened, a title, a close button and its content."""
    return [
        text("Title", (0.1, 0.88), (0.9, 0.98), "", 34, key=title_key),
        obj(close_name, [rect((1, 1), (1, 1), (56, 56), (-8, -8), (1, 1)), {"type": "UiImage", "color": "#8C3A3A"},
                         {"type": "Button"}], [text("X", (0, 0), (1, 1), "X", 28)]),
    ] + content


def quest_row():
    return {"components": [rect((0, 1), (1, 1), (0, 120)), {"type": "UiImage", "color": ROW},
                           {"type": "LayoutElement", "preferredHeight": 120, "minHeight": 120},
                           {"type": "QuestConstruct", "icon": "Icon", "description": "Description", "soulsIcon": "Prizes/SoulsIcon",
                            "coinsIcon": "Prizes/CoinsIcon", "coinsPrize": "Prizes/CoinsIcon/Amount",
                            "soulsPrize": "Prizes/SoulsIcon/Amount", "totalPts": "Progress/Total", "pts": "Progress/Points",
                            "progress": "Progress/BarBack/Bar", "claimButton": "Claim", "claimMoreBut": "ClaimMore",
                            "nextQuestBut": "Next", "nextQuestText": "Next/Label", "prizes": "Prizes", "lockedPrizes": "Locked"}],
            "children": [
                image("Icon", (0.01, 0.1), (0.1, 0.9), "#FFFFFF", "sprites/Quests/quest_00.png"),
                text("Description", (0.12, 0.55), (0.6, 0.95), "", 24, align=3),
                obj("Progress", [rect((0.12, 0.1), (0.6, 0.5))], [
                    bar("Bar", (0, 0.2), (0.7, 0.8)),
                    text("Points", (0.72, 0), (0.86, 1), "0", 22, align=5),
                    text("Total", (0.86, 0), (1, 1), "/0", 22, align=3)]),
                obj("Prizes", [rect((0.61, 0.1), (0.76, 0.9))], [
                    image("CoinsIcon", (0, 0.55), (0.3, 0.95), GOLD, children=[text("Amount", (1.1, 0), (3.2, 1), "0", 22, align=3)]),
                    image("SoulsIcon", (0, 0.05), (0.3, 0.45), "#9FD8FF", children=[text("Amount", (1.1, 0), (3.2, 1), "0", 22, align=3)])]),
                image("Locked", (0.61, 0.1), (0.76, 0.9), DARK, active=False),
                button("Claim", (0.78, 0.2), (0.98, 0.8), GREEN, "Claim3", "Claim", active=False),
                button("ClaimMore", (0.78, 0.2), (0.98, 0.8), BLUE, "ClaimMore", "ClaimMore", 20, active=False),
                button("Next", (0.78, 0.2), (0.98, 0.8), GREY, "NextQuest", "Next", 20, active=False),
            ]}


def tier_block(n):
    p = "Tier%d" % n
    colours = {1: "#CD7F32", 2: "#C0C5CE", 3: "#F0C83C"}
    return obj(p, [rect((0.3 + 0.235 * (n - 1), 0.05), (0.525 + 0.235 * (n - 1), 0.95)), {"type": "UiImage", "color": "#2A1A58"}], [
        image("Icon", (0.02, 0.55), (0.3, 0.95), "#FFFFFF", "sprites/Achievements/ach_00_%d.png" % n),
        image("CoinsIcon", (0.33, 0.78), (0.45, 0.95), GOLD, children=[text("Coins", (1.1, 0), (4.5, 1), "0", 18, align=3)]),
        image("SoulsIcon", (0.33, 0.57), (0.45, 0.74), "#9FD8FF", children=[text("Souls", (1.1, 0), (4.5, 1), "0", 18, align=3)]),
        bar("Bar", (0.04, 0.36), (0.96, 0.5)),
        text("Total", (0.04, 0.36), (0.96, 0.5), "0/0", 16),
        text("Points", (0, 0), (0, 0), "", 1),
        obj("Claim", [rect((0.08, 0.04), (0.92, 0.32)), {"type": "UiImage", "color": colours[n]}, {"type": "Button"}],
            [text("Label", (0, 0), (1, 1), "", 18, key="Claim3", path=p + "/Claim/Label", colour="#FFFFFF")]),
        obj("MoreHolder", [rect((0.08, 0.04), (0.92, 0.32))], [
            obj("ClaimMore", [rect((0, 0), (1, 1)), {"type": "UiImage", "color": BLUE}, {"type": "Button"}],
                [text("Label", (0, 0), (1, 1), "", 16, key="ClaimMore", path=p + "/MoreHolder/ClaimMore/Label")])],
            active=False),
        image("Disabled", (0, 0), (1, 1), "#000000A8"),
    ])


def achievement_row():
    fields = {"type": "AchievementConstruct", "icon": "Icon", "achName": "Name", "description": "Description"}
    for n in (1, 2, 3):
        p = "Tier%d/" % n
        fields.update({"t%dicon" % n: p + "Icon", "t%dcoins" % n: p + "CoinsIcon/Coins", "t%dsouls" % n: p + "SoulsIcon/Souls",
                       "t%dprogress" % n: p + "BarBack/Bar", "t%dtotalPts" % n: p + "Total", "t%dpts" % n: p + "Points",
                       "t%dclaim" % n: p + "Claim", "t%dclaimText" % n: p + "Claim/Label",
                       "t%dclaimMore" % n: p + "MoreHolder/ClaimMore", "t%dclaimMoreText" % n: p + "MoreHolder/ClaimMore/Label",
                       "t%ddisabled" % n: p + "Disabled"})
    return {"components": [rect((0, 1), (1, 1), (0, 150)), {"type": "UiImage", "color": ROW},
                           {"type": "LayoutElement", "preferredHeight": 150, "minHeight": 150}, fields],
            "children": [
                image("Icon", (0.01, 0.2), (0.09, 0.8), "#FFFFFF", "sprites/Achievements/ach_00_locked.png"),
                text("Name", (0.1, 0.55), (0.29, 0.9), "", 22, align=3),
                text("Description", (0.1, 0.1), (0.29, 0.55), "", 16, align=3, bold=False),
                tier_block(1), tier_block(2), tier_block(3)]}


def scroll_list(name):
    return obj(name, [rect((0.03, 0.04), (0.97, 0.86)), {"type": "UiImage", "color": "#00000030"}, {"type": "RectMask2D"},
                      {"type": "ScrollRect", "content": name + "/Content", "viewport": name, "horizontal": False, "vertical": True}],
               [obj("Content", [rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)),
                                {"type": "VerticalLayoutGroup", "spacing": 8, "childControlWidth": True, "childControlHeight": True,
                                 "childForceExpandWidth": True, "childForceExpandHeight": False,
                                 "padding": {"left": 6, "right": 6, "top": 6, "bottom": 6}},
                                {"type": "ContentSizeFitter", "verticalFit": 2}])])


def icon(colour, name):
    return {"components": [rect((0.5, 0.5), (0.5, 0.5), (96, 120)), {"type": "AchievementIcon", "images": ["Ring/Picture"], "text": "Caption"}],
            "children": [image("Ring", (0.08, 0.22), (0.92, 0.98), colour, children=[image("Picture", (0.08, 0.08), (0.92, 0.92))]),
                         text("Caption", (-0.3, 0), (1.3, 0.2), "", 14)]}


def main():
    write("QuestRow", quest_row())
    write("AchievementRow", achievement_row())
    write("QuestsPanel", {"components": [rect((0.5, 0.5), (0.5, 0.5), (980, 560)), {"type": "UiImage", "color": PANEL},
                                         {"type": "AnimatedLayout"}],
                          "children": banner("DailyQuest", [
                              obj("List", [rect((0.03, 0.04), (0.97, 0.86)),
                                           {"type": "VerticalLayoutGroup", "spacing": 12, "childControlWidth": True,
                                            "childControlHeight": True, "childForceExpandWidth": True, "childForceExpandHeight": False,
                                            "padding": {"left": 6, "right": 6, "top": 6, "bottom": 6}}])]),
                          "active": False})
    # No wider than a 4:3 screen's canvas (1108 units at 1024 x 768).
    write("AchievementsPanel", {"components": [rect((0.5, 0.5), (0.5, 0.5), (1060, 640)), {"type": "UiImage", "color": PANEL},
                                               {"type": "AnimatedLayout"}],
                                "children": banner("Achievements", [scroll_list("List")])})
    write("AchIconBronze", icon("#CD7F32", "bronze"))
    write("AchIconSilver", icon("#C0C5CE", "silver"))
    write("AchIconGold", icon("#F0C83C", "gold"))
    write("QuestIcon", icon("#3F9F4D", "quest"))
    write("AchIconHolder", {"components": [rect((0.5, 0.5), (0.5, 0.5), (100, 124)), {"type": "LayoutElement", "preferredWidth": 100,
                                                                                       "preferredHeight": 124}]})
    row = lambda name, y: obj(name, [rect((0.05, y), (0.95, y + 0.24)),
                                      {"type": "HorizontalLayoutGroup", "spacing": 16, "childAlignment": 4,
                                       "childControlWidth": False, "childControlHeight": False,
                                       "childForceExpandWidth": False, "childForceExpandHeight": False}], active=False)
    write("AchievementPopup", {"components": [rect((0, 0), (1, 1)),
                                              {"type": "AchievementList", "newAchPanel": "Panel", "tapeS": ["Panel/TapeTop", "Panel/TapeBottom"],
                                               "achLayout": "Panel/Rows/Achievements", "questLayout": "Panel/Rows/Quests",
                                               "vertGroup": "Panel/Rows", "bronze": "AchIconBronze", "silver": "AchIconSilver",
                                               "gold": "AchIconGold", "iconHolder": "AchIconHolder", "questIcon": "QuestIcon",
                                               "maxIconsOnLayout": 5, "onePadding": 90, "twoPadding": 20, "panelAnimTime": 0.3,
                                               "waitBetween": 0.35}],
                               "children": [obj("Panel", [rect((0.15, 0.22), (0.85, 0.86)), {"type": "UiImage", "color": "#1E0F40"},
                                                          {"type": "AnimatedLayout"}], [
                                   # The panel and ribbons fade to white as they open: their colours are children.
                                   image("Back", (0, 0), (1, 1), "#1E0F40F0"),
                                   image("TapeTop", (0, 0.86), (1, 1), GOLD, extra=[{"type": "AnimatedLayout"}],
                                         children=[image("Fill", (0, 0), (1, 1), GOLD),
                                                   text("Title", (0, 0), (1, 1), "", 28, key="AchievementUnlocked", path="Panel/TapeTop/Title",
                                                        colour="#241251")]),
                                   image("TapeBottom", (0, 0), (1, 0.06), GOLD, extra=[{"type": "AnimatedLayout"}],
                                         children=[image("Fill", (0, 0), (1, 1), GOLD)]),
                                   obj("Rows", [rect((0, 0.06), (1, 0.86)),
                                                {"type": "VerticalLayoutGroup", "spacing": 10, "childControlWidth": True,
                                                 "childControlHeight": False, "childForceExpandWidth": True, "childForceExpandHeight": False,
                                                 "childAlignment": 1, "padding": {"top": 90}}],
                                       [obj("Achievements", [rect((0, 1), (1, 1), (0, 150)),
                                                             {"type": "HorizontalLayoutGroup", "spacing": 12, "childAlignment": 4,
                                                              "childControlWidth": False, "childControlHeight": False,
                                                              "childForceExpandWidth": False, "childForceExpandHeight": False},
                                                             {"type": "LayoutElement", "preferredHeight": 150}], active=False),
                                        obj("Quests", [rect((0, 1), (1, 1), (0, 150)),
                                                       {"type": "HorizontalLayoutGroup", "spacing": 12, "childAlignment": 4,
                                                        "childControlWidth": False, "childControlHeight": False,
                                                        "childForceExpandWidth": False, "childForceExpandHeight": False},
                                                       {"type": "LayoutElement", "preferredHeight": 150}], active=False)])],
                                                active=False)]})
    stats = ["PVEPVPbattles", "Victories", "KnockedOutWeapons", "HandToHandKills", "CompletedQuests", "Achievements1"]
    counters = ["pve", "victories", "koweapons", "hand", "quests", "achievements"]
    lines = []
    for i, key in enumerate(stats):
        y = 0.74 - i * 0.11
        lines.append(obj("Line%d" % i, [rect((0.04, y), (0.58, y + 0.1)), {"type": "UiImage", "color": ROW}],
                         [text("Name", (0.04, 0), (0.7, 1), "", 22, align=3), text("Value", (0.7, 0), (0.96, 1), "0", 24, align=5)]))
    stars = []
    for group, count in (("R25_21", 3), ("R20_16", 4), ("R15_11", 4), ("R10_6", 5), ("R5_1", 5)):
        stars.append(obj(group, [rect((0.1, 0.02), (0.9, 0.2)),
                                 {"type": "HorizontalLayoutGroup", "spacing": 4, "childAlignment": 4, "childControlWidth": False,
                                  "childControlHeight": False, "childForceExpandWidth": False, "childForceExpandHeight": False}],
                         [obj("Star%d" % i, [rect((0.5, 0.5), (0.5, 0.5), (30, 30)), {"type": "UiImage", "sprite": "sprites/Ranks/star.png"},
                                             {"type": "LayoutElement", "preferredWidth": 30, "preferredHeight": 30}])
                          for i in range(count)], active=False))
    badge = {"type": "RankBadge", "badge": "Badge/Emblem", "newRankEffect": "Badge/NewRank"}
    for field, group in (("r25_21", "R25_21"), ("r20_16", "R20_16"), ("r15_11", "R15_11"), ("r10_6", "R10_6"), ("r5_1", "R5_1")):
        count = 3 if group == "R25_21" else 4 if group in ("R20_16", "R15_11") else 5
        badge[field] = ["Badge/%s/Star%d" % (group, i) for i in range(count)]
        badge[field + "Holder"] = "Badge/" + group
    write("StatisticsPanel", {"components": [rect((0.5, 0.5), (0.5, 0.5), (980, 560)), {"type": "UiImage", "color": PANEL},
                                             {"type": "AnimatedLayout"},
                                             {"type": "LocalStatsMenu", "storyImage": "Story", "panel": ".",
                                              "notFinished": "sprites/Ranks/rank_25.png", "finished": "sprites/Ranks/rank_01.png",
                                              "entryNames": stats, "entryStats": counters,
                                              "entryNameTexts": ["Line%d/Name" % i for i in range(len(stats))],
                                              "entryValues": ["Line%d/Value" % i for i in range(len(stats))]}, badge],
                              "children": banner("Indicators", lines + [
                                  obj("Badge", [rect((0.62, 0.3), (0.96, 0.86))], [
                                      text("Caption", (0, 0.88), (1, 1), "", 22, key="PVPRank", path="Badge/Caption"),
                                      image("Emblem", (0.15, 0.22), (0.85, 0.86), "#FFFFFF", "sprites/Ranks/rank_25.png"),
                                      image("NewRank", (0.05, 0.15), (0.95, 0.9), "#FFFFFF40", active=False)] + stars),
                                  text("StoryCaption", (0.62, 0.2), (0.96, 0.28), "", 20, key="TournamentMedal", path="StoryCaption"),
                                  image("Story", (0.72, 0.04), (0.86, 0.2), "#FFFFFF", "sprites/Ranks/rank_25.png")]),
                              "active": False})


if __name__ == "__main__":
    main()

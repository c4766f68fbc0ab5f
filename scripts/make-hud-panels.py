#!/usr/bin/env python3
"""Writes the head-up health panels' templates into assets/prefabs: the left and right panels of an
ordinary match and the deathmatch panel, laid out on the 1280 x 720 head-up canvas.
Run it after changing a panel: python3 scripts/make-hud-panels.py"""
import json
import os

PREFABS = os.path.join(os.path.dirname(__file__), "..", "assets", "prefabs")
PANEL = [268, 70]
DM_PANEL = [200, 56]


def rect(a_min, a_max, pos=None, size=None):
    r = {"type": "RectTransform", "anchorMin": a_min, "anchorMax": a_max, "sizeDelta": size or [0, 0]}
    if pos is not None:
        r["anchoredPosition"] = pos
    return r


def image(name, a_min, a_max, color, active=True, **extra):
    o = {"name": name, "components": [rect(a_min, a_max), dict({"type": "UiImage", "color": color}, **extra)]}
    if not active:
        o["active"] = False
    return o


def bar(name, a_min, a_max, color, amount=1.0):
    return image(name, a_min, a_max, color, imageType=1, fillMethod=0, fillOrigin=0, fillAmount=amount)


def flip(a_min, a_max, mirrored):
    return ([1 - a_max[0], a_min[1]], [1 - a_min[0], a_max[1]]) if mirrored else (a_min, a_max)


def portrait_well(anchors, colour):
    """The hero's portrait as a bust: the figure (160 x 220, head at the top) drawn large in a well
    that shows its head and shoulders only, on the side's colour."""
    a_min, a_max = anchors
    bust = {"name": "Portrait", "components": [
        rect([-0.77, -2.0], [1.77, 1.3]),
        {"type": "UiImage", "color": "#FFFFFF", "preserveAspect": True, "raycastTarget": False}]}
    return {"name": "PortraitWell", "components": [
        rect(a_min, a_max),
        {"type": "UiImage", "color": colour, "sprite": "sprites/UI/Frame.png", "imageType": "Sliced"},
        {"type": "RectMask2D"}], "children": [bust]}


def panel(name, mirrored, portrait):
    """An ordinary panel; the right side's is the left one mirrored, its bar filling from the right."""
    def at(a_min, a_max):
        return flip(a_min, a_max, mirrored)
    fill = {"fillOrigin": 1 if mirrored else 0}
    children = [
        image("Frame", [0, 0], [1, 1], "#FFD24A", active=False),
        image("Back", [0.012, 0.05], [0.988, 0.95], "#141A26D8"),
        portrait_well(at([0.025, 0.08], [0.23, 0.92]), portrait),
        image("BarBack", *at([0.25, 0.56], [0.97, 0.86]), "#2A2A30"),
        dict(bar("Fill", *at([0.25, 0.56], [0.97, 0.86]), "#5BD65B"), components=[
            rect(*at([0.25, 0.56], [0.97, 0.86])),
            dict({"type": "UiImage", "color": "#5BD65B", "imageType": 1, "fillMethod": 0, "fillAmount": 1.0}, **fill)]),
        dict(bar("FillMore", *at([0.25, 0.56], [0.97, 0.86]), "#38C8FF", 0.0), components=[
            rect(*at([0.25, 0.56], [0.97, 0.86])),
            dict({"type": "UiImage", "color": "#38C8FF", "imageType": 1, "fillMethod": 0, "fillAmount": 0.0}, **fill)]),
        {"name": "HP", "components": [rect(*at([0.25, 0.06], [0.6, 0.54])),
                                      {"type": "Text", "text": "100", "fontSize": 26, "bold": True,
                                       "alignment": 5 if mirrored else 3},
                                      {"type": "AnimatedLayout", "unscaledTime": False}]},
        {"name": "Wins", "components": [rect([0.5, 0.5], [0.5, 0.5], [-100 if mirrored else 100, -18], [50, 22])],
         "children": [
             {"name": "Win1", "components": [rect([0, 0], [0.45, 1]),
                                             {"type": "UiImage", "sprite": "sprites/HUD/NoWinIcon.png",
                                              "preserveAspect": True, "enabled": False}]},
             {"name": "Win2", "components": [rect([0.55, 0], [1, 1]),
                                             {"type": "UiImage", "sprite": "sprites/HUD/NoWinIcon.png",
                                              "preserveAspect": True, "enabled": False}]}]},
    ]
    return {"name": name, "components": [
        rect([0, 1], [0, 1], None, PANEL),
        {"type": "LayoutElement", "preferredWidth": PANEL[0], "preferredHeight": PANEL[1]},
        {"type": "HealthUI", "vipFrame": "Frame", "fillImage": "Fill", "fillImageMore": "FillMore",
         "fillGBImage": "BarBack", "healthIcon": "PortraitWell/Portrait", "win1Icon": "Wins/Win1", "win2Icon": "Wins/Win2",
         "hp": "HP", "hpS": "HP"}], "children": children}


def deathmatch_panel():
    return {"name": "HealthPanelDM", "components": [
        rect([0, 1], [0, 1], None, DM_PANEL),
        {"type": "LayoutElement", "preferredWidth": DM_PANEL[0], "preferredHeight": DM_PANEL[1]},
        {"type": "HealthUIDeathmatch", "fillImage": "Fill", "fillGBImage": "BarBack", "healthIcon": "PortraitWell/Portrait",
         "kdPoints": "KD"}], "children": [
        image("Back", [0, 0], [1, 1], "#141A26D0"),
        portrait_well(([0.03, 0.1], [0.27, 0.9]), "#433874"),
        image("BarBack", [0.31, 0.6], [0.97, 0.88], "#2A2A30"),
        bar("Fill", [0.31, 0.6], [0.97, 0.88], "#E8C547"),
        {"name": "KD", "components": [rect([0.31, 0.06], [0.97, 0.54]),
                                      {"type": "Text", "text": "0", "fontSize": 22, "bold": True, "alignment": 3,
                                       "enabled": False}]}]}


if __name__ == "__main__":
    for name, template in [("HealthPanelLeft", panel("HealthPanelLeft", False, "#1F6FB0")),
                           ("HealthPanelRight", panel("HealthPanelRight", True, "#A82620")),
                           ("HealthPanelDM", deathmatch_panel())]:
        with open(os.path.join(PREFABS, name + ".json"), "w") as f:
            json.dump(template, f, indent=1)
            f.write("\n")

#!/usr/bin/env python3
"""Dresses the round-over slide of every arena and lesson scene as a banner: a dark band from edge to
edge with gold rules along it and "ROUND OVER" in the display face, where it was an empty dark box.

The slide is scaled with the camera's zoom when it shows (a closer camera makes it smaller), so the
band is drawn four times the screen's width: at any zoom the game uses it still reaches both edges.
Run from the repository's root; it rewrites only scenes that hold the slide, and only the slide.
"""
import json
import pathlib
import sys

SCENES = pathlib.Path("assets/scenes")
PALETTE = json.loads(pathlib.Path("art/palette.json").read_text())["colours"]
BAND = PALETTE["ink"] + "E6"
RULE = PALETTE["gold"]


def rect(anchor_min, anchor_max, size=(0, 0), position=(0, 0)):
    r = {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max)}
    if size != (0, 0):
        r["sizeDelta"] = list(size)
    if position != (0, 0):
        r["anchoredPosition"] = list(position)
    return r


def rule(name, edge):
    return {"name": name, "components": [rect((0, edge), (1, edge), (0, 10)), {"type": "UiImage", "color": RULE}]}


def dress(slide):
    components = [c for c in slide["components"] if c["type"] not in ("RectTransform", "UiImage")]
    slide["components"] = [rect((-1.5, 0.35), (2.5, 0.65)), {"type": "UiImage", "color": BAND}] + components
    label = {"name": "Label", "components": [
        rect((0, 0), (1, 1)),
        {"type": "Text", "text": "ROUND OVER", "fontSize": 150, "alignment": 4, "wrap": False, "display": True,
         "color": RULE}]}
    slide["children"] = [rule("RuleTop", 0.93), rule("RuleBottom", 0.07), label]


def find_slides(node, found):
    if isinstance(node, dict):
        if node.get("name") == "Slide" and any(c.get("type") == "SlidePanelMiddle" for c in node.get("components", [])):
            found.append(node)
        for value in node.values():
            find_slides(value, found)
    elif isinstance(node, list):
        for value in node:
            find_slides(value, found)


def main():
    changed = 0
    for path in sorted(SCENES.glob("*.json")):
        text = path.read_text()
        if "SlidePanelMiddle" not in text:
            continue
        scene = json.loads(text)
        slides = []
        find_slides(scene, slides)
        for slide in slides:
            dress(slide)
        out = json.dumps(scene, indent=1, ensure_ascii=False) + "\n"
        if out != text:
            path.write_text(out)
            changed += 1
    print(f"dressed the slide in {changed} scenes")


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Every side wall of every arena is drawn down as deep as the arena's ground, and outward, away from
the arena, at least REACH units past its collider: the match camera may lower its view below the
floor and widen it past the level's outline (match/CameraThumbRoom), and a wall must not end in
mid-ground there nor leave a strip of backdrop beyond it. Prints each wall that ends short and exits
1. Run scripts/apply-arena-look.py on a scene to mend it."""
import json
import os
import sys

assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
scenes = os.path.join(assets, "scenes")
REACH = 6.0


def drawn_bottom(o, y=0.0):
    """The lowest edge of the object's and its children's sprite renderers (positions are local)."""
    y += o.get("position", [0, 0])[1]
    lows = [y - c["size"][1] / 2 for c in o.get("components", []) if c["type"] == "SpriteRenderer" and "size" in c]
    lows += [drawn_bottom(child, y) for child in o.get("children", [])]
    return min(lows) if lows else float("inf")


def drawn_across(o, x=0.0):
    """The leftmost and rightmost edges of the object's and its children's sprite renderers."""
    x += o.get("position", [0, 0])[0]
    edges = [(x - c["size"][0] / 2, x + c["size"][0] / 2) for c in o.get("components", [])
             if c["type"] == "SpriteRenderer" and "size" in c]
    edges += [drawn_across(child, x) for child in o.get("children", [])]
    return (min(e[0] for e in edges), max(e[1] for e in edges)) if edges else (float("inf"), float("-inf"))


def own_across(o):
    """The edges of the object's own renderer (its collider's shape)."""
    x = o.get("position", [0, 0])[0]
    size = next(c["size"] for c in o["components"] if c["type"] == "SpriteRenderer" and "size" in c)
    return x - size[0] / 2, x + size[0] / 2


faults = []
for file in sorted(os.listdir(scenes)):
    objects = json.load(open(os.path.join(scenes, file), encoding="utf-8"))["objects"]
    grounds = [drawn_bottom(o) for o in objects if o.get("layer") == "Ground" and o["name"].startswith("Ground")]
    if not grounds:
        continue
    floor = min(grounds)
    for o in objects:
        if o.get("layer") in ("Ground", "Wall") and o["name"].startswith("Wall") and drawn_bottom(o) > floor + 0.01:
            faults.append("%s: %s is drawn down to %.2f, the ground to %.2f" % (file, o["name"], drawn_bottom(o), floor))
    walls = [o for o in objects if o.get("layer") in ("Ground", "Wall") and o["name"].startswith("Wall")
             and any(c["type"] == "SpriteRenderer" and "size" in c for c in o.get("components", []))]
    if len(walls) < 2:
        continue
    xs = [o.get("position", [0, 0])[0] for o in walls]
    for o in walls:
        x = o.get("position", [0, 0])[0]
        if x == min(xs) and own_across(o)[0] - drawn_across(o)[0] < REACH - 0.01:
            faults.append("%s: %s is drawn %.2f left of its collider" % (file, o["name"], own_across(o)[0] - drawn_across(o)[0]))
        if x == max(xs) and drawn_across(o)[1] - own_across(o)[1] < REACH - 0.01:
            faults.append("%s: %s is drawn %.2f right of its collider" % (file, o["name"], drawn_across(o)[1] - own_across(o)[1]))
print("\n".join(faults) or "every wall reaches the ground's depth and beyond the arena")
sys.exit(1 if faults else 0)

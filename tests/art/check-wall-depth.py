#!/usr/bin/env python3
"""Every side wall of every arena is drawn down as deep as the arena's ground: the match camera may
lower its view below the floor (match/CameraThumbRoom), and a wall must not end in mid-ground there.
Prints each wall that ends higher and exits 1. Run scripts/apply-arena-look.py on a scene to mend it."""
import json
import os
import sys

assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
scenes = os.path.join(assets, "scenes")


def drawn_bottom(o, y=0.0):
    """The lowest edge of the object's and its children's sprite renderers (positions are local)."""
    y += o.get("position", [0, 0])[1]
    lows = [y - c["size"][1] / 2 for c in o.get("components", []) if c["type"] == "SpriteRenderer" and "size" in c]
    lows += [drawn_bottom(child, y) for child in o.get("children", [])]
    return min(lows) if lows else float("inf")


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
print("\n".join(faults) or "every wall reaches the ground's depth")
sys.exit(1 if faults else 0)

#!/usr/bin/env python3
"""Gives the fighter's limbs (assets/prefabs/Fighter.json) eight-point outlines in place of their
round-ended colliders. A round-ended collider is simulated as three shapes (a box and two circles),
so every pair of touching limbs is up to nine contacts and every limb three entries in the physics
world's pair search; an outline of the same length and width is one shape. The torso, arms and
thighs have both ends cut at 30 and 90 degrees; a shin spends its points on the heel (every 45
degrees), which the foot rolls over when it walks and jumps, and ends in a point at the knee. Run
scripts/make-bot-templates.py afterwards, which copies the body into every bot and hero template.
Running this again changes nothing: it only replaces CapsuleCollider2D components of these limbs.
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
FIGHTER = os.path.join(ROOT, "assets", "prefabs", "Fighter.json")
# Each limb's corners on its lower and upper end, in degrees from the limb's axis.
EVEN = (-90.0, -30.0, 30.0, 90.0)
SHIN = ((-90.0, -45.0, 0.0, 45.0, 90.0), (-90.0, 0.0, 90.0))
LIMBS = {"Fighter": (EVEN, EVEN), "UpperArmL": (EVEN, EVEN), "LowerArmL": (EVEN, EVEN), "UpperArmR": (EVEN, EVEN),
         "LowerArmR": (EVEN, EVEN), "UpperLegL": (EVEN, EVEN), "UpperLegR": (EVEN, EVEN), "LowerLegL": SHIN,
         "LowerLegR": SHIN}


def outline(size, offset, ends):
    """The corners, counter-clockwise, of an upright capsule of this size around this offset."""
    width, height = abs(size[0]), abs(size[1])
    radius = width / 2
    half = max(height / 2 - radius, 0.0)
    points = []
    for end, angles in zip((-1.0, 1.0), ends):
        for degrees in angles:
            a = math.radians(degrees)
            along = end * (half + radius * math.cos(a))
            across = end * radius * math.sin(a)
            points.append([round(offset[0] + across, 5), round(offset[1] + along, 5)])
    return points[::-1]


def convert(node):
    if node.get("name") in LIMBS:
        for i, c in enumerate(node.get("components", [])):
            if c["type"] != "CapsuleCollider2D":
                continue
            if c.get("direction", "Vertical") != "Vertical":
                raise SystemExit(node["name"] + ": only upright limbs are outlined")
            polygon = {k: v for k, v in c.items() if k not in ("type", "size", "direction", "offset")}
            node["components"][i] = {"type": "PolygonCollider2D",
                                     "points": outline(c["size"], c.get("offset", [0, 0]), LIMBS[node["name"]]),
                                     **polygon}
    for child in node.get("children", []):
        convert(child)


def main():
    fighter = json.load(open(FIGHTER))
    convert(fighter)
    with open(FIGHTER, "w") as f:
        json.dump(fighter, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()

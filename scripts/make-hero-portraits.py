#!/usr/bin/env python3
"""Writes the versus screen's hero portraits into assets/sprites/Heroes as PNGs: each hero's stick
figure standing in its fighting pose, the torso in the hero's colour (read from its bot template,
assets/prefabs/Bot_<Hero>.json), with a soft shadow disc at its feet. Drawn here, anti-aliased, so
that no image tool is needed. Run it after adding a hero: python3 scripts/make-hero-portraits.py"""
import glob
import json
import os

from pngfile import write_png

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets")
OUT = os.path.join(ROOT, "sprites", "Heroes")
W, H = 160, 220
LIMB = (242, 242, 242)
FIST = (255, 211, 77)
OUTLINE = (48, 48, 48)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1)))
    return ((px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2) ** 0.5


def figure(torso):
    """The shapes back to front: (signed distance function, colour)."""
    def capsule(ax, ay, bx, by, r):
        return lambda x, y: segment_distance(x, y, ax, ay, bx, by) - r

    def disc(cx, cy, r):
        return lambda x, y: ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 - r

    def ellipse(cx, cy, rx, ry):
        return lambda x, y: (((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2) ** 0.5 - 1

    grey = tuple(int(c * 0.78) for c in LIMB)
    return [
        (ellipse(80, 206, 50, 8), (0, 0, 0, 70)),
        (capsule(86, 128, 104, 166, 8), grey + (255,)),  # back leg, thigh and shin
        (capsule(104, 166, 100, 200, 8), grey + (255,)),
        (capsule(92, 78, 116, 104, 7), grey + (255,)),   # back arm, up in guard
        (capsule(116, 104, 112, 72, 7), grey + (255,)),
        (disc(112, 68, 10), FIST + (255,)),
        (capsule(74, 128, 62, 168, 8), LIMB + (255,)),   # front leg
        (capsule(62, 168, 58, 202, 8), LIMB + (255,)),
        (capsule(80, 76, 80, 128, 17), torso + (255,)),  # torso
        (capsule(70, 80, 46, 106, 7), LIMB + (255,)),    # front arm, fist forward
        (capsule(46, 106, 34, 80, 7), LIMB + (255,)),
        (disc(32, 74, 11), FIST + (255,)),
        (disc(84, 40, 24), LIMB + (255,)),               # head
        (capsule(70, 34, 80, 37, 2.5), OUTLINE + (255,)),  # the eye and its brow
        (capsule(73, 29, 83, 27, 2), OUTLINE + (255,)),
    ]


def over(dst, src, coverage):
    a = src[3] / 255 * coverage
    out_a = a + dst[3] / 255 * (1 - a)
    if out_a <= 0:
        return (0, 0, 0, 0)
    rgb = tuple((src[i] * a + dst[i] * dst[3] / 255 * (1 - a)) / out_a for i in range(3))
    return tuple(int(round(c)) for c in rgb) + (int(round(out_a * 255)),)


def draw(torso):
    shapes = figure(torso)
    rows = []
    for y in range(H):
        row = []
        for x in range(W):
            px = (0, 0, 0, 0)
            for sdf, colour in shapes:
                d = sdf(x + 0.5, y + 0.5)
                # Shapes drawn as distances to their edge: a one-pixel ramp anti-aliases the rim,
                # and the outline ring gives every shape its dark edge.
                if d < 1.5:
                    px = over(px, OUTLINE + (colour[3],), max(0.0, min(1.0, 1.5 - d)))
                if d < 0.5:
                    px = over(px, colour, max(0.0, min(1.0, 0.5 - d)) if d > -0.5 else 1.0)
            row.append(px)
        rows.append(row)
    return rows


def hero_colours():
    colours = {}
    for path in sorted(glob.glob(os.path.join(ROOT, "prefabs", "Bot_*.json"))):
        data = json.load(open(path))
        hero = os.path.basename(path)[len("Bot_"):-len(".json")]
        for component in data.get("components", []):
            if component.get("type") == "SpriteRenderer" and "color" in component:
                text = component["color"].lstrip("#")
                colours[hero] = tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))
    return colours


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for hero, colour in hero_colours().items():
        write_png(os.path.join(OUT, hero + ".png"), draw(colour))
        print("wrote", hero)

#!/usr/bin/env python3
"""Writes each hero's portrait as vector art, art/heroes/<Hero>.svg, from the shapes of its bot
template (assets/prefabs/Bot_<Hero>.json on assets/prefabs/Fighter.json's body, with its look) in the
store card's fighting pose (the pose of the figure in assets/prefabs/HeroCard.json), and its results
screen figures standing, cheering and losing (art/heroes/<Hero><Pose>.svg), lists them in art/art.json
(160 x 220 portraits in assets/sprites/Heroes for the versus screen and the head-up panels, 192 x 256
figures in assets/sprites/Results/Heroes for the results screen's EndHero_<Hero> templates) and
rasterises them with scripts/build-art.py. Run it after changing a hero's look:
  python3 scripts/make-hero-portraits.py"""
import json
import math
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PREFABS = os.path.join(ROOT, "assets", "prefabs")
ART = os.path.join(ROOT, "art")
W, H = 160, 220
OUTLINE = "#1B1030"


def load(name):
    return json.load(open(os.path.join(PREFABS, name + ".json")))


def resolve(data):
    """A template as a tree of {name, position, rotation, scale, renderer, children}, its base
    template's tree with the overrides and additions of the file applied."""
    if "prefab" in data:
        tree = resolve(load(data["prefab"]))
    else:
        tree = {"name": data.get("name", ""), "position": [0, 0], "rotation": 0, "scale": [1, 1],
                "renderer": None, "children": []}
    for key in ("position", "rotation", "scale"):
        if key in data:
            tree[key] = data[key]
    for c in data.get("components", []):
        if c["type"] == "SpriteRenderer":
            tree["renderer"] = dict(tree["renderer"] or {}, **{k: v for k, v in c.items() if k != "type"})
    for child in data.get("children", []):
        if child.get("extend"):
            node = tree
            for part in child["name"].split("/"):
                node = next(n for n in node["children"] if n["name"] == part)
            merged = resolve({k: v for k, v in child.items() if k not in ("name", "extend", "position")})
            if merged["renderer"]:
                node["renderer"] = dict(node["renderer"] or {}, **merged["renderer"])
            node["children"] += merged["children"]
        else:
            tree["children"].append(resolve(child))
    return tree


def matrix(position, rotation, scale):
    a = math.radians(rotation)
    c, s = math.cos(a), math.sin(a)
    return (c * scale[0], s * scale[0], -s * scale[1], c * scale[1], position[0], position[1])


def multiply(m, n):
    a, b, c, d, e, f = m
    a2, b2, c2, d2, e2, f2 = n
    return (a * a2 + c * b2, b * a2 + d * b2, a * c2 + c * d2, b * c2 + d * d2, a * e2 + c * f2 + e, b * e2 + d * f2 + f)


def shapes(tree, pose):
    out = []

    def walk(node, parent, order):
        p = pose.get(node["name"])
        position, rotation = (p["position"], p["rotation"]) if p else (node["position"], node["rotation"])
        m = multiply(parent, matrix(position, rotation, node.get("scale", [1, 1])))
        r = node["renderer"]
        if r and r.get("shape"):
            out.append((r.get("sortingOrder", 0), len(out), m, r))
        for child in node["children"]:
            walk(child, m, order)

    walk(tree, (1, 0, 0, 1, 0, 0), 0)
    out.sort(key=lambda s: (s[0], s[1]))
    return out


def svg_shape(m, r):
    colour = r.get("color", "#FFFFFF")
    opacity = ""
    if len(colour) == 9:
        opacity = ' fill-opacity="%.3f"' % (int(colour[7:9], 16) / 255)
        colour = colour[:7]
    t = 'transform="matrix(%s)"' % " ".join("%.5f" % v for v in m)
    style = 'fill="%s"%s stroke="%s" stroke-width="0.018" stroke-linejoin="round"' % (colour, opacity, OUTLINE)
    shape, size = r["shape"], r.get("size", [1, 1])
    if shape == "Polygon":
        pts = " ".join("%.4f,%.4f" % (x, y) for x, y in r.get("points", []))
        return '<polygon %s %s points="%s"/>' % (t, style, pts)
    if shape == "Circle":
        return '<ellipse %s %s cx="0" cy="0" rx="%.4f" ry="%.4f"/>' % (t, style, size[0] / 2, size[1] / 2)
    radius = min(size) / 2 if shape == "Capsule" else r.get("cornerRadius", 0)
    return '<rect %s %s x="%.4f" y="%.4f" width="%.4f" height="%.4f" rx="%.4f"/>' % (
        t, style, -size[0] / 2, -size[1] / 2, size[0], size[1], radius)


def portrait(hero, pose):
    tree = resolve(load("Bot_" + hero))
    body = "\n    ".join(svg_shape(m, r) for _, _, m, r in shapes(tree, pose))
    # World units to pixels: the figure (about 2.1 units high with its hat) fills the picture.
    scale = 80
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '  <!-- %s in the store card\'s pose; written by scripts/make-hero-portraits.py from its template. -->\n'
            '  <ellipse cx="80" cy="206" rx="50" ry="8" fill="#000000" fill-opacity="0.3"/>\n'
            '  <g transform="translate(80 110) scale(%d -%d)">\n    %s\n  </g>\n</svg>\n') % (W, H, W, H, hero, scale, scale, body)


def limb_pose(shoulder, upper, lower, bone, names):
    """The two parts of a limb hanging from `shoulder`, the upper part turned `upper` degrees (0 hangs
    straight down, positive swings forward) and the lower one `lower` degrees."""
    a = math.radians(upper)
    joint = [shoulder[0] + bone * math.sin(a), shoulder[1] - bone * math.cos(a)]
    return {names[0]: {"position": list(shoulder), "rotation": upper}, names[1]: {"position": joint, "rotation": lower}}


def body_pose(arms, legs, head=None):
    """A whole pose: arms and legs as ((upper, lower) right, (upper, lower) left)."""
    pose = {}
    pose.update(limb_pose((0, 0.26), arms[0][0], arms[0][1], 0.30, ("UpperArmR", "LowerArmR")))
    pose.update(limb_pose((0, 0.26), arms[1][0], arms[1][1], 0.30, ("UpperArmL", "LowerArmL")))
    pose.update(limb_pose((0, -0.3), legs[0][0], legs[0][1], 0.42, ("UpperLegR", "LowerLegR")))
    pose.update(limb_pose((0, -0.3), legs[1][0], legs[1][1], 0.42, ("UpperLegL", "LowerLegL")))
    if head:
        pose["Head"] = head
    return pose


# The results screen's figures: standing, cheering, hanging its head.
RESULT_POSES = {
    "Stand": body_pose(((15, 10), (-12, -8)), ((8, 4), (-8, -4))),
    "Win": body_pose(((160, 172), (-150, -165)), ((14, 6), (-14, -6))),
    "Lose": body_pose(((4, -4), (-6, -10)), ((28, -12), (-6, -24)), {"position": [0.05, 0.5], "rotation": -28}),
}
RESULT_W, RESULT_H = 192, 256


def result_figure(hero, pose_name):
    tree = resolve(load("Bot_" + hero))
    body = "\n    ".join(svg_shape(m, r) for _, _, m, r in shapes(tree, RESULT_POSES[pose_name]))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '  <!-- %s on the results screen (%s); written by scripts/make-hero-portraits.py from its template. -->\n'
            '  <g transform="translate(96 132) scale(100 -100)">\n    %s\n  </g>\n</svg>\n') % (
                RESULT_W, RESULT_H, RESULT_W, RESULT_H, hero, pose_name, body)


def card_pose():
    card = load("HeroCard")
    found = {}

    def walk(o):
        for c in o.get("components", []):
            if c["type"] == "UiFigure":
                found.update({p["part"]: p for p in c.get("pose", [])})
        for ch in o.get("children", []):
            walk(ch)

    walk(card)
    return found


def main():
    os.makedirs(os.path.join(ART, "heroes"), exist_ok=True)
    listing_path = os.path.join(ART, "art.json")
    listing = json.load(open(listing_path))
    listing["pictures"] = [p for p in listing["pictures"] if not p["svg"].startswith("heroes/")]
    pose = card_pose()
    for path in sorted(os.listdir(PREFABS)):
        if not path.startswith("Bot_"):
            continue
        hero = path[len("Bot_"):-len(".json")]
        with open(os.path.join(ART, "heroes", hero + ".svg"), "w") as f:
            f.write(portrait(hero, pose))
        listing["pictures"].append({"svg": "heroes/%s.svg" % hero, "png": "sprites/Heroes/%s.png" % hero})
        for pose_name in RESULT_POSES:
            with open(os.path.join(ART, "heroes", "%s%s.svg" % (hero, pose_name)), "w") as f:
                f.write(result_figure(hero, pose_name))
            listing["pictures"].append({"svg": "heroes/%s%s.svg" % (hero, pose_name),
                                        "png": "sprites/Results/Heroes/%s%s.png" % (hero, pose_name)})
    with open(listing_path, "w") as f:
        json.dump(listing, f, indent=1)
        f.write("\n")
    subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "build-art.py")], check=True)


if __name__ == "__main__":
    main()

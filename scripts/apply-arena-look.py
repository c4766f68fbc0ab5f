#!/usr/bin/env python3
"""Gives every arena its setting's look (city, asia, fantasy, space; the setting is the scene's
LevelSettingInfo, the practice arena is city):

- a backdrop: the template assets/prefabs/Backdrop_<setting>.json (written here), two endless rows
  of pictures (far, near) that follow the camera at different rates before the sky's colour (the
  main camera's background); a level scene places it
  as {"name": "Backdrop", "prefab": "Backdrop_<setting>"} at the origin (the ground's top at y 0);
- the solid shapes on the "Ground" layer drawn with the setting's tiles: the ground (with its depth
  below it), walls, platforms (0.45 units high or less) and blocks.

It also sets the match camera's framing: the fighters fill less of the view (FRAMING), a
"CameraThumbRoom" (match/CameraThumbRoom) after the confiner lowers the view while a fighter stands
over a stick's zone in the screen's lower corners, so that it stands clear of the thumbs at every
screen shape, and a "FloorAnchor" (match/CameraFloorAnchor) in the camera's group keeps the floor
in view while they jump.

The pictures come from art/arenas/<setting>/*.svg (listed in art/art.json; run scripts/build-art.py).
A new level needs nothing but its LevelSettingInfo and its solid shapes: run
  python3 scripts/apply-arena-look.py [SCENE_FILE...]   (no files: every scene)
A run on an unchanged tree changes no file; --check writes nothing and lists what a run would change
(the test ArenasWearTheirLook)."""
import json
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
ASSETS = os.path.join(ROOT, "assets")
ART = os.path.join(ROOT, "art")
SETTINGS = ("city", "asia", "fantasy", "space")
LAYERS = ("Far", "Near")
TILES = ("Ground", "Fill", "Platform", "Wall", "Crate")
# The backdrop's rows, back to front: their pictures' pixels per unit, how much of the camera's
# motion they follow (x, y) and where their bottom edge stands at rest (the camera at 2.6): just
# below the ground's top, so that they rise from behind it. The pictures hold only their rows'
# bands (transparent sky costs as much to draw as anything), and the sky is the camera's own colour.
ROWS = {"Far": (96, (0.75, 0.8)), "Near": (80, (0.45, 0.5))}
ROW_BOTTOM, CAMERA_REST = -0.6, 2.6
SKY = {"city": "#24335E", "asia": "#E07A5F", "fantasy": "#3C96A0", "space": "#140C30"}
DEPTH = 6.0  # the ground's drawn depth below its collider
OUTER = 8.0  # how far a side wall is drawn beyond its collider, away from the arena
# The match camera: the share of the view the framed group fills and the view's offset from it.
FRAMING = {"groupFramingSize": 0.45, "offset": [0, 0.3]}


def sprite_path(setting, name):
    return "sprites/Arena/%s/%s.png" % (setting.capitalize(), name)


# With --check nothing is written: the files a run would change are listed here.
CHECK = {"on": False, "would": []}


def write_if_changed(path, text, label):
    """Writes `text` to `path` only when the file holds something else (a run on an unchanged tree
    changes no file)."""
    try:
        if open(path, encoding="utf-8").read() == text:
            return
    except FileNotFoundError:
        pass
    if CHECK["on"]:
        CHECK["would"].append(os.path.relpath(path, ROOT))
        return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    print(label, os.path.relpath(path, ROOT))


def register_art():
    """Lists the arenas' pictures in art/art.json as one block where the block stood (at the end
    the first time), the other scripts' pictures before and after it kept in their places."""
    path = os.path.join(ART, "art.json")
    listing = json.load(open(path))
    arenas = []
    for setting in SETTINGS:
        for name in LAYERS + TILES:
            svg = "arenas/%s/%s.svg" % (setting, name)
            if os.path.exists(os.path.join(ART, svg)):
                arenas.append({"svg": svg, "png": sprite_path(setting, name)})
    pictures = listing["pictures"]
    others = [p for p in pictures if not p["svg"].startswith("arenas/")]
    # No arena picture stands before the first one: its place in the list is its place among the others.
    at = next((i for i, p in enumerate(pictures) if p["svg"].startswith("arenas/")), len(others))
    listing["pictures"] = others[:at] + arenas + others[at:]
    write_if_changed(path, json.dumps(listing, indent=1) + "\n", "listed the arenas' pictures in")


def picture_height(setting, layer):
    """The height of a row's picture in pixels (its source's own)."""
    text = open(os.path.join(ART, "arenas", setting, layer + ".svg")).read()
    return float(re.search(r'<svg[^>]* height="([0-9.]+)"', text).group(1))


def backdrop(setting):
    children = []
    for order, layer in enumerate(LAYERS):
        ppu, factor = ROWS[layer]
        centre = ROW_BOTTOM - factor[1] * CAMERA_REST + picture_height(setting, layer) / ppu / 2
        copies = [{"name": "%s%d" % (layer, i), "components": [
            {"type": "SpriteRenderer", "sprite": sprite_path(setting, layer), "pixelsPerUnit": ppu,
             "sortingLayerName": "Background", "sortingOrder": order}]} for i in range(3)]
        children.append({"name": layer + "Row", "position": [0, round(centre, 3)], "children": [
            {"name": layer, "components": [
                {"type": "SpriteCycle", "spriteRenderers": ["%sRow/%s/%s" % (layer, layer, c["name"]) for c in copies],
                 "offset": 1.0 / 3.0},
                {"type": "SpriteCycleParallax", "factor": list(factor)}], "children": copies}]})
    return {"name": "Backdrop_" + setting, "children": children}


def tile(setting, name, size):
    """A tiled renderer of a setting's tile fitted to the short side of `size`."""
    pixels = 40 if name == "Platform" else 128
    return {"sprite": sprite_path(setting, name), "drawMode": "Tiled", "shape": "Image", "color": "#FFFFFF",
            "pixelsPerUnit": round(pixels / max(min(size), 0.05), 3), "size": size}


def role(name, size):
    if name.startswith(("Ground", "Roof")):
        return "Ground"
    if name.startswith("Wall"):
        return "Wall"
    if size[1] <= 0.45:
        return "Platform"
    return "Block"


def ground_bottom(objects):
    """The lowest drawn edge of the scene's ground (its collider's bottom less the drawn depth)."""
    bottoms = []
    for o in objects:
        renderer = next((c for c in o.get("components", []) if c["type"] == "SpriteRenderer"), None)
        if o.get("layer") == "Ground" and renderer and "size" in renderer and role(o["name"], renderer["size"]) == "Ground":
            bottoms.append(o.get("position", [0, 0])[1] - renderer["size"][1] / 2 - DEPTH)
    return min(bottoms) if bottoms else None


def wall_middle(objects):
    """The x halfway between the scene's outermost side walls (the arena's middle), or None."""
    xs = [o.get("position", [0, 0])[0] for o in objects
          if o.get("layer") in ("Ground", "Wall") and o["name"].startswith("Wall")
          and any(c["type"] == "SpriteRenderer" for c in o.get("components", []))]
    return (min(xs) + max(xs)) / 2 if len(xs) > 1 else None


def dress(o, setting, bottom, middle=None):
    renderer = next((c for c in o.get("components", []) if c["type"] == "SpriteRenderer"), None)
    if o.get("layer") not in ("Ground", "Wall") or not renderer or "size" not in renderer:
        return
    size = renderer["size"]
    # A shape of the "Wall" layer (the tutorials' walls and their sinking gate) is a wall.
    kind = "Wall" if o.get("layer") == "Wall" else role(o["name"], size)
    if kind == "Block":
        kind = "Crate" if setting == "city" else "Wall"
    if kind == "Ground":
        # The ground's own tile keeps its top edge one unit high, whatever the collider's height.
        renderer.update(tile(setting, "Ground", [size[0], 1.0]))
        renderer["pixelsPerUnit"] = 128
        renderer["size"] = [size[0], size[1]]
        o["children"] = [c for c in o.get("children", []) if c.get("name") != "Depth"] + [
            {"name": "Depth", "position": [0, -size[1] / 2 - DEPTH / 2], "components": [
                dict(tile(setting, "Fill", [size[0], DEPTH]), type="SpriteRenderer", pixelsPerUnit=128,
                     sortingOrder=renderer.get("sortingOrder", 0))]}]
    else:
        renderer.update(tile(setting, kind, size))
    if kind == "Wall" and o["name"].startswith("Wall"):
        # A side wall goes on down as deep as the ground is drawn, so that a view lowered below the
        # floor (match/CameraThumbRoom) never shows it ending in the ground's depth.
        o["children"] = [c for c in o.get("children", []) if c.get("name") not in ("Depth", "Outer")]
        wall_bottom = o.get("position", [0, 0])[1] - size[1] / 2
        if bottom is not None and wall_bottom - bottom > 0.01:
            deep = round(wall_bottom - bottom, 3)
            o["children"].append({"name": "Depth", "position": [0, round(-size[1] / 2 - deep / 2, 3)], "components": [
                dict(tile(setting, "Wall", [size[0], deep]), type="SpriteRenderer",
                     sortingOrder=renderer.get("sortingOrder", 0) + 1)]})
        # And outward, away from the arena, from its top down as deep: a view widened or lowered
        # past the level's outline shows more wall instead of a strip of backdrop beyond it.
        x = o.get("position", [0, 0])[0]
        if middle is not None and abs(x - middle) > 0.01:
            side = 1 if x > middle else -1
            low = min(wall_bottom, bottom) if bottom is not None else wall_bottom
            high = round(size[1] / 2 - (low - o.get("position", [0, 0])[1]), 3)
            o["children"].append({"name": "Outer", "position": [
                round(side * (size[0] + OUTER) / 2, 3), round(size[1] / 2 - high / 2, 3)], "components": [
                dict(tile(setting, "Wall", size), size=[OUTER, high], type="SpriteRenderer",
                     sortingOrder=renderer.get("sortingOrder", 0) + 1)]})
        if not o["children"]:
            del o["children"]


def frame_camera(objects):
    names = {o.get("name") for o in objects}
    if "CM Camera" not in names or "CameraGroup" not in names:
        return objects
    for o in objects:
        if o.get("name") == "CM Camera":
            for c in o.get("components", []):
                if c["type"] == "VirtualCamera":
                    c.setdefault("framing", {}).update(FRAMING)
            # After the confiner: the fighters kept clear of the sticks' zones (match/CameraThumbRoom).
            comps = [c for c in o["components"] if c["type"] != "CameraThumbRoom"]
            at = next((i + 1 for i, c in enumerate(comps) if c["type"] == "CameraCustomConfiner"), len(comps))
            comps.insert(at, {"type": "CameraThumbRoom", "group": "CameraGroup"})
            o["components"] = comps
    objects = [o for o in objects if o.get("name") != "FloorAnchor"]
    at = next(i for i, o in enumerate(objects) if o.get("name") == "CameraGroup") + 1
    objects.insert(at, {"name": "FloorAnchor", "components": [{"type": "CameraFloorAnchor", "group": "CameraGroup"}]})
    return objects


def apply(path, setting):
    text = open(path, encoding="utf-8").read()
    scene = json.loads(text)
    objects = [o for o in scene["objects"] if o.get("name") != "Backdrop"]
    bottom, middle = ground_bottom(objects), wall_middle(objects)
    for o in objects:
        dress(o, setting, bottom, middle)
        if o.get("name") == "Main Camera":
            for c in o.get("components", []):
                if c["type"] == "Camera":
                    c["backgroundColor"] = SKY[setting]
    objects = frame_camera(objects)
    objects.insert(1, {"name": "Backdrop", "prefab": "Backdrop_" + setting})
    scene["objects"] = objects
    write_if_changed(path, json.dumps(scene, indent=1, ensure_ascii=False) + "\n", "dressed")


def main():
    args = sys.argv[1:]
    if "--check" in args:
        CHECK["on"] = True
        args.remove("--check")
    register_art()
    for setting in SETTINGS:
        write_if_changed(os.path.join(ASSETS, "prefabs", "Backdrop_%s.json" % setting),
                         json.dumps(backdrop(setting), indent=1) + "\n", "wrote")
    scenes = os.path.join(ASSETS, "scenes")
    paths = [os.path.abspath(p) for p in args] or [os.path.join(scenes, f) for f in sorted(os.listdir(scenes))]
    for path in paths:
        file = os.path.basename(path)
        scene = json.load(open(path))
        info = next((c for o in scene["objects"] for c in o.get("components", []) if c["type"] == "LevelSettingInfo"), None)
        setting = info.get("levelSetting", "asia") if info else ("city" if file == "PracticeArena.json" else None)
        if setting in SETTINGS:
            apply(path, setting)
    if CHECK["would"]:
        for path in CHECK["would"]:
            print("would change", path)
        print("the arenas do not wear their looks as this script gives them (run it without --check)")
        sys.exit(1)


if __name__ == "__main__":
    main()

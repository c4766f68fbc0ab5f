#!/usr/bin/env python3
"""Writes the pickups' templates under assets/prefabs: the four shield pickups, the jet, ameba and
anti-gravity boosts and the first-aid kit (Pickup_<Kind>), the shield bubbles each kind wears
(Bubble_<kind>, listed in the tuning asset's shieldEffects), the jet pack's picture (JetPack), the
ameba (Ameba), the hero specials' objects the tuning asset's "specials" names (WWShield,
WitcherShield, SpecialShield, SpecialShieldHit, Teleport, PortalExplosion, HarleyHit, HarleyGround),
Jack's bullet (JackBullet) and the homing projectiles (CrabBullet, DragonBullet). It also gives every
hero's player and bot template its SpecialsCon, Harley Quinn's her hammer and Jack Sparrow's his
shots. scripts/make-bot-templates.py runs it after writing the heroes' templates. Run it again after
changing a look here; it rewrites only these files and the SpecialsCon entries."""
import json
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PREFABS = os.path.join(ROOT, "assets", "prefabs")
SETTINGS = os.path.join(ROOT, "assets", "Settings", "LevelSettings.json")

SPECIALS = {"PoisonIvy", "Aquaman", "Witcher", "WonderWoman", "HarleyQueen", "Rick", "Deadpool", "JackSparrow"}


def write(name, data):
    with open(os.path.join(PREFABS, name + ".json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def particles(colour, count=24, duration=0.4, speed=(1.0, 3.0), size=(0.06, 0.16), radius=0.5, looping=False,
              rate=0, lifetime=(0.2, 0.5), order=9, play=False):
    return {"type": "ParticleSystem", "sortingOrder": order,
            "main": {"duration": duration, "looping": looping, "startLifetime": list(lifetime),
                     "startSpeed": list(speed), "startSize": list(size), "startColor": colour,
                     "maxParticles": max(count * 2, 40), "playOnAwake": play},
            "emission": {"enabled": True, "rateOverTime": rate,
                         "bursts": [] if looping else [{"time": 0, "count": count}]},
            "shape": {"enabled": True, "shapeType": 0, "radius": radius}}


def effect_child(name, colour, **kw):
    return {"name": name, "components": [particles(colour, **kw), {"type": "EffectPlayer", "effect": name}]}


def sprite(shape, size, colour, order, **extra):
    c = {"type": "SpriteRenderer", "shape": shape, "size": size, "color": colour, "sortingOrder": order}
    c.update(extra)
    return c


# --- The bubbles ---------------------------------------------------------------------------------
BUBBLE_RADIUS = 1.05


def bubble(kind, component, colour, rim, look_children, collider=None, tag=None, fields=None):
    comp = {"type": component, "mainEffect": "Look", "hitEffect": "Hit", "endEffect": "End",
            "attackEffect": "Attack", "charHit": "Sting"}
    comp.update(fields or {})
    node = {"name": "Bubble_" + kind, "layer": "Shield", "active": False,
            "components": [collider or {"type": "CircleCollider2D", "isTrigger": True, "radius": BUBBLE_RADIUS,
                                        "density": 0},
                           comp],
            "children": [
                {"name": "Look", "components": [sprite("Circle", [BUBBLE_RADIUS * 2] * 2, colour, 9)],
                 "children": [{"name": "Rim", "components": [ring(BUBBLE_RADIUS, 0.07, rim, 9)]}] + look_children},
                effect_child("Hit", rim, count=14, speed=[0.5, 1.5], radius=BUBBLE_RADIUS),
                effect_child("End", rim, count=40, duration=0.45, speed=[1.5, 4.0], radius=BUBBLE_RADIUS),
                effect_child("Attack", "#FFF36B", count=18, speed=[2.0, 5.0], radius=0.3),
                effect_child("Sting", "#E0483D", count=12, speed=[1.0, 3.0], radius=0.2),
            ]}
    if tag:
        node["tag"] = tag
    return node


def ring(radius, width, colour, order, points=48):
    """A thin closed line around the bubble: its edge shows while the fighter inside stays visible
    (a filled disc there covered the fighter)."""
    import math
    pts = [[round(radius * math.cos(2 * math.pi * i / points), 4), round(radius * math.sin(2 * math.pi * i / points), 4)]
           for i in range(points)]
    alpha = int(colour[7:9], 16) / 255 if len(colour) == 9 else 1.0
    return {"type": "LineRenderer", "positions": pts, "useWorldSpace": False, "loop": True, "startWidth": 1,
            "endWidth": 1, "widthMultiplier": width, "sortingOrder": order,
            "colorGradient": {"colorKeys": [{"color": colour[:7], "time": 0}, {"color": colour[:7], "time": 1}],
                              "alphaKeys": [{"alpha": round(alpha, 3), "time": 0}, {"alpha": round(alpha, 3), "time": 1}]}}


def thorn_children(radius, inner, n, colour):
    """One small triangle per thorn around the edge (a filled star would cover the fighter)."""
    import math
    out = []
    for i in range(n):
        a, d = 2 * math.pi * i / n, math.pi / n * 0.6
        pts = [[round(inner * math.cos(a - d), 4), round(inner * math.sin(a - d), 4)],
               [round(radius * math.cos(a), 4), round(radius * math.sin(a), 4)],
               [round(inner * math.cos(a + d), 4), round(inner * math.sin(a + d), 4)]]
        out.append({"name": "Thorn%d" % i, "components": [sprite("Polygon", [1, 1], colour, 8, points=pts)]})
    return out


def crackle():
    bolts = []
    for i, (x, y, r) in enumerate([(-0.55, 0.45, 20), (0.6, 0.3, -35), (0.1, -0.7, 80), (-0.4, -0.35, 140)]):
        bolts.append({"name": "Bolt%d" % i, "position": [x, y], "rotation": r, "components": [
            sprite("Polygon", [1, 1], "#FFF36BE0", 10,
                   points=[[-0.22, 0.0], [-0.05, 0.06], [-0.02, -0.02], [0.22, 0.04], [0.04, -0.05], [0.01, 0.03]])]})
    return bolts


def write_bubbles():
    # The fill is faint and the edge a thin line, so the fighter inside stays plain to see.
    write("Bubble_basic", bubble("basic", "BasicShield", "#5BB8FF24", "#9AD6FFD0", []))
    write("Bubble_shock", bubble("shock", "LightningShield", "#FFE14A1E", "#FFE14AD0", crackle(),
                                 fields={"attackOffsetHolder": "Attack"}))
    write("Bubble_thorns", bubble("thorns", "SpinesShield", "#7BC96F1E", "#3E7D33D0",
                                  thorn_children(BUBBLE_RADIUS + 0.22, BUBBLE_RADIUS - 0.02, 14, "#3E7D33D0"),
                                  collider={"type": "CapsuleCollider2D", "isTrigger": True, "size": [1.5, 1.9],
                                            "density": 0}))
    write("Bubble_mirror", bubble("mirror", "MirrorShield", "#DDE6F028", "#F5F8FFE0", [
        {"name": "Shine", "position": [-0.45, 0.5], "rotation": 35, "components": [
            sprite("Capsule", [0.18, 0.6], "#FFFFFF90", 10)]}], tag="mirrorShield"))


# --- The pickups ---------------------------------------------------------------------------------
def pickup(name, component, icon_children, colour, extra_components=None, solid=True):
    comps = [{"type": "NetworkView"},
             {"type": "Rigidbody2D", "mass": 0.3, "gravityScale": 2, "angularDrag": 2, "constraints": 4}]
    # The solid box lies on the layer "Pickup", which meets the ground, walls and fighters but neither
    # guns nor other pickups: pickups dropped at one spot lie side by side and go to sleep instead of
    # piling into towers that never settle. The trigger stays on "Gun", so fields and takers see it.
    solid_child = [{"name": "Solid", "layer": "Pickup", "components": [
        {"type": "BoxCollider2D", "size": [0.5, 0.5], "material": {"friction": 0.8}}]}] if solid else []
    comps.append({"type": "CircleCollider2D", "isTrigger": True, "radius": 0.42})
    comps.append(sprite("RoundedRectangle", [0.56, 0.56], colour, 3))
    comps += extra_components or []
    comps.append(component)
    return {"name": name, "layer": "Gun", "components": comps,
            "children": solid_child + icon_children + [{"name": "Glow", "components": [
                particles("#FFFFFF80", looping=True, rate=6, speed=[0.1, 0.4], size=[0.04, 0.09], radius=0.35,
                          lifetime=[0.6, 1.0], order=2, play=True)]}]}


def shield_icon(colour, inner):
    return [{"name": "Icon", "components": [sprite("Polygon", [1, 1], colour, 4, points=[
        [-0.17, 0.16], [0.0, 0.21], [0.17, 0.16], [0.15, -0.04], [0.0, -0.2], [-0.15, -0.04]])]},
            {"name": "Mark", "components": [sprite("Circle", [0.12, 0.12], inner, 5)]}]


def write_pickups():
    for kind, colour, inner in [("basic", "#5BB8FF", "#FFFFFF"), ("shock", "#FFD23A", "#7A5A00"),
                                ("thorns", "#5FAF52", "#1F4A19"), ("mirror", "#D7DEE8", "#6C7A8C")]:
        write("Pickup_Shield" + kind.capitalize(),
              pickup("Pickup_Shield" + kind.capitalize(), {"type": "Shield", "shieldType": kind},
                     shield_icon(colour, inner), "#2A3440"))
    write("Pickup_FirstAid", pickup("Pickup_FirstAid", {"type": "FirstAid"}, [
        {"name": "CrossH", "components": [sprite("Rectangle", [0.32, 0.1], "#E03A3A", 4)]},
        {"name": "CrossV", "components": [sprite("Rectangle", [0.1, 0.32], "#E03A3A", 4)]}], "#F4F4F4"))
    write("Pickup_Jet", pickup("Pickup_Jet", {"type": "Boost", "boostType": "Jet", "propertyes": {
        "JetSpritePrefab": "JetPack", "JetSpritePrefabLocalPosition": [-0.18, 0.05],
        "JetSpritePrefabScale": [1, 1]}}, [
        {"name": "Tank", "components": [sprite("Capsule", [0.16, 0.36], "#9AA3AE", 4)]},
        {"name": "Flame", "position": [0, -0.22], "components": [sprite("Circle", [0.12, 0.12], "#FF8A2A", 4)]}],
        "#34424F"))
    write("Pickup_Ameba", pickup("Pickup_Ameba", {"type": "Boost", "boostType": "Ameba", "propertyes": {
        "amoeba": "Ameba"}}, [
        {"name": "Blob", "components": [sprite("Circle", [0.3, 0.26], "#8BE04A", 4)]},
        {"name": "Eye", "position": [0.05, 0.03], "components": [sprite("Circle", [0.08, 0.08], "#1B2A10", 5)]}],
        "#2E3B2A"))
    grav = pickup("Pickup_AntiGrav", {"type": "AntiGrav", "radius": 3, "mass": 1, "impulseForce": 2}, [
        {"name": "Ring", "components": [sprite("Circle", [0.34, 0.34], "#B98CFF", 4)]},
        {"name": "Core", "components": [sprite("Circle", [0.16, 0.16], "#2B1F45", 5)]},
        {"name": "Field", "components": [particles("#B98CFF70", looping=True, rate=30, speed=[0.2, 0.8],
                                                   size=[0.06, 0.16], radius=3, lifetime=[0.8, 1.6], order=2)]}],
        "#2B1F45")
    # The field's circle comes first: the field's component finds it as its trigger.
    comps = grav["components"]
    trig = next(c for c in comps if c["type"] == "CircleCollider2D")
    trig["radius"] = 3
    trig["enabled"] = False
    grav["children"] = [c for c in grav["children"] if c["name"] != "Glow"]
    write("Pickup_AntiGrav", grav)


def write_boost_parts():
    write("JetPack", {"name": "JetPack", "components": [sprite("RoundedRectangle", [0.2, 0.42], "#7D8794", 1)],
                      "children": [
                          {"name": "Nozzle", "position": [0, -0.26], "components": [
                              sprite("Rectangle", [0.12, 0.08], "#4A525C", 1)]},
                          {"name": "Flame", "position": [0, -0.34], "components": [
                              particles("#FF9A3A", looping=True, rate=40, speed=[1.0, 2.5], size=[0.05, 0.12],
                                        radius=0.04, lifetime=[0.1, 0.25], order=0, play=True)]}]})
    ameba = {"name": "Ameba", "active": False,
             "components": [
                 {"type": "Rigidbody2D", "mass": 0.2, "gravityScale": 0.3, "drag": 1.5, "angularDrag": 2},
                 {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.36},
                 sprite("Circle", [0.55, 0.48], "#8BE04AE0", 6),
                 {"type": "SuperAmeba", "health": 50, "mask": ["Ground", "Wall"], "main": "Goo", "exp": "Blast",
                  "explosionTime": 0.3, "explosionCol": "Blast", "sensorLength": 1}],
             "children": [
                 {"name": "Body", "components": [{"type": "CircleCollider2D", "radius": 0.24}]},
                 {"name": "Eye", "position": [0.12, 0.06], "components": [sprite("Circle", [0.12, 0.12], "#1B2A10", 7)]},
                 {"name": "Goo", "components": [particles("#8BE04A90", looping=True, rate=12, speed=[0.1, 0.4],
                                                          size=[0.05, 0.1], radius=0.25, lifetime=[0.3, 0.6], order=5)]},
                 {"name": "Blast", "components": [
                     {"type": "CircleCollider2D", "isTrigger": True, "radius": 1.6, "enabled": False},
                     particles("#A6F25E", count=50, duration=0.3, speed=[3.0, 7.0], size=[0.12, 0.3], radius=0.4)]}]}
    write("Ameba", ameba)


# --- The specials' objects -------------------------------------------------------------------------
def write_special_parts():
    ring = {"type": "CircleCollider2D", "isTrigger": True, "radius": BUBBLE_RADIUS, "density": 0}
    write("WWShield", {"name": "WWShield", "layer": "Shield", "active": False, "components": [
        ring, {"type": "WonderShield", "hitsToDisable": 3, "ps": "Sparkle"}], "children": [
        {"name": "Look", "components": [sprite("Circle", [2.1, 2.1], "#FFD84A38", 9)]},
        {"name": "Sparkle", "components": [particles("#FFD84A", looping=True, rate=20, speed=[0.2, 0.6],
                                                     radius=BUBBLE_RADIUS, lifetime=[0.3, 0.6])]}]})
    write("WitcherShield", {"name": "WitcherShield", "layer": "Shield", "active": False, "components": [
        ring, {"type": "WitcherShield", "ps": "Sign", "hitPS": "Hit"}], "children": [
        {"name": "Look", "components": [sprite("Circle", [2.1, 2.1], "#E6B04A30", 9)]},
        {"name": "Sign", "components": [particles("#E6B04A", looping=True, rate=24, speed=[0.1, 0.5],
                                                  radius=BUBBLE_RADIUS, lifetime=[0.3, 0.7])]},
        {"name": "Hit", "components": [particles("#FFF0C0", count=16, speed=[1.0, 3.0], radius=0.5)]}]})
    write("SpecialShield", {"name": "SpecialShield", "components": [], "children": [
        {"name": "Water", "components": [particles("#3FA9F5A0", looping=True, rate=30, speed=[0.2, 0.6],
                                                   radius=BUBBLE_RADIUS, lifetime=[0.4, 0.8])]}]})
    for name, colour in [("SpecialShieldHit", "#9AD6FF"), ("PortalExplosion", "#7CFF6B"), ("HarleyHit", "#FF5AA0"),
                         ("HarleyGround", "#C9B08A")]:
        write(name, {"name": name, "components": [
            dict(particles(colour, count=26, duration=0.35, speed=[1.5, 4.0], radius=0.3),
                 main=dict(particles(colour)["main"], duration=0.35, playOnAwake=True, stopAction=1))]})
    write("Teleport", {"name": "Teleport", "components": [
        sprite("Circle", [1.4, 1.8], "#58E05AC0", 7)], "children": [
        {"name": "Swirl", "components": [particles("#B6FF9A", looping=True, rate=50, speed=[0.3, 1.2],
                                                   radius=0.6, lifetime=[0.3, 0.6])]}]})


# --- The heroes' specials ------------------------------------------------------------------------
def heroes():
    text = open(os.path.join(ROOT, "foundation", "HeroType.h")).read()
    body = re.search(r"enum class HeroType : int \{(.*?)\};", text, re.S).group(1)
    return [name.strip() for name in body.split(",") if name.strip() and name.strip() != "None"]


def give_specials():
    for hero in heroes():
        for name in (hero, "Bot_" + hero):
            path = os.path.join(PREFABS, name + ".json")
            if not os.path.exists(path):
                continue
            data = json.load(open(path))
            comps = [c for c in data.get("components", []) if c.get("type") != "SpecialsCon"]
            comps.append({"type": "SpecialsCon", "specialType": hero if hero in SPECIALS else "none"})
            data["components"] = comps
            with open(path, "w") as f:
                json.dump(data, f, indent=2)
                f.write("\n")


def shield_table():
    text = open(SETTINGS).read()
    table = ('"shieldEffects": { "shieldEffects": [ { "type": "basic", "shield": "Bubble_basic" }, '
             '{ "type": "shock", "shield": "Bubble_shock" }, { "type": "thorns", "shield": "Bubble_thorns" }, '
             '{ "type": "mirror", "shield": "Bubble_mirror" } ] }')
    text = re.sub(r'"shieldEffects": \{ "shieldEffects": \[.*?\] \}', table, text, flags=re.S)
    with open(SETTINGS, "w") as f:
        f.write(text)


# --- The homing projectiles ----------------------------------------------------------------------
def write_projectiles():
    legs = [{"name": "Leg%d" % i, "position": [x, -0.07], "rotation": r, "components": [
        sprite("Rectangle", [0.03, 0.09], "#8C3A1E", 5)]} for i, (x, r) in enumerate([(-0.09, 25), (-0.04, 10), (0.04, -10), (0.09, -25)])]
    # Online a crab is a room object: its view carries the master's "ShowDeathAndExplode" and streams
    # the walk the master steers.
    write("CrabBullet", {"name": "CrabBullet", "layer": 12, "components": [
        {"type": "NetworkView"},
        {"type": "Rigidbody2D", "mass": 0.1, "gravityScale": 1, "continuous": True, "angularDrag": 0.5},
        {"type": "CircleCollider2D", "radius": 0.1, "material": {"friction": 0.05, "bounciness": 0.1}},
        {"type": "TrailRenderer", "time": 0.25, "startWidth": 0.06, "endWidth": 0.0},
        {"type": "ExplosionCon", "effectsList": "CrabBullet", "grenadeBodyTime": True, "timeToExplosion": 3,
         "explosionCol": "Blast", "explosionTime": 0.1, "startDamageDelay": 0.3},
        {"type": "ProjectileRotation", "axis": "hor"},
        {"type": "CrabController", "horSpeed": 3, "defaultTerrainLayerMask": ["Ground", "Wall"],
         "downRayProperties": {"originOffsetY": 0.0, "distanceFromCenter": 0.08, "rayLength": 0.22},
         "horizontalRayProperties": {"originOffsetY": 0.02, "distanceFromCenter": 0.08, "rayLength": 0.16},
         "endAnim": "Dead", "moveAnim": "Walk", "trigger": "Sense"}],
        "children": [
            {"name": "Walk", "components": [sprite("Circle", [0.26, 0.18], "#D9542B", 6)],
             "children": legs + [{"name": "ClawL", "position": [-0.15, 0.05], "components": [sprite("Circle", [0.08, 0.08], "#D9542B", 6)]},
                                 {"name": "ClawR", "position": [0.15, 0.05], "components": [sprite("Circle", [0.08, 0.08], "#D9542B", 6)]},
                                 {"name": "Eyes", "position": [0, 0.09], "components": [sprite("Rectangle", [0.1, 0.03], "#1B1B1B", 7)]}]},
            {"name": "Dead", "active": False, "components": [sprite("Circle", [0.28, 0.16], "#FFF0A0", 6)]},
            {"name": "Sense", "components": [{"type": "CircleCollider2D", "isTrigger": True, "radius": 0.2, "enabled": False}]},
            {"name": "Blast", "components": [{"type": "CircleCollider2D", "isTrigger": True, "radius": 1.3, "enabled": False}]}]})
    write("DragonBullet", {"name": "DragonBullet", "layer": 12, "components": [
        {"type": "Rigidbody2D", "mass": 0.03, "gravityScale": 0, "continuous": True, "angularDrag": 0.5},
        {"type": "CircleCollider2D", "radius": 0.05, "material": {"friction": 0.2, "bounciness": 0.0}},
        sprite("Circle", [0.14, 0.14], "#FF6A2A", 5),
        {"type": "CollisionEffectsController", "effectsList": "DragonBullet"},
        {"type": "BulletDestroy", "disableType": 3, "lifeTime": 0.8},
        {"type": "DragonGunBullet", "force": 2.5, "distance": 5}],
        "children": [{"name": "Ember", "components": [
            particles("#FFB04A", looping=True, rate=30, speed=[0.1, 0.4], size=[0.03, 0.07], radius=0.04,
                      lifetime=[0.1, 0.25], order=4)]}]})


def give_harley():
    # The throw reaches the head the downward ray found within about 0.15 s: at force 1.2 built up
    # over 0.25 s after 0.1 s it came some 0.35 s late and landed on no head in eight seeded matches.
    hammer = {"name": "Hammer", "active": False, "position": [0.3, 1.1], "components": [
        {"type": "Rigidbody2D", "mass": 0.4, "gravityScale": 1, "angularDrag": 0.5, "continuous": True},
        {"type": "BoxCollider2D", "size": [0.34, 0.2], "offset": [0, 0.25]},
        {"type": "CollisionEffectsController", "effectsList": "Hammer"},
        {"type": "HarleyHammer", "forcePoint": "Head", "force": 4.0, "hitDelay": 0.02, "timeToAddForce": 0.1}],
        "children": [
            {"name": "Handle", "components": [sprite("Rectangle", [0.06, 0.5], "#7A4A2A", 8)]},
            {"name": "Head", "position": [0, 0.25], "components": [sprite("RoundedRectangle", [0.34, 0.2], "#D9D9E0", 9)],
             "children": [{"name": "Band", "components": [sprite("Rectangle", [0.06, 0.2], "#E0488B", 10)]}]}]}
    for name in ("HarleyQueen", "Bot_HarleyQueen"):
        path = os.path.join(PREFABS, name + ".json")
        data = json.load(open(path))
        data["children"] = [c for c in data.get("children", []) if c.get("name") != "Hammer"] + [hammer]
        comps = [c for c in data["components"] if c.get("type") != "GunPosition"]
        comps.append({"type": "GunPosition", "harleyHammer": "Hammer"})
        data["components"] = comps
        with open(path, "w") as f:
            json.dump(data, f, indent=2)
            f.write("\n")


def give_jack():
    for name in ("JackSparrow", "Bot_JackSparrow"):
        path = os.path.join(PREFABS, name + ".json")
        data = json.load(open(path))
        comps = [c for c in data["components"] if c.get("type") != "JackBonus"]
        comps.append({"type": "JackBonus", "bulletPrefab": "JackBullet", "bulletCount": 3, "bulletScale": 0.65})
        data["components"] = comps
        with open(path, "w") as f:
            json.dump(data, f, indent=2)
            f.write("\n")
    write("JackBullet", {"name": "JackBullet", "layer": 12, "active": False, "components": [
        {"type": "Rigidbody2D", "mass": 0.03, "gravityScale": 0, "continuous": True, "angularDrag": 0.5},
        {"type": "CircleCollider2D", "radius": 0.06, "material": {"friction": 0.2, "bounciness": 0.0}},
        sprite("Circle", [0.16, 0.16], "#2B2B2B", 5),
        {"type": "CollisionEffectsController", "effectsList": "Bullet"},
        {"type": "BulletDestroy", "disableType": 3, "lifeTime": 2}]})


write_bubbles()
write_pickups()
write_boost_parts()
write_special_parts()
give_specials()
give_harley()
give_jack()
write_projectiles()
shield_table()

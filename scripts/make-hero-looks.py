#!/usr/bin/env python3
"""Dresses every hero: its costume colour, skin and the shapes of its look (hair, headgear, mask,
beard, cape, props) on the stick body, written into the hero's two templates
(assets/prefabs/<Hero>.json for the player and Bot_<Hero>.json for the bot). The shapes are the
body's own procedural shapes (polygons, circles, capsules), so the same look shows wherever the
body is drawn: in a match, on the store's cards (which draw the bot template) and in the portraits
(scripts/make-hero-portraits.py reads the templates). Heads face right; the shapes flip with the face.

Run it after scripts/make-bot-templates.py (which calls it) or after changing a look:
  python3 scripts/make-hero-looks.py"""
import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PREFABS = os.path.join(ROOT, "assets", "prefabs")
HEAD_R = 0.18          # the head's circle
# Drawing order: the cape -2, hanging hair -1, the back arm and leg 0, torso 1, head 2, front limbs
# and fists 3; masks 3 and their eye holes 4, hair and beards 5, the eye (raised from 4) 6, glasses
# and patches 7; hand props 4.
BEHIND, UNDER_EYE, MASK_DETAIL, OVER_EYE, EYE, ABOVE_EYE = -1, 3, 4, 5, 6, 7
INK = "#1B1030"


def arc(r, a0, a1, n=10, cx=0.0, cy=0.0):
    """Points on a circle from a0 to a1 degrees (counter-clockwise when a1 > a0)."""
    return [[round(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)), 4),
             round(cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / n)), 4)] for i in range(n + 1)]


def poly(name, points, colour, order=OVER_EYE):
    return {"name": name, "shape": "Polygon", "points": [[round(x, 4), round(y, 4)] for x, y in points],
            "color": colour, "order": order}


def circle(name, x, y, d, colour, order=OVER_EYE):
    return {"name": name, "shape": "Circle", "size": [d, d], "at": [x, y], "color": colour, "order": order}


def capsule(name, x, y, w, h, colour, order=OVER_EYE, rot=0):
    return {"name": name, "shape": "Capsule", "size": [w, h], "at": [x, y], "rot": rot, "color": colour, "order": order}


def rect(name, x, y, w, h, colour, order=OVER_EYE, rot=0):
    return {"name": name, "shape": "Rectangle", "size": [w, h], "at": [x, y], "rot": rot, "color": colour, "order": order}


# ---- head pieces (head space: centre 0,0, facing +x)
def hair_cap(colour, low=15, back=195, r=0.2):
    """Hair over the crown, from the forehead (low degrees) round the back."""
    return poly("Hair", arc(r, low, back) + arc(HEAD_R * 0.72, back - 10, low + 25, 6), colour)


def long_hair(colour, length=0.34, r=0.205):
    drape = [[-0.21, -0.02], [-0.2, -length], [-0.08, -length + 0.04], [-0.06, -0.06]]
    return [poly("HairBack", [[-0.06, 0.14]] + drape[::-1] + [[-0.2, 0.06]], colour, BEHIND),
            hair_cap(colour, 20, 200, r)]


def moustache(colour):
    return poly("Moustache", [[0.05, -0.03], [0.1, 0.0], [0.15, -0.01], [0.2, -0.06], [0.23, -0.02],
                              [0.21, -0.08], [0.14, -0.05], [0.1, -0.045], [0.06, -0.06]], colour)


def beard(colour, length=0.16):
    return poly("Beard", [[-0.1, -0.02], [-0.02, -0.08], [0.17, -0.04], [0.19, -0.1], [0.12, -0.1 - length * 0.6],
                          [0.02, -0.12 - length], [-0.1, -0.1 - length * 0.5], [-0.15, -0.06]], colour)


def headband(colour, tails=True):
    parts = [poly("Headband", [[-0.19, 0.05], [0.19, 0.07], [0.19, 0.12], [-0.18, 0.11]], colour, OVER_EYE)]
    if tails:
        parts.append(poly("BandTails", [[-0.17, 0.08], [-0.34, 0.0], [-0.32, -0.04], [-0.18, 0.04],
                                        [-0.3, -0.1], [-0.27, -0.12], [-0.16, 0.05]], colour, BEHIND))
    return parts


def full_mask(colour, order=UNDER_EYE):
    return circle("Mask", 0, 0, HEAD_R * 2 + 0.012, colour, order)


def eye_patches(colour, white=None):
    parts = [poly("EyePatch", [[0.03, 0.0], [0.17, 0.02], [0.18, 0.12], [0.05, 0.12]], colour, MASK_DETAIL)]
    if white:
        parts.append(poly("EyeWhite", [[0.07, 0.04], [0.16, 0.05], [0.16, 0.1], [0.08, 0.09]], white, ABOVE_EYE))
    return parts


def glasses(colour="#1B1030", round_=True):
    if round_:
        return [poly("Glasses", arc(0.045, 0, 360, 12, 0.12, 0.065) + arc(0.03, 360, 0, 12, 0.12, 0.065), colour, ABOVE_EYE),
                rect("GlassesArm", 0.0, 0.07, 0.16, 0.015, colour, ABOVE_EYE)]
    return [poly("Shades", [[0.03, 0.04], [0.2, 0.04], [0.2, 0.1], [0.03, 0.11]], colour, ABOVE_EYE),
            rect("ShadesArm", -0.05, 0.085, 0.17, 0.02, colour, ABOVE_EYE)]


def top_hat(colour, ribbon):
    return [rect("HatBrim", 0.0, 0.17, 0.46, 0.05, colour), rect("HatTop", 0.0, 0.32, 0.3, 0.28, colour),
            rect("HatRibbon", 0.0, 0.22, 0.3, 0.05, ribbon)]


def tricorn(colour, trim):
    return [poly("Hat", [[-0.3, 0.12], [-0.1, 0.2], [0.0, 0.36], [0.14, 0.2], [0.3, 0.13], [0.16, 0.1], [-0.14, 0.1]], colour),
            poly("HatTrim", [[-0.3, 0.12], [-0.14, 0.1], [0.16, 0.1], [0.3, 0.13], [0.16, 0.13], [-0.14, 0.13]], trim),
            circle("HatSkull", 0.02, 0.2, 0.07, "#F5F5F5")]


def cap(colour, peak=None):
    return [poly("Cap", arc(0.2, 5, 180, 10) + [[-0.2, 0.04], [0.2, 0.04]], colour),
            poly("CapPeak", [[0.1, 0.05], [0.32, 0.04], [0.3, 0.0], [0.1, 0.02]], peak or colour)]


def beanie(colour, bobble):
    return [poly("Beanie", arc(0.205, 0, 180, 10) + [[-0.205, 0.06], [0.205, 0.06]], colour),
            circle("Bobble", 0.0, 0.23, 0.09, bobble)]


def crown(colour, jewel="#E8443A"):
    return [poly("Crown", [[-0.14, 0.14], [-0.16, 0.34], [-0.08, 0.24], [0.0, 0.36], [0.08, 0.24], [0.16, 0.34],
                           [0.14, 0.14]], colour), circle("Jewel", 0.0, 0.2, 0.05, jewel)]


def tiara(colour, star="#E8443A"):
    return [poly("Tiara", [[-0.14, 0.13], [0.0, 0.2], [0.17, 0.12], [0.18, 0.16], [0.0, 0.25], [-0.13, 0.17]], colour),
            poly("TiaraStar", [[0.07, 0.17], [0.1, 0.22], [0.13, 0.17], [0.1, 0.14]], star)]


def helmet(colour, visor):
    return [poly("Helmet", arc(0.215, -30, 200, 12) + [[-0.21, -0.12]], colour, UNDER_EYE),
            poly("Visor", [[0.02, 0.03], [0.22, 0.02], [0.22, 0.11], [0.03, 0.12]], visor, MASK_DETAIL),
            rect("Crest", -0.02, 0.22, 0.06, 0.1, colour)]


def buns(colour, tails=None):
    parts = [circle("BunL", -0.16, 0.14, 0.13, colour), circle("BunR", 0.12, 0.18, 0.12, colour)]
    if tails:
        parts += [poly("TailL", [[-0.2, 0.12], [-0.34, -0.2], [-0.3, -0.36], [-0.18, 0.06]], tails, BEHIND)]
    return parts


def pigtails(left, right):
    return [poly("PigtailL", [[-0.14, 0.12], [-0.3, 0.14], [-0.36, -0.06], [-0.28, 0.02], [-0.17, 0.04]], left, BEHIND),
            poly("PigtailR", [[0.04, 0.16], [0.16, 0.3], [0.3, 0.28], [0.2, 0.22], [0.1, 0.13]], right, BEHIND)]


def ponytail(colour):
    return [poly("Ponytail", [[-0.14, 0.12], [-0.32, 0.1], [-0.38, -0.16], [-0.28, -0.06], [-0.18, 0.04]], colour, BEHIND)]


def antenna(colour, tip):
    return [rect("Antenna", -0.03, 0.24, 0.025, 0.14, colour), circle("AntennaTip", -0.03, 0.32, 0.06, tip)]


def smile(colour, wide=0.08):
    return poly("Smile", [[0.05, -0.04], [0.12, -0.07], [0.19, -0.02], [0.2, -0.05], [0.12, -0.1], [0.04, -0.07]], colour)


# ---- torso pieces (torso space: centre 0,0, 0.3 wide, 0.62 high; its back is -x)
def cape(colour, lining=None, length=0.75):
    parts = [poly("Cape", [[-0.05, 0.3], [0.08, 0.3], [-0.02, -length * 0.5], [-0.3, -length * 0.62], [-0.22, -0.1]], colour, BEHIND - 1)]
    if lining:
        parts.append(poly("Collar", [[-0.13, 0.26], [0.02, 0.34], [0.14, 0.3], [0.1, 0.44], [-0.16, 0.4]], lining, BEHIND))
    return parts


def fur(colour):
    return [capsule("Fur", 0.0, 0.25, 0.4, 0.16, colour, 2, 90)]


def belt(colour, buckle="#FFC83D"):
    return [rect("Belt", 0.0, -0.2, 0.31, 0.06, colour, 2), rect("Buckle", 0.06, -0.2, 0.07, 0.06, buckle, 2)]


def emblem(colour, shape="star"):
    if shape == "star":
        pts = []
        for i in range(10):
            r = 0.07 if i % 2 == 0 else 0.03
            a = math.radians(90 + 36 * i)
            pts.append([r * math.cos(a) + 0.02, r * math.sin(a) + 0.08])
        return [poly("Emblem", pts, colour, 2)]
    return [circle("Emblem", 0.02, 0.08, 0.11, colour, 2)]


def sash(colour):
    return [poly("Sash", [[-0.15, 0.22], [-0.08, 0.28], [0.15, -0.18], [0.1, -0.26]], colour, 2)]


def box_on_back(colour):
    return [rect("Parcel", -0.22, 0.02, 0.22, 0.26, colour, BEHIND - 1), rect("ParcelTape", -0.22, 0.02, 0.22, 0.04, "#D9C7A0", BEHIND)]


def sword_on_back(blade="#D1D5DB", hilt="#6B4A1A"):
    return [rect("Blade", -0.12, 0.05, 0.05, 0.7, blade, BEHIND - 1, -25), rect("Hilt", 0.0, 0.44, 0.05, 0.14, hilt, BEHIND, -25),
            rect("Guard", -0.02, 0.37, 0.16, 0.04, hilt, BEHIND, -25)]


def skirt(colour):
    return [poly("Skirt", [[-0.15, -0.16], [0.15, -0.16], [0.22, -0.36], [-0.22, -0.36]], colour, 2)]


# ---- hand props (the front fist's space)
def bottle(colour="#3DBE5A"):
    return [capsule("Bottle", 0.0, 0.1, 0.08, 0.22, colour, 4), rect("BottleNeck", 0.0, 0.23, 0.03, 0.07, colour, 4)]


def donut():
    return [circle("Donut", 0.0, 0.0, 0.2, "#F9A8D4", 4), circle("DonutHole", 0.0, 0.0, 0.07, "#8B5A2B", 4)]


def pompom(colour):
    return [circle("Pompom", 0.0, 0.0, 0.22, colour, 4)]


def trident(colour="#FFC83D"):
    return [rect("Shaft", 0.0, 0.2, 0.03, 0.7, colour, 4),
            poly("Prongs", [[-0.08, 0.5], [-0.08, 0.62], [-0.05, 0.56], [-0.015, 0.56], [0.0, 0.66], [0.015, 0.56],
                            [0.05, 0.56], [0.08, 0.62], [0.08, 0.5]], colour, 4)]


def wand(colour="#6B4A1A"):
    return [rect("Wand", 0.0, 0.14, 0.025, 0.3, colour, 4, -20)]


# Each hero: costume (torso), skin (head), limbs or None, and its pieces by bone: "head", "torso",
# "hand" (the front fist).
LOOKS = {
    "Man": dict(costume="#3F86E0", skin="#FFD7A8", head=[hair_cap("#6B4A1A"), moustache("#4A2E12")]),
    "SailorMoon": dict(costume="#F472B6", skin="#FFE3C8", head=pigtails("#FFE45C", "#FFE45C") + [hair_cap("#FFE45C"), circle("BunTop", -0.06, 0.2, 0.1, "#FFE45C")] + tiara("#FFC83D", "#E8443A"), torso=skirt("#35A7E8")),
    "Ninja": dict(costume="#1F2937", skin="#1F2937", limbs="#374151", head=[full_mask("#111827"), poly("EyeBand", [[0.02, 0.03], [0.2, 0.04], [0.2, 0.11], [0.03, 0.12]], "#FFE3C8", MASK_DETAIL)] + headband("#E8443A"), torso=belt("#E8443A", "#E8443A")),
    "Drunkard": dict(costume="#8B5A2B", skin="#FFC9A0", head=beanie("#3DBE5A", "#FFFFFF") + [circle("Nose", 0.18, 0.0, 0.07, "#E8443A"), beard("#9CA3AF", 0.05)], hand=bottle()),
    "Pirate": dict(costume="#A82620", skin="#FFD7A8", head=tricorn("#1B1030", "#FFC83D") + [beard("#1B1030", 0.1), poly("EyePatch", [[0.05, 0.03], [0.15, 0.03], [0.15, 0.11], [0.05, 0.11]], "#1B1030", ABOVE_EYE), rect("PatchBand", 0.0, 0.1, 0.38, 0.02, "#1B1030", ABOVE_EYE, 15)], torso=sash("#FFC83D")),
    "Sam": dict(costume="#D97706", skin="#FFD7A8", head=cap("#92400E", "#78350F"), torso=box_on_back("#C08A4A") + belt("#78350F")),
    "Potter": dict(costume="#7F1D1D", skin="#FFE3C8", head=[hair_cap("#1B1030", 10, 200, 0.21)] + glasses() + [poly("Scar", [[0.06, 0.16], [0.1, 0.13], [0.08, 0.13], [0.11, 0.1], [0.07, 0.12], [0.09, 0.12]], "#E8443A")], torso=[rect("Scarf", 0.0, 0.26, 0.32, 0.07, "#FFC83D", 2), rect("ScarfStripe", 0.0, 0.26, 0.32, 0.025, "#A82620", 2)], hand=wand()),
    "Wrestler": dict(costume="#1D4ED8", skin="#FFD7A8", head=[full_mask("#1D4ED8"), poly("MaskEyes", [[0.04, 0.02], [0.2, 0.03], [0.19, 0.13], [0.06, 0.14]], "#FFC83D", MASK_DETAIL), poly("MaskFlame", [[-0.02, 0.17], [0.06, 0.27], [0.1, 0.17], [0.16, 0.22], [0.14, 0.14]], "#E8443A")], torso=belt("#FFC83D", "#E8443A")),
    "Bruiser": dict(costume="#111827", skin="#E0A878", head=crown("#FFC83D") + [beard("#1B1030", 0.06)], torso=belt("#FFC83D", "#E8443A")),
    "PoisonIvy": dict(costume="#15803D", skin="#FFE3C8", head=long_hair("#C2410C", 0.4) + [poly("Leaf", [[0.0, 0.2], [0.1, 0.26], [0.16, 0.18], [0.06, 0.16]], "#22C55E")], torso=[poly("Leaves", [[-0.15, 0.2], [0.0, 0.1], [0.15, 0.2], [0.12, -0.05], [0.0, -0.12], [-0.12, -0.05]], "#22C55E", 2)]),
    "Leia": dict(costume="#F3F4F6", skin="#FFE3C8", head=[hair_cap("#6B4A1A"), circle("BunL", -0.19, -0.01, 0.15, "#6B4A1A", OVER_EYE), circle("BunR", 0.15, 0.12, 0.08, "#6B4A1A", BEHIND)], torso=belt("#9CA3AF", "#C0C6D0")),
    "Vampire": dict(costume="#1B1030", skin="#E5E7EB", head=[poly("Hair", arc(0.2, 10, 190) + [[-0.18, 0.1], [0.04, 0.12], [0.1, 0.06], [0.16, 0.1]], "#111827"), poly("Fang", [[0.12, -0.06], [0.14, -0.11], [0.15, -0.06]], "#FFFFFF")], torso=cape("#111827", "#A82620", 0.9)),
    "Aquaman": dict(costume="#F97316", skin="#FFD7A8", limbs="#16A34A", head=long_hair("#FFC83D", 0.28) + [beard("#F2A81D", 0.12)] + crown("#FFC83D", "#35A7E8"), hand=trident()),
    "Blusterman": dict(costume="#6B7280", skin="#FFC9A0", head=glasses("#111827", False) + [poly("Chin", [[0.08, -0.08], [0.2, -0.1], [0.16, -0.2], [0.06, -0.18]], "#FFC9A0", OVER_EYE), poly("Quiff", arc(0.2, 40, 150, 6) + [[-0.02, 0.28], [0.12, 0.3]], "#1B1030")], torso=[poly("Tie", [[-0.02, 0.28], [0.06, 0.28], [0.06, -0.06], [0.02, -0.12], [-0.02, -0.06]], "#E8443A", 2)]),
    "JohnSnow": dict(costume="#1F2937", skin="#FFD7A8", head=long_hair("#1B1030", 0.2) + [beard("#1B1030", 0.06)], torso=cape("#111827", None, 0.8) + fur("#6B7280")),
    "Chearleader": dict(costume="#E8443A", skin="#FFE3C8", head=ponytail("#FFE45C") + [hair_cap("#FFE45C"), rect("Bow", -0.16, 0.14, 0.1, 0.07, "#FFFFFF", OVER_EYE)], torso=skirt("#FFFFFF") + emblem("#FFFFFF", "dot"), hand=pompom("#FFE45C")),
    "Robot": dict(costume="#D9A520", skin="#FFC83D", limbs="#C0C6D0", head=[rect("Visor", 0.08, 0.07, 0.2, 0.08, "#1B1030", MASK_DETAIL), circle("Bolt", -0.12, 0.0, 0.05, "#9CA3AF")] + antenna("#9CA3AF", "#E8443A"), torso=[rect("Panel", 0.03, 0.05, 0.14, 0.18, "#9CA3AF", 2), circle("Light", 0.03, 0.1, 0.05, "#35A7E8", 2)]),
    "Witcher": dict(costume="#374151", skin="#FFD7A8", head=long_hair("#E5E7EB", 0.26) + [headband("#1B1030", False)[0], beard("#D1D5DB", 0.02)], torso=sword_on_back() + belt("#1B1030", "#9CA3AF")),
    "Kitana": dict(costume="#1D4ED8", skin="#FFE3C8", head=long_hair("#1B1030", 0.36) + [poly("Veil", [[0.0, 0.02], [0.2, 0.0], [0.17, -0.12], [0.04, -0.16], [-0.06, -0.08]], "#35A7E8", OVER_EYE)], torso=sash("#1B1030")),
    "Venom": dict(costume="#111827", skin="#111827", limbs="#1F2937", head=[poly("VenomEye", [[0.0, 0.04], [0.2, 0.02], [0.14, 0.15], [0.02, 0.12]], "#FFFFFF", ABOVE_EYE), poly("Teeth", [[0.02, -0.04], [0.2, -0.06], [0.16, -0.14], [0.04, -0.12]], "#F5F5F5", OVER_EYE), poly("Tongue", [[0.12, -0.1], [0.24, -0.2], [0.2, -0.12]], "#E8443A", OVER_EYE)], torso=emblem("#F5F5F5", "star")),
    "WonderWoman": dict(costume="#B91C1C", skin="#F2C8A0", head=long_hair("#1B1030", 0.34) + tiara("#FFC83D", "#E8443A"), torso=emblem("#FFC83D", "star") + skirt("#1D4ED8")),
    "HarleyQueen": dict(costume="#111827", skin="#F5F5F5", head=pigtails("#F9A8D4", "#35A7E8") + [hair_cap("#FFE8A0"), circle("Heart", 0.09, -0.02, 0.04, "#1B1030")], torso=[poly("HalfShirt", [[0.0, 0.31], [0.15, 0.2], [0.15, -0.2], [0.0, -0.31]], "#E8443A", 2)]),
    "Baron": dict(costume="#6B7280", skin="#FFD7A8", limbs="#9CA3AF", head=helmet("#9CA3AF", "#1F2937") + [moustache("#E5E7EB")], torso=[rect("Plate", 0.0, 0.05, 0.28, 0.3, "#C0C6D0", 2), emblem("#1B1030", "dot")[0]]),
    "Thanos": dict(costume="#1D4ED8", skin="#8B5CF6", limbs="#7C3AED", head=[poly("ChinRidges", [[0.02, -0.08], [0.16, -0.1], [0.14, -0.13], [0.02, -0.12]], "#5B34B8", OVER_EYE), poly("GoldHelm", arc(0.21, 30, 170, 8) + [[-0.15, 0.12], [0.12, 0.14]], "#FFC83D")], hand=[circle("Gauntlet", 0.0, 0.0, 0.2, "#FFC83D", 4), circle("Gem", 0.0, 0.05, 0.06, "#E8443A", 4)]),
    "Daenerys": dict(costume="#1E3A8A", skin="#FFE8D0", head=long_hair("#F3F4F6", 0.42) + [poly("Braid", [[-0.12, 0.16], [-0.02, 0.18], [-0.1, 0.08]], "#D1D5DB")], torso=cape("#4B5563", None, 0.7)),
    "Rick": dict(costume="#A5F3FC", skin="#FFD7A8", head=[poly("SpikyHair", [[-0.14, 0.14], [-0.34, 0.18], [-0.2, 0.06], [-0.36, 0.0], [-0.18, -0.02], [-0.26, -0.14], [-0.14, -0.06], [-0.1, 0.18], [0.08, 0.2], [0.14, 0.16], [-0.02, 0.22]], "#A5D8FF"), poly("Unibrow", [[0.04, 0.11], [0.2, 0.12], [0.2, 0.14], [0.04, 0.14]], "#7DB8E8")], torso=[poly("LabCoat", [[-0.16, 0.3], [0.0, 0.3], [0.04, -0.36], [-0.18, -0.36]], "#F9FAFB", 2)], hand=[rect("Flask", 0.0, 0.08, 0.06, 0.16, "#3DBE5A", 4)]),
    "Joker": dict(costume="#7E22CE", skin="#F5F5F5", head=[hair_cap("#22C55E", 5, 200, 0.21), smile("#E8443A")], torso=[poly("Vest", [[-0.05, 0.3], [0.15, 0.2], [0.15, -0.2], [0.0, -0.3]], "#16A34A", 2)]),
    "Deadpool": dict(costume="#B91C1C", skin="#B91C1C", limbs="#991B1B", head=[full_mask("#B91C1C")] + eye_patches("#111827", "#FFFFFF"), torso=belt("#111827", "#E8443A") + sword_on_back("#9CA3AF", "#111827")),
    "JackSparrow": dict(costume="#F3F4F6", skin="#E0A878", head=[poly("Bandana", arc(0.205, 5, 185, 10) + [[-0.2, 0.06], [0.2, 0.05]], "#A82620"), poly("Dreads", [[-0.16, 0.08], [-0.3, -0.24], [-0.24, -0.26], [-0.18, -0.06], [-0.14, -0.28], [-0.08, -0.26], [-0.08, 0.0]], "#3B2A1A", BEHIND), beard("#3B2A1A", 0.12)] + tricorn("#3B2A1A", "#6B4A1A")[:2], torso=sash("#A82620")),
    "Supremo": dict(costume="#1D4ED8", skin="#FFD7A8", head=[poly("Hair", arc(0.2, 20, 190) + [[-0.15, 0.12], [0.08, 0.14], [0.14, 0.06], [0.12, 0.15]], "#1B1030")], torso=cape("#E8443A", None, 0.85) + emblem("#FFC83D", "star") + belt("#E8443A", "#FFC83D")),
    "Homer": dict(costume="#F9FAFB", skin="#FFD93D", head=[poly("Stubble", [[0.0, -0.02], [0.18, -0.02], [0.15, -0.14], [0.02, -0.16], [-0.08, -0.08]], "#B08850", UNDER_EYE), rect("HairStrand", -0.02, 0.2, 0.12, 0.012, "#6B4A1A", OVER_EYE, 10), rect("HairStrand2", -0.02, 0.18, 0.12, 0.012, "#6B4A1A", OVER_EYE, -6)], torso=[rect("Tie", 0.05, 0.14, 0.06, 0.16, "#35A7E8", 2)], hand=donut()),
}


def flatten(items):
    for i in items:
        if isinstance(i, list):
            yield from flatten(i)
        else:
            yield i


def shape_object(piece, layer):
    sr = {"type": "SpriteRenderer", "shape": piece["shape"], "color": piece["color"], "sortingOrder": piece["order"]}
    obj = {"name": piece["name"], "layer": layer, "position": piece.get("at", [0, 0])}
    if piece.get("rot"):
        obj["rotation"] = piece["rot"]
    if piece["shape"] == "Polygon":
        sr["points"] = piece["points"]
    else:
        sr["size"] = piece["size"]
    obj["components"] = [sr]
    return obj


def look_of(name, layer):
    """The template additions of a hero's look and the paths of its shapes (which flip with the face)."""
    look = LOOKS[name]
    children, flips = [], ["Head/Face"]
    head = [{"type": "SpriteRenderer", "color": look["skin"]}]
    # The eye rises above the hair and masks.
    children.append({"name": "Head/Face", "extend": True, "components": [{"type": "SpriteRenderer", "sortingOrder": EYE}]})
    bones = {"head": "Head", "torso": None, "hand": "LowerArmR/KnuckleR"}
    for key, bone in bones.items():
        pieces = [shape_object(p, layer) for p in flatten(look.get(key, []))]
        for p in pieces:
            flips.append((bone + "/" if bone else "") + p["name"])
        if bone is None:
            children += pieces
        elif pieces or key == "head":
            children.append({"name": bone, "extend": True, "components": head if key == "head" else [],
                             "children": pieces})
    limbs = look.get("limbs")
    if limbs:
        for part in ("UpperArmL/UpperArmLDrawing", "LowerArmL/LowerArmLDrawing", "UpperLegL/UpperLegLDrawing",
                     "LowerLegL/LowerLegLDrawing"):
            children.append({"name": part, "extend": True, "components": [{"type": "SpriteRenderer", "color": shade(limbs, 0.8)}]})
        for part in ("UpperArmR/UpperArmRDrawing", "LowerArmR/LowerArmRDrawing", "UpperLegR/UpperLegRDrawing",
                     "LowerLegR/LowerLegRDrawing"):
            children.append({"name": part, "extend": True, "components": [{"type": "SpriteRenderer", "color": limbs}]})
    return look["costume"], children, flips


def shade(colour, f):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % (int(r * f), int(g * f), int(b * f))


def dress(path, body_type, layer):
    data = json.load(open(path))
    name = next(c["heroType"] for c in data["components"] if c["type"] == "Target")
    costume, children, flips = look_of(name, layer)
    comps = [c for c in data["components"] if c["type"] not in ("SpriteRenderer", body_type)]
    comps.append({"type": "SpriteRenderer", "color": costume})
    comps.append({"type": body_type, "spritesToFlip": flips})
    data["components"] = comps
    data["children"] = [c for c in data.get("children", []) if not c.get("extend") and c.get("name") not in
                        {p["name"] for p in children}] + children
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def main():
    for name in LOOKS:
        dress(os.path.join(PREFABS, name + ".json"), "Player", "body")
        dress(os.path.join(PREFABS, "Bot_" + name + ".json"), "Bot", "enemyBody")


if __name__ == "__main__":
    main()

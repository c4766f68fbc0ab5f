"""The arenas' and league levels' layouts, compactly: what scripts/make-levels.py builds each level
scene from, and where scripts/place-gun-spawners.py drops the guns.

Every level is a `Level`: its setting (city, asia, fantasy, space), its kind (a one-against-one
"duel" or a "deathmatch" for four), the half-width of its floor (the walls stand just inside its ends), its
solid shapes, its spawn
points, its gun drops and its hazards. The ground's top stands at y 0 (the backdrops rise from
behind it). Solids named Ground* or Roof* are floors, Wall* walls, anything else a platform (0.45
units high or less) or a block.

The lists say which level plays where: LevelSettings' online arenas (`pvpLevels`), the bot
levels (`levelNames` for the normal games, `easeLevelNames` for a new player's first twelve), the
deathmatch arenas and the story ladder (Settings' `storyModeSettings.story`, ten levels a league).
Placement scripts take their levels from these lists, never from the scenes' names.
"""
from dataclasses import dataclass, field

SETTINGS = ("city", "asia", "fantasy", "space")


@dataclass
class Solid:
    name: str
    x: float
    y: float  # centre
    w: float
    h: float


@dataclass
class Drop:
    """A gun spawner: where guns fall from, how wide a span, how often (seconds)."""
    name: str
    x: float
    y: float
    width: float
    every: float = 12


@dataclass
class Level:
    name: str
    setting: str
    kind: str = "duel"  # "duel" or "deathmatch"
    half: float = 9  # the floor runs from -half to half; the walls' outer sides stand there
    solids: list = field(default_factory=list)
    # Spawn points: the player's and the first enemy's (also the online sides), then two more
    # bot points for the league levels with three enemies.
    player: tuple = (-3, 1.2)
    enemy: tuple = (3, 1.2)
    extra: tuple = ((5.5, 1.2), (-5.5, 3.6))
    drops: list = field(default_factory=list)
    hazards: list = field(default_factory=list)
    floor_gap: bool = False  # a gap one can fall through: the camera may look lower
    wall_height: float = 7


def floor(x0, x1, name="Ground", top=0.0):
    return Solid(name, (x0 + x1) / 2, top - 0.5, x1 - x0, 1)


def walls(half, height=7):
    return [Solid("WallL", -half + 0.5, height / 2 - 0.5, 1, height),
            Solid("WallR", half - 0.5, height / 2 - 0.5, 1, height)]


def plat(name, x, y, w, h=0.3):
    return Solid(name, x, y, w, h)


def block(name, x, bottom, w, h):
    return Solid(name, x, bottom + h / 2, w, h)


def duel(name, setting, parts, half=9, drops=None, **kw):
    """A one-against-one level: a floor from wall to wall (unless `parts` brings its own floors),
    the two walls and `parts`."""
    floors = [p for p in parts if p.name.startswith(("Ground", "Roof"))]
    solids = ([] if floors else [floor(-half, half)]) + floors + walls(half, kw.pop("wall_height", 7)) + \
        [p for p in parts if p not in floors]
    if drops is None:
        drops = [Drop("Guns", -1.8, 6, 1.6), Drop("GunsRight", 1.8, 6, 1.6)]
    return Level(name, setting, "duel", half, solids, drops=drops, **kw)


# --- The arenas (online, bot games) ---

ARENAS = [
    duel("Arena Docks", "city", [block("Crate", 0, 0, 1.2, 0.8), plat("PlatformL", -4.5, 2.6, 3), plat("PlatformR", 4.5, 2.6, 3)]),
    duel("Arena Rooftops", "city", [floor(-9, -0.5, "RoofL"), floor(0.5, 9, "RoofR"), block("Chimney", -2, 0, 0.8, 1.2),
                                    plat("Antenna", 5.5, 3.0, 2.5, 0.25)],
         drops=[Drop("Guns", 2.5, 6, 3, 7)], floor_gap=True),
    duel("Arena Temple", "asia", [block("Altar", 0, 1.4, 3, 0.4), block("StepL", -3.5, 0, 2, 0.5), block("StepR", 3.5, 0, 2, 0.5)],
         drops=[Drop("GunsLeft", -5.5, 6, 2), Drop("GunsRight", 5.5, 6, 2)]),
    # A grove of raised roots and two branches high up.
    duel("Arena Grove", "fantasy", [block("RootL", -5, 0, 2.4, 0.6), block("RootR", 5, 0, 2.4, 0.6),
                                     plat("BranchL", -2.5, 3.0, 2.6), plat("BranchR", 2.5, 3.0, 2.6)], half=10,
         extra=((6.5, 1.2), (-6.5, 1.8))),
    # An orbital deck: a wide floor, a raised console in the middle and two gantries.
    duel("Arena Orbit", "space", [block("Console", 0, 0, 2.0, 1.0), plat("GantryL", -5.5, 2.4, 3), plat("GantryR", 5.5, 2.4, 3),
                                   plat("Beam", 0, 4.0, 3)], half=10, extra=((6.5, 1.2), (-6.5, 3.4))),
    # A foundry floor cut in three by two gaps, with catwalks over them.
    duel("Arena Foundry", "city", [floor(-10, -4.5, "GroundL"), floor(-3, 3, "GroundM"), floor(4.5, 10, "GroundR"),
                                    plat("CatwalkL", -3.75, 2.8, 3.2), plat("CatwalkR", 3.75, 2.8, 3.2)], half=10,
         drops=[Drop("Guns", 0, 6, 3, 9)], floor_gap=True, player=(-6, 1.2), enemy=(6, 1.2),
         extra=((0, 1.2), (-7, 1.2))),
    # A space station's hold: two decks joined by a ramp of crates.
    duel("Arena Station", "space", [block("CargoL", -6.5, 0, 1.6, 1.0), block("CargoR", 6.5, 0, 1.6, 1.0),
                                     plat("DeckL", -3.2, 2.2, 3.2), plat("DeckR", 3.2, 2.2, 3.2), plat("Top", 0, 4.2, 2.4)], half=10,
         extra=((6.5, 2.2), (-6.5, 2.2))),
    # A rocky pass: two ledges at different heights and a boulder.
    duel("Arena Pass", "fantasy", [block("LedgeL", -6, 0, 3, 1.2), block("Boulder", 1.5, 0, 1.4, 0.9),
                                    plat("LedgeR", 5.5, 2.6, 3)], half=9.5, player=(-3.5, 1.2), enemy=(4, 1.2)),
    # Gentle arenas for a new player's first games: flat, open, no hazard.
    duel("Arena Meadow", "fantasy", [plat("LogL", -4, 2.4, 3), plat("LogR", 4, 2.4, 3)]),
    duel("Arena Courtyard", "asia", [block("LanternL", -6, 0, 0.8, 0.8), block("LanternR", 6, 0, 0.8, 0.8)]),
    duel("Arena Hangar", "space", [plat("Catwalk", 0, 2.8, 4)]),
    duel("Arena Plaza", "city", [block("Bench", 0, 0, 2, 0.5)]),
]

# --- The deathmatch arenas (four fighters) ---


def deathmatch(name, setting, parts, half=15, player=(-9, 7), enemies=((-3, 7), (3, 7), (9, 7)), drops=None, **kw):
    floors = [p for p in parts if p.name.startswith(("Ground", "Roof"))]
    solids = ([] if floors else [floor(-half, half)]) + floors + walls(half, 11) + [p for p in parts if p not in floors]
    if drops is None:
        drops = [Drop("GunsLeft", -3.5, 8, 2.5, 12), Drop("GunsRight", 3.5, 8, 2.5, 12)]
    return Level(name, setting, "deathmatch", half, solids, player=player, enemy=enemies[0], extra=enemies[1:],
                 drops=drops, wall_height=11, **kw)


DEATHMATCH = [
    deathmatch("Deathmatch Pit", "fantasy", [plat("PlatformL", -7, 3.2, 4), plat("PlatformM", 0, 5.0, 4), plat("PlatformR", 7, 3.2, 4)]),
    # A space yard: two towers of cargo and a long bridge between them.
    deathmatch("Deathmatch Yard", "space", [block("TowerL", -8, 0, 3, 2.0), block("TowerR", 8, 0, 3, 2.0),
                                            plat("Bridge", 0, 4.2, 8), plat("PerchL", -10.5, 5.6, 3), plat("PerchR", 10.5, 5.6, 3)],
               drops=[Drop("GunsLeft", -4, 8, 3, 12), Drop("GunsRight", 4, 8, 3, 12)]),
]

# --- The story ladder: ten levels a league, each its own layout ---
# The first league brings in one hazard kind at a time; the second mixes them on wider arenas.

LADDER = [
    duel("League 1", "asia", [plat("PlatformL", -4.5, 2.6, 3), plat("PlatformR", 4.5, 2.6, 3)]),
    duel("League 2", "asia", [block("Steps", 0, 0, 2.4, 0.5), plat("Bridge", 0, 2.8, 4)]),
    duel("League 3", "city", [block("CrateL", -4, 0, 1.2, 0.8), block("CrateR", 4, 0, 1.2, 0.8), plat("Shelf", 0, 2.8, 3.5)]),
    duel("League 4", "city", [floor(-9, -0.6, "GroundL"), floor(0.6, 9, "GroundR"), plat("Girder", 0, 2.2, 3)],
         floor_gap=True, drops=[Drop("GunsLeft", -4, 6, 2.5), Drop("GunsRight", 4, 6, 2.5)]),
    duel("League 5", "fantasy", [block("Mound", 0, 0, 3, 0.6), plat("LedgeL", -5.5, 2.8, 2.6), plat("LedgeR", 5.5, 2.8, 2.6)], half=9.5),
    duel("League 6", "fantasy", [block("StumpL", -6, 0, 1.2, 1.0), block("StumpR", 6, 0, 1.2, 1.0), plat("Vine", 0, 3.4, 3)], half=9.5,
         extra=((4.5, 1.2), (-4.5, 1.2))),
    duel("League 7", "space", [plat("PadL", -5, 2.0, 2.4), plat("PadR", 5, 2.0, 2.4), plat("PadTop", 0, 4.0, 2.4)], half=10),
    duel("League 8", "space", [block("Core", 0, 0, 1.6, 1.6), plat("RingL", -4.5, 3.0, 2.8), plat("RingR", 4.5, 3.0, 2.8)], half=10),
    duel("League 9", "asia", [block("GateL", -6.5, 0, 1.0, 1.4), block("GateR", 6.5, 0, 1.0, 1.4), plat("Canopy", 0, 3.2, 5)], half=9.5),
    duel("League 10", "city", [floor(-10, -3.5, "GroundL"), floor(-2, 2, "GroundM"), floor(3.5, 10, "GroundR"),
                               plat("CraneL", -2.75, 3.0, 2.5), plat("CraneR", 2.75, 3.0, 2.5)], half=10, floor_gap=True,
         player=(-6, 1.2), enemy=(6, 1.2), extra=((0, 1.2), (-8, 1.2)), drops=[Drop("Guns", 0, 6, 3, 9)]),
    duel("League 11", "city", [block("Truck", -5, 0, 2.6, 1.2), plat("Sign", 3.5, 3.2, 3.5), block("Bin", 6.5, 0, 0.8, 0.8)], half=10),
    duel("League 12", "asia", [block("Bridge", 0, 0.9, 5, 0.4), block("PostL", -2.3, 0, 0.4, 0.9), block("PostR", 2.3, 0, 0.4, 0.9),
                               plat("EaveL", -6.5, 2.8, 2.5), plat("EaveR", 6.5, 2.8, 2.5)], half=10),
    duel("League 13", "fantasy", [floor(-10.5, -1.2, "GroundL"), floor(1.2, 10.5, "GroundR"), plat("Arch", 0, 2.6, 3.2),
                                  plat("TreeL", -6, 3.4, 2.4), plat("TreeR", 6, 3.4, 2.4)], half=10.5, floor_gap=True,
         extra=((7, 1.2), (-7, 1.2)),
         drops=[Drop("GunsLeft", -4.5, 6.5, 2.5), Drop("GunsRight", 4.5, 6.5, 2.5)]),
    duel("League 14", "space", [block("Reactor", 0, 0, 2.4, 1.4), plat("DockL", -6, 2.4, 3), plat("DockR", 6, 2.4, 3),
                                plat("Spine", 0, 4.4, 5)], half=10.5),
    duel("League 15", "city", [block("StackL", -7, 0, 1.4, 2.0), block("StackR", 7, 0, 1.4, 2.0), block("Crate", 0, 0, 1.2, 0.8),
                               plat("WireL", -3.5, 3.0, 3), plat("WireR", 3.5, 3.0, 3)], half=10.5),
    duel("League 16", "asia", [block("Shrine", 0, 0, 3.2, 1.2), plat("BellL", -5, 3.0, 2.6), plat("BellR", 5, 3.0, 2.6),
                               plat("Ridge", 0, 4.6, 2.4)], half=10.5),
    duel("League 17", "fantasy", [block("CliffL", -8, 0, 3, 1.6), floor(-10.5, -1.0, "GroundL"), floor(1.0, 10.5, "GroundR"),
                                  plat("Rope", 0, 2.2, 3), plat("Crag", 5.5, 3.4, 2.6)], half=10.5, floor_gap=True,
         player=(-4, 1.2), enemy=(4, 1.2), extra=((7, 1.2), (-8, 2.8)),
         drops=[Drop("GunsLeft", -4.5, 6.5, 2.5), Drop("GunsRight", 4.5, 6.5, 2.5)]),
    duel("League 18", "space", [plat("LiftL", -7, 2.0, 2.4), plat("LiftR", 7, 2.0, 2.4), block("Hub", 0, 0, 2.0, 0.8),
                                plat("Halo", 0, 3.4, 4.5)], half=11, extra=((7.5, 1.2), (-7.5, 1.2))),
    duel("League 19", "city", [floor(-11, -4, "GroundL"), floor(-2.5, 2.5, "GroundM"), floor(4, 11, "GroundR"),
                               plat("BeamL", -3.25, 3.0, 2.6), plat("BeamR", 3.25, 3.0, 2.6), plat("Top", 0, 5.0, 3)], half=11,
         floor_gap=True, player=(-7, 1.2), enemy=(7, 1.2), extra=((0, 1.2), (-9, 1.2)), drops=[Drop("Guns", 0, 6.5, 4, 8)]),
    duel("League 20", "asia", [block("Throne", 0, 0, 3.0, 1.0), block("PillarL", -7.5, 0, 1.0, 2.2), block("PillarR", 7.5, 0, 1.0, 2.2),
                               plat("BalconyL", -4.5, 3.2, 3), plat("BalconyR", 4.5, 3.2, 3), plat("Crown", 0, 5.0, 2.6)], half=11,
         extra=((6, 1.2), (-6, 1.2))),
]

LEVELS = {level.name: level for level in ARENAS + DEATHMATCH + LADDER}

PVP = ["Arena Docks", "Arena Rooftops", "Arena Temple", "Arena Grove", "Arena Orbit", "Arena Foundry", "Arena Station",
       "Arena Pass"]
BOT_NORMAL = ["Arena Docks", "Arena Rooftops", "Arena Temple", "Arena Grove", "Arena Orbit", "Arena Foundry",
              "Arena Station", "Arena Pass"]
BOT_EASY = ["Arena Meadow", "Arena Courtyard", "Arena Hangar", "Arena Plaza"]
DEATHMATCH_LIST = ["Deathmatch Pit", "Deathmatch Yard"]
STORY = [level.name for level in LADDER]


def listed_levels(level_settings, settings):
    """Every level scene of every list, each once, in list order: the online arenas, the bot
    levels (normal and easy), the deathmatch arenas and the ladder."""
    names = []
    names += level_settings["pvpLevels"]["sceneNames"]
    names += level_settings["botLevels"]["levelNames"] + level_settings["botLevels"]["easeLevelNames"]
    names += level_settings["deathmatchLevels"]["sceneNames"]
    names += [level["LevelName"] for level in settings["storyModeSettings"]["story"]]
    seen = []
    for n in names:
        if n not in seen:
            seen.append(n)
    return seen

"""The arenas' and league levels' layouts, compactly: what scripts/make-levels.py builds each level
scene from, and where scripts/place-gun-spawners.py drops the guns.

Every level is a `Level`: its setting (city, asia, fantasy, space), its kind (a one-against-one
"duel" or a "deathmatch" for four), the half-width of its floor (the walls stand just inside its ends), its
solid shapes, its spawn
points, its gun drops and its hazards. The ground's top stands at y 0 (the backdrops rise from
behind it). Solids named Ground* or Roof* are floors, Wall* walls, anything else a platform (0.45
units high or less) or a block. Floors meet without a gap: nothing kills a fighter that falls out
of the level, so a fall would leave its round without an end.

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
    # A deathmatch's respawn points (the player's, then the three enemies'): where the dead come back,
    # each where its 5 x 7 box, centred 1 below it, meets no solid (the respawn waits for a free one).
    # None: the spawn points.
    respawns: tuple = ()
    drops: list = field(default_factory=list)
    hazards: list = field(default_factory=list)
    wall_height: float = 14


def floor(x0, x1, name="Ground", top=0.0):
    return Solid(name, (x0 + x1) / 2, top - 0.5, x1 - x0, 1)


# The walls reach the top of the camera's confiner: a trampoline's bounce or a blast never throws a
# fighter over them and out of the level (where nothing would end its round).
DUEL_WALL, DEATHMATCH_WALL = 14, 22


def walls(half, height=DUEL_WALL):
    return [Solid("WallL", -half + 0.5, height / 2 - 0.5, 1, height),
            Solid("WallR", half - 0.5, height / 2 - 0.5, 1, height)]


def plat(name, x, y, w, h=0.3):
    return Solid(name, x, y, w, h)


def block(name, x, bottom, w, h):
    return Solid(name, x, bottom + h / 2, w, h)


def hz(name, prefab, x, y, rotation=None, fields=None, children=None, blocks_grid=False):
    """A hazard: an instance of the template `prefab` ("Hazard_<Kind>", docs/hazards.md) at (x, y),
    `fields` overriding its components' fields (component type to fields), `children` its children's
    (child name to its component fields, "fields"); references in a scene are paths from a root
    object ("Lift/A", a plate's "PlateL"). A point of the template placed elsewhere is a new child
    (`{"moved": "B", "position": ...}`: the template's "B" is hidden and the new child takes its
    part), as the levels were made when a scene could not move a template's child (it can now:
    "extend" with a position, as make-hazard-arena.py does). `blocks_grid`: a destructible that blocks the
    bots' path grid until it breaks."""
    return {"name": name, "prefab": prefab, "at": (x, y), "rotation": rotation, "fields": fields or {},
            "children": children or {}, "blocksGrid": blocks_grid}


def glass(name, x):
    return hz(name, "Hazard_Glass", x, 1.2)


def crate(name, x, blocks_grid=True):
    return hz(name, "Hazard_Crate", x, 0.5, blocks_grid=blocks_grid)


def barrel(name, x, y=0.5):
    return hz(name, "Hazard_Barrel", x, y)


def plate(name, x, y=0.15):
    return hz(name, "Hazard_Plate", x, y)


def turret(name, x, y, rotation, plates=()):
    """A turret on a wall (rotation -90 fires rightwards, 90 leftwards) or a ceiling (180, down).
    With plates it fires while one of them is pressed (a level's turrets share one plate group)."""
    fields = {"Turret": {"turretType": "atKeys", "buttons": list(plates)}} if plates else {}
    return hz(name, "Hazard_Turret", x, y, rotation, children={"Barrel": {"fields": fields}})


def laser(name, x, y, rotation=180):
    return hz(name, "Hazard_LaserTurret", x, y, rotation)


def axe(name, x, y=5.2, drop=0.5):
    """An axe on a pivot at (x, y): its blade starts 2.5 below (from 5.2: at a jumping fighter's head)
    and sinks `drop` / 5 at each swing past the horizontal (about three a second), so that through a
    round of a minute and its sudden death it sweeps from the heads down to the knees and stays above
    the floor."""
    return hz(name, "Hazard_Axe", x, y, fields={"AxeRotator": {"deltaY": drop, "moveTimes": 5}})


def trampoline(name, x, y=0.15):
    return hz(name, "Hazard_Trampoline", x, y)


def teleporter(name, x, exit_at, side):
    """A teleporter standing on the floor at x, entered from `side` ("Left" or "Right"); the fighter
    comes out at `exit_at` (world)."""
    return hz(name, "Hazard_Teleporter", x, 0.8, fields={"DoodleJump": {"enteringDirectionType": side, "destinationPoint": name + "/Out"}},
              children={"Out": {"moved": "Exit", "position": [exit_at[0] - x, exit_at[1] - 0.8]}})


def mover(name, a, b, mode="pingPong", plates=(), speed=2):
    """A platform moving between the way points a and b (world)."""
    fields = {"mode": mode, "moveSpeed": speed}
    if plates:
        fields["buttons"] = list(plates)
    fields["myWaypoints"] = [name + "/A", name + "/To"]
    return hz(name, "Hazard_MovingPlatform", a[0], a[1], fields={"WaypointMover": fields},
              children={"To": {"moved": "B", "position": [b[0] - a[0], b[1] - a[1]]}})


def lift(name, x, y, height=3):
    """A body platform going up `height` from (x, y) and back."""
    return hz(name, "Hazard_PhysicsPlatform", x, y, fields={"WayPointPhysicsMover": {"myWaypoints": [name + "/A", name + "/To"]}},
              children={"To": {"moved": "B", "position": [0, height]}})


def duel(name, setting, parts, half=9, drops=None, **kw):
    """A one-against-one level: a floor from wall to wall (unless `parts` brings its own floors),
    the two walls and `parts`."""
    floors = [p for p in parts if p.name.startswith(("Ground", "Roof"))]
    solids = ([] if floors else [floor(-half, half)]) + floors + walls(half, kw.pop("wall_height", DUEL_WALL)) + \
        [p for p in parts if p not in floors]
    if drops is None:
        drops = [Drop("Guns", -1.8, 6, 1.6), Drop("GunsRight", 1.8, 6, 1.6)]
    return Level(name, setting, "duel", half, solids, drops=drops, **kw)


# --- The arenas (online, bot games) ---

ARENAS = [
    duel("Arena Docks", "city", [block("Crate", 0, 0, 1.2, 0.8), plat("PlatformL", -4.5, 2.6, 3), plat("PlatformR", 4.5, 2.6, 3)],
         hazards=[barrel("BarrelL", -6.8), barrel("BarrelL2", -6.0), crate("CargoR", 6.6)]),
    duel("Arena Rooftops", "city", [floor(-9, 0, "RoofL"), floor(0, 9, "RoofR"), block("Chimney", -2, 0, 0.8, 1.2),
                                    plat("Antenna", 5.5, 3.0, 2.5, 0.25)],
         drops=[Drop("Guns", 2.5, 6, 3, 7)], hazards=[turret("Turret", -8.3, 4.8, -90)]),
    duel("Arena Temple", "asia", [block("Altar", 0, 1.4, 3, 0.4), block("StepL", -3.5, 0, 2, 0.5), block("StepR", 3.5, 0, 2, 0.5)],
         drops=[Drop("GunsLeft", -5.5, 6, 2), Drop("GunsRight", 5.5, 6, 2)], hazards=[axe("Axe", 0)]),
    # A grove of raised roots and two branches high up.
    duel("Arena Grove", "fantasy", [block("RootL", -5, 0, 2.4, 0.6), block("RootR", 5, 0, 2.4, 0.6),
                                     plat("BranchL", -2.5, 3.0, 2.6), plat("BranchR", 2.5, 3.0, 2.6)], half=10,
         extra=((6.5, 1.2), (-6.5, 1.8)), hazards=[trampoline("TrampL", -7.6), trampoline("TrampR", 7.6), glass("Pane", 0)]),
    # An orbital deck: a wide floor, a raised console in the middle and two gantries.
    duel("Arena Orbit", "space", [block("Console", 0, 0, 2.0, 1.0), plat("GantryL", -5.5, 2.4, 3), plat("GantryR", 5.5, 2.4, 3),
                                   plat("Beam", 0, 4.0, 3)], half=10, extra=((6.5, 1.2), (-6.5, 3.4)),
         hazards=[laser("LaserL", -3, 8), laser("LaserR", 3, 8)]),
    # A foundry floor cut in three by two gaps, with catwalks over them.
    duel("Arena Foundry", "city", [floor(-10, -3.5, "GroundL"), floor(-3.5, 3.5, "GroundM"), floor(3.5, 10, "GroundR"),
                                    plat("CatwalkL", -3.75, 2.8, 3.2), plat("CatwalkR", 3.75, 2.8, 3.2)], half=10,
         drops=[Drop("Guns", 0, 6, 3, 9)], player=(-6, 1.2), enemy=(6, 1.2),
         extra=((0, 1.2), (-7, 1.2)), hazards=[turret("Turret", 0, 7, 180), barrel("BarrelL", -8.8), barrel("BarrelR", 8.8)]),
    # A space station's hold: two decks joined by a ramp of crates.
    duel("Arena Station", "space", [block("CargoL", -6.5, 0, 1.6, 1.0), block("CargoR", 6.5, 0, 1.6, 1.0),
                                     plat("DeckL", -3.2, 2.2, 3.2), plat("DeckR", 3.2, 2.2, 3.2), plat("Top", 0, 4.2, 2.4)], half=10,
         extra=((6.5, 2.2), (-6.5, 2.2)),
         hazards=[teleporter("TeleL", -8.4, (3.2, 3.2), "Left"), teleporter("TeleR", 8.4, (-3.2, 3.2), "Right")]),
    # A rocky pass: two ledges at different heights and a boulder.
    duel("Arena Pass", "fantasy", [block("LedgeL", -6, 0, 3, 1.2), block("Boulder", 1.5, 0, 1.4, 0.9),
                                    plat("LedgeR", 5.5, 2.6, 3)], half=9.5, player=(-3.5, 1.2), enemy=(4, 1.2),
         hazards=[axe("Axe", 5.5, 7.6), crate("Box", 7.6)]),
    # Gentle arenas for a new player's first games: flat, open, no hazard.
    duel("Arena Meadow", "fantasy", [plat("LogL", -4, 2.4, 3), plat("LogR", 4, 2.4, 3)]),
    duel("Arena Courtyard", "asia", [block("LanternL", -6, 0, 0.8, 0.8), block("LanternR", 6, 0, 0.8, 0.8)]),
    duel("Arena Hangar", "space", [plat("Catwalk", 0, 2.8, 4)]),
    duel("Arena Plaza", "city", [block("Bench", 0, 0, 2, 0.5)]),
]

# --- The deathmatch arenas (four fighters) ---


def deathmatch(name, setting, parts, half=15, player=(-9, 7), enemies=((-3, 7), (3, 7), (9, 7)), drops=None,
               respawns=((-9, 10), (-3, 10), (3, 10), (9, 10)), **kw):
    floors = [p for p in parts if p.name.startswith(("Ground", "Roof"))]
    solids = ([] if floors else [floor(-half, half)]) + floors + walls(half, DEATHMATCH_WALL) + [p for p in parts if p not in floors]
    if drops is None:
        drops = [Drop("GunsLeft", -3.5, 8, 2.5, 12), Drop("GunsRight", 3.5, 8, 2.5, 12)]
    return Level(name, setting, "deathmatch", half, solids, player=player, enemy=enemies[0], extra=enemies[1:],
                 drops=drops, wall_height=DEATHMATCH_WALL, respawns=respawns, **kw)


DEATHMATCH = [
    deathmatch("Deathmatch Pit", "fantasy", [plat("PlatformL", -7, 3.2, 4), plat("PlatformM", 0, 5.0, 4), plat("PlatformR", 7, 3.2, 4)],
               hazards=[barrel("BarrelL", -12.5), barrel("BarrelR", 12.5), trampoline("Tramp", 0)]),
    # A space yard: two towers of cargo and a long bridge between them.
    deathmatch("Deathmatch Yard", "space", [block("TowerL", -8, 0, 3, 2.0), block("TowerR", 8, 0, 3, 2.0),
                                            plat("Bridge", 0, 4.2, 8), plat("PerchL", -10.5, 5.6, 3), plat("PerchR", 10.5, 5.6, 3)],
               drops=[Drop("GunsLeft", -4, 8, 3, 12), Drop("GunsRight", 4, 8, 3, 12)],
               # Over the perches and the bridge, the two middle ones clear of the lasers' beams.
               respawns=((-9, 10.5), (-1.5, 10.5), (1.5, 10.5), (9, 10.5)),
               hazards=[laser("LaserL", -5, 12), laser("LaserR", 5, 12)]),
]

# --- The story ladder: ten levels a league, each its own layout ---
# The first league brings in one hazard kind at a time; the second mixes them on wider arenas.

LADDER = [
    duel("League 1", "asia", [plat("PlatformL", -4.5, 2.6, 3), plat("PlatformR", 4.5, 2.6, 3)]),
    duel("League 2", "asia", [block("Steps", 0, 0, 2.4, 0.5), plat("Bridge", 0, 2.8, 4)]),
    # Glass and crates.
    duel("League 3", "city", [block("CrateL", -4, 0, 1.2, 0.8), block("CrateR", 4, 0, 1.2, 0.8), plat("Shelf", 0, 2.8, 3.5)],
         hazards=[glass("Pane", 0), crate("BoxL", -6.6), crate("BoxR", 6.6)]),
    # Barrels.
    duel("League 4", "city", [floor(-9, 0, "GroundL"), floor(0, 9, "GroundR"), plat("Girder", 0, 2.2, 3)],
         drops=[Drop("GunsLeft", -4, 6, 2.5), Drop("GunsRight", 4, 6, 2.5)],
         hazards=[barrel("BarrelL", -6.4), barrel("BarrelL2", -5.6), barrel("BarrelR", 6.0)]),
    # Plates and turrets.
    duel("League 5", "fantasy", [block("Mound", 0, 0, 3, 0.6), plat("LedgeL", -5.5, 2.8, 2.6), plat("LedgeR", 5.5, 2.8, 2.6)], half=9.5,
         hazards=[plate("PlateL", -6), plate("PlateR", 6), turret("TurretL", -8.3, 4.6, -90, ("PlateL", "PlateR")),
                  turret("TurretR", 8.3, 4.6, 90, ("PlateL", "PlateR"))]),
    # Movers and trampolines.
    duel("League 6", "fantasy", [block("StumpL", -6, 0, 1.2, 1.0), block("StumpR", 6, 0, 1.2, 1.0), plat("Vine", 0, 4.4, 3)], half=9.5,
         extra=((4.5, 1.2), (-4.5, 1.2)),
         hazards=[mover("Ferry", (-3, 2.4), (3, 2.4)), trampoline("TrampL", -7.6), trampoline("TrampR", 7.6)]),
    # Teleporters.
    duel("League 7", "space", [plat("PadL", -5, 2.0, 2.4), plat("PadR", 5, 2.0, 2.4), plat("PadTop", 0, 4.0, 2.4)], half=10,
         hazards=[teleporter("TeleL", -8.4, (5, 3.0), "Left"), teleporter("TeleR", 8.4, (-5, 3.0), "Right")]),
    # Lasers.
    duel("League 8", "space", [block("Core", 0, 0, 1.6, 1.6), plat("RingL", -4.5, 3.0, 2.8), plat("RingR", 4.5, 3.0, 2.8)], half=10,
         hazards=[laser("LaserL", -2.2, 7), laser("LaserR", 2.2, 7)]),
    # Axes.
    duel("League 9", "asia", [block("GateL", -6.5, 0, 1.0, 1.4), block("GateR", 6.5, 0, 1.0, 1.4), plat("Canopy", 0, 3.2, 5)], half=9.5,
         hazards=[axe("AxeL", -4), axe("AxeR", 4)]),
    # The first league's last level: a little of everything.
    duel("League 10", "city", [floor(-10, -2.5, "GroundL"), floor(-2.5, 2.5, "GroundM"), floor(2.5, 10, "GroundR"),
                               plat("CraneL", -2.75, 3.0, 2.5), plat("CraneR", 2.75, 3.0, 2.5)], half=10,
         player=(-6, 1.2), enemy=(6, 1.2), extra=((0, 1.2), (-8, 1.2)), drops=[Drop("Guns", 0, 6, 3, 9)],
         hazards=[barrel("BarrelL", -8.8), barrel("BarrelR", 8.8), turret("Turret", 0, 6.5, 180)]),
    # The second league mixes them on wider arenas.
    duel("League 11", "city", [block("Truck", -5, 0, 2.6, 1.2), plat("Sign", 3.5, 3.2, 3.5), block("Bin", 6.5, 0, 0.8, 0.8)], half=10,
         hazards=[glass("Pane", -1.5), barrel("Barrel", 1.2), barrel("Barrel2", 1.9)]),
    duel("League 12", "asia", [block("Bridge", 0, 0.9, 5, 0.4), block("PostL", -2.3, 0, 0.4, 0.9), block("PostR", 2.3, 0, 0.4, 0.9),
                               plat("EaveL", -6.5, 2.8, 2.5), plat("EaveR", 6.5, 2.8, 2.5)], half=10,
         hazards=[plate("PlateL", -6.5), plate("PlateR", 6.5), turret("TurretL", -8.8, 4.5, -90, ("PlateL", "PlateR")),
                  turret("TurretR", 8.8, 4.5, 90, ("PlateL", "PlateR")), trampoline("Tramp", 4.2)]),
    duel("League 13", "fantasy", [floor(-10.5, 0, "GroundL"), floor(0, 10.5, "GroundR"), plat("Arch", 0, 2.6, 3.2),
                                  plat("TreeL", -6, 3.4, 2.4), plat("TreeR", 6, 3.4, 2.4)], half=10.5,
         extra=((7, 1.2), (-7, 1.2)),
         drops=[Drop("GunsLeft", -4.5, 6.5, 2.5), Drop("GunsRight", 4.5, 6.5, 2.5)],
         hazards=[mover("Ferry", (-3, 4.2), (3, 4.2)), trampoline("TrampL", -8.6), trampoline("TrampR", 8.6)]),
    duel("League 14", "space", [block("Reactor", 0, 0, 2.4, 1.4), plat("DockL", -6, 2.4, 3), plat("DockR", 6, 2.4, 3),
                                plat("Spine", 0, 4.4, 5)], half=10.5,
         hazards=[laser("LaserL", -3.2, 8), laser("LaserR", 3.2, 8), teleporter("TeleL", -9, (6, 3.4), "Left"),
                  teleporter("TeleR", 9, (-6, 3.4), "Right")]),
    duel("League 15", "city", [block("StackL", -7, 0, 1.4, 2.0), block("StackR", 7, 0, 1.4, 2.0), block("Crate", 0, 0, 1.2, 0.8),
                               plat("WireL", -3.5, 3.0, 3), plat("WireR", 3.5, 3.0, 3)], half=10.5,
         hazards=[axe("AxeL", -3.5), axe("AxeR", 3.5), barrel("BarrelL", -5.2), barrel("BarrelR", 5.2)]),
    duel("League 16", "asia", [block("Shrine", 0, 0, 3.2, 1.2), plat("BellL", -5, 3.0, 2.6), plat("BellR", 5, 3.0, 2.6),
                               plat("Ridge", 0, 4.6, 2.4)], half=10.5,
         hazards=[turret("TurretL", -5, 7.5, 180), turret("TurretR", 5, 7.5, 180), crate("BoxL", -8.4), crate("BoxR", 8.4)]),
    duel("League 17", "fantasy", [block("CliffL", -8, 0, 3, 1.6), floor(-10.5, 0, "GroundL"), floor(0, 10.5, "GroundR"),
                                  plat("Rope", 0, 2.2, 3), plat("Crag", 5.5, 3.4, 2.6)], half=10.5,
         player=(-4, 1.2), enemy=(4, 1.2), extra=((7, 1.2), (-8, 2.8)),
         drops=[Drop("GunsLeft", -4.5, 6.5, 2.5), Drop("GunsRight", 4.5, 6.5, 2.5)],
         hazards=[mover("Ferry", (-3.5, 4.4), (2.5, 4.4)), axe("Axe", 5.5, 8.0), barrel("Barrel", 8.8)]),
    duel("League 18", "space", [plat("LiftL", -7, 2.0, 2.4), plat("LiftR", 7, 2.0, 2.4), block("Hub", 0, 0, 2.0, 0.8),
                                plat("Halo", 0, 3.4, 4.5)], half=11, extra=((7.5, 1.2), (-7.5, 1.2)),
         hazards=[lift("LiftWL", -9.4, 0.3), lift("LiftWR", 9.4, 0.3), laser("LaserL", -3.6, 8), laser("LaserR", 3.6, 8)]),
    duel("League 19", "city", [floor(-11, -3, "GroundL"), floor(-3, 3, "GroundM"), floor(3, 11, "GroundR"),
                               plat("BeamL", -3.25, 3.0, 2.6), plat("BeamR", 3.25, 3.0, 2.6), plat("Top", 0, 5.0, 3)], half=11,
         player=(-7, 1.2), enemy=(7, 1.2), extra=((0, 1.2), (-9, 1.2)), drops=[Drop("Guns", 0, 6.5, 4, 8)],
         hazards=[plate("Plate", 1.2), turret("TurretL", -9.7, 4.5, -90, ("Plate",)), turret("TurretR", 9.7, 4.5, 90, ("Plate",)),
                  trampoline("TrampL", -5.2), trampoline("TrampR", 5.2), barrel("Barrel", 9.2)]),
    duel("League 20", "asia", [block("Throne", 0, 0, 3.0, 1.0), block("PillarL", -7.5, 0, 1.0, 2.2), block("PillarR", 7.5, 0, 1.0, 2.2),
                               plat("BalconyL", -4.5, 3.2, 3), plat("BalconyR", 4.5, 3.2, 3), plat("Crown", 0, 5.0, 2.6)], half=11,
         extra=((2.5, 1.2), (-2.5, 1.2)),
         hazards=[axe("AxeL", -3), axe("AxeR", 3), laser("LaserL", -9.4, 9), laser("LaserR", 9.4, 9),
                  barrel("BarrelL", -5.6), barrel("BarrelR", 5.6), glass("Pane", -8.6)]),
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

#!/usr/bin/env bash
# One level of the level lists, played headless with nobody at the controls: the session of its list
# (a bot match, a deathmatch or the story) started with --level, until its first round has ended.
# The round must end (a kill, the timer or sudden death) with no error line, every hazard of the level
# that runs by itself must show activity in the run report, and a picture from the middle of the round
# is kept in SHOTS (look at them).
# Usage: level_round_test.sh BRAWLER SESSION "LEVEL NAME" SHOTS
set -u
BRAWLER="$1" SESSION="$2" LEVEL="$3" SHOTS="$4"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
mkdir -p "$SHOTS"
SHOT="$SHOTS/${LEVEL// /}.png"
rm -f "$SHOT"

# A returning player who has consented (the consent panel's accept button), so the session starts at once.
echo '[{"t": 0.5, "type": "down", "finger": 0, "x": 520, "y": 144}, {"t": 0.6, "type": "up", "finger": 0, "x": 520, "y": 144}]' >"$WORK/accept.json"
"$BRAWLER" --headless --data-dir "$WORK/data" --frames 300 --input-script "$WORK/accept.json" 2>/dev/null

# The lobby and countdown take under ten seconds; a round lasts its timer (60 s, a deathmatch 120 s)
# and then sudden death; the picture is taken 11 s into the run, early in the first round. The run is
# seeded, so that the round plays alike at every run.
if [ "$SESSION" = PVEDeathmatch ]; then frames=12600; else frames=9000; fi
"$BRAWLER" --headless --data-dir "$WORK/data" --session "$SESSION" --level "$LEVEL" --seed 1 --frames "$frames" \
  --report "$WORK/report.json" --screenshot "$WORK/last.png" --screenshot-at 650 2>"$WORK/err.txt"
check "the run exits 0" test $? -eq 0
mv "$WORK/last-650.png" "$SHOT" 2>/dev/null
check "the level's first round is played and ends (a kill, the timer or sudden death)" \
  python3 - "$WORK/report.json" "$LEVEL" "$SESSION" <<'PY'
import json, sys
report, level, session = json.load(open(sys.argv[1])), sys.argv[2], sys.argv[3]
m = report["match"]
assert m["sessionType"] == session, m["sessionType"]
assert report["scenes"].count(level) >= 1 and m["rounds"], (report["scenes"], m)
first = m["rounds"][0]
assert first["arena"] == level, first
# A kill leaves a side without health; the timer, or sudden death after it, ends the round later.
dead = any(e["health"] <= 0 for e in first["ledger"])
assert dead or first["suddenDeath"] or first["seconds"] >= 55, first
PY
check "no error line" test -z "$(grep '^\[error\]' "$WORK/err.txt")"
check "every hazard that runs by itself shows activity in the report" \
  python3 - "$WORK/report.json" "$(dirname "${BASH_SOURCE[0]}")/../../assets/scenes/$LEVEL.json" "$LEVEL" <<'PY'
import json, sys
report, scene = json.load(open(sys.argv[1])), json.load(open(sys.argv[2]))
assert report["hazards"]["scene"] == sys.argv[3], report["hazards"]
objects = report["hazards"]["objects"]


def field(o, child, kind, name, default):
    """A field of the instance's (or its child's) component as the scene overrides it, else `default`."""
    holder = o if not child else next((c for c in o.get("children", []) if c["name"] == child), {})
    for c in holder.get("components", []):
        if c["type"] == kind and name in c:
            return c[name]
    return default


def activity(name):
    entries = [e for key, e in objects.items() if key == name or key.startswith(name + "/")]
    return {k: v for e in entries for k, v in e.items() if isinstance(v, int) and k != "waypoint"}


idle = []
for o in scene["objects"]:
    prefab = o.get("prefab", "")
    # What moves, swings or fires without anyone: free-shooting turrets, laser turrets, axes, movers
    # that wait for no plate.
    if prefab == "Hazard_Turret" and field(o, "Barrel", "Turret", "turretType", "freeShot") == "freeShot":
        wanted = "shots"
    elif prefab == "Hazard_LaserTurret":
        wanted = "beams"
    elif prefab == "Hazard_Axe":
        wanted = "drops"
    elif prefab in ("Hazard_MovingPlatform", "Hazard_PhysicsPlatform") and not field(
            o, "", "WaypointMover" if prefab == "Hazard_MovingPlatform" else "WayPointPhysicsMover", "buttons", []):
        wanted = "reached"
    else:
        continue
    if activity(o["name"]).get(wanted, 0) <= 0:
        idle.append((o["name"], wanted, activity(o["name"])))
assert not idle, idle
PY
check "a picture from the middle of the round is kept" python3 - "$SHOT" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
w, h = struct.unpack(">II", data[16:24])
assert (w, h) == (1280, 720), (w, h)
PY
if [ "$failures" -ne 0 ]; then grep -v '^\[info\]' "$WORK/err.txt" | tail -30; fi
checks_done

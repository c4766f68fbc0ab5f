#!/usr/bin/env bash
# The pickups of the practice arena, headless in the game executable and checked from the run report:
# the player double-jumps onto the shelf and walks it to the wall, taking every kind that lies on it
# in turn (the kit, the four shields, the ameba, the jet and the anti-gravity field at the wall), then
# walks back off the shelf once jet and field are over and lands: they gave him his own gravity back.
# A seeded run: the same walk each time.
set -u
BRAWLER="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"

# The jump button (right) twice from standing, the move stick (bottom left) held left while still in the
# air, over the shelf's end and along it to the wall; at 11 s held right for 2 s, off the shelf.
cat >"$WORK/walk.json" <<'JSON'
[ {"t": 1.0, "type": "down", "finger": 2, "x": 1130, "y": 430},
  {"t": 1.1, "type": "up", "finger": 2, "x": 1130, "y": 430},
  {"t": 1.35, "type": "down", "finger": 2, "x": 1130, "y": 430},
  {"t": 1.45, "type": "up", "finger": 2, "x": 1130, "y": 430},
  {"t": 1.5, "type": "down", "finger": 1, "x": 220, "y": 198},
  {"t": 1.55, "type": "move", "finger": 1, "x": 100, "y": 198},
  {"t": 5.0, "type": "up", "finger": 1, "x": 100, "y": 198},
  {"t": 11.0, "type": "down", "finger": 1, "x": 220, "y": 198},
  {"t": 11.05, "type": "move", "finger": 1, "x": 340, "y": 198},
  {"t": 13.0, "type": "up", "finger": 1, "x": 340, "y": 198} ]
JSON

# run NAME FRAMES: the walk up to that frame, its report in $WORK/NAME.json.
run() {
  "$BRAWLER" --headless --data-dir "$WORK/$1" --scene PracticeArena --seed 5 --frames "$2" \
    --input-script "$WORK/walk.json" --report "$WORK/$1.json" 2>>"$WORK/err.txt"
}
run atWall 330      # 5.5 s: at the wall, flying on the jet inside the field
check "a run at the wall exits 0" test $? -eq 0
run back 960        # 16 s: jet and field over, walked back off the shelf
check "a run back off the shelf exits 0" test $? -eq 0

check "the player took each of the eight kinds once, and nobody else took any" python3 - "$WORK/atWall.json" <<'PY'
import json, sys
taken = json.load(open(sys.argv[1]))["match"]["pickups"]
kinds = {"firstAid", "basic", "shock", "thorns", "mirror", "ameba", "jet", "antiGrav"}
assert set(taken) == kinds, taken
assert all(takers == {"Player": 1} for takers in taken.values()), taken
PY
check "at the wall he wears the last shield taken (mirror) and flies on the jet" python3 - "$WORK/atWall.json" <<'PY'
import json, sys
p = next(f for f in json.load(open(sys.argv[1]))["fighters"] if f["name"] == "Player")
assert p["shield"] and p["shield"]["kind"] == "mirror" and p["shield"]["timeLeft"] > 0 and p["shield"]["health"] > 0, p
assert p["jet"] and p["jet"]["timeLeft"] > 0, p
assert p["position"][0] < -8 and p["alive"], p
PY
check "the ameba hunted the dummy down" python3 - "$WORK/back.json" <<'PY'
import json, sys
fighters = json.load(open(sys.argv[1]))["fighters"]
dummies = [f for f in fighters if f["name"] == "Dummy"]
assert dummies and any(f["health"] < 100 or not f["alive"] for f in dummies), dummies
PY
check "back off the shelf he stands on the ground, in view, the jet and shield gone" python3 - "$WORK/back.json" <<'PY'
import json, sys
p = next(f for f in json.load(open(sys.argv[1]))["fighters"] if f["name"] == "Player")
assert p["onGround"] and p["position"][1] < 1.6 and p["position"][0] > -3, p
assert p["inView"] and p["alive"] and p["jet"] is None and p["shield"] is None, p
PY
if grep -q "^\[error\]" "$WORK/err.txt"; then echo "FAILED: errors logged:"; grep "^\[error\]" "$WORK/err.txt"; failures=$((failures + 1)); fi
if [ "$failures" -ne 0 ]; then grep -v Audio "$WORK/err.txt" | tail -40; fi
checks_done

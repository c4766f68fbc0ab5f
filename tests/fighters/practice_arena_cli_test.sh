#!/usr/bin/env bash
# The game executable, headless in the practice arena, driven by an input script and checked from
# its run report: the fighters are listed, the player stands, then walks right with the move stick.
set -u
BRAWLER="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"

# 2 s standing, then the move stick (bottom left) held right for 3 s.
cat >"$WORK/walk.json" <<'JSON'
[ {"t": 2.0, "type": "down", "finger": 1, "x": 220, "y": 198},
  {"t": 2.05, "type": "move", "finger": 1, "x": 340, "y": 198},
  {"t": 5.0, "type": "up", "finger": 1, "x": 340, "y": 198} ]
JSON

"$BRAWLER" --headless --data-dir "$WORK/stand" --scene PracticeArena --frames 120 --report "$WORK/stand.json" 2>"$WORK/err.txt"
check "a headless run of the practice arena exits 0" test $? -eq 0
"$BRAWLER" --headless --data-dir "$WORK/walk" --scene PracticeArena --frames 330 --input-script "$WORK/walk.json" \
  --report "$WORK/walk.json.report" 2>>"$WORK/err.txt"
check "a scripted run exits 0" test $? -eq 0

check "the report lists both fighters with name, position, torso angle, health and alive" python3 - "$WORK/stand.json" <<'PY'
import json, sys
fighters = {f["name"]: f for f in json.load(open(sys.argv[1]))["fighters"]}
assert set(fighters) >= {"Player", "Dummy"}, fighters
for f in fighters.values():
    assert {"position", "torsoAngle", "health", "alive"} <= set(f), f
    assert f["alive"] and f["health"] == 100 and f["torsoAngle"] < 20, f
PY
check "the move stick walked the player at least 3 m right, upright" python3 - "$WORK/stand.json" "$WORK/walk.json.report" <<'PY'
import json, sys
def player(path):
    return next(f for f in json.load(open(path))["fighters"] if f["name"] == "Player")
before, after = player(sys.argv[1]), player(sys.argv[2])
assert after["position"][0] - before["position"][0] >= 3.0, (before, after)
assert after["torsoAngle"] < 20 and after["alive"], after
PY
# The move stick held fully to one side: the report taken while walking and after the walk.
walk() {  # walk NAME DX SECONDS FRAMES
  cat >"$WORK/$1.script" <<JSON
[ {"t": 1.0, "type": "down", "finger": 1, "x": 220, "y": 198},
  {"t": 1.05, "type": "move", "finger": 1, "x": $((220 + $2)), "y": 198},
  {"t": $3, "type": "up", "finger": 1, "x": $((220 + $2)), "y": 198} ]
JSON
  "$BRAWLER" --headless --data-dir "$WORK/$1" --scene PracticeArena --frames "$4" --input-script "$WORK/$1.script" \
    --report "$WORK/$1.report" 2>>"$WORK/err.txt"
}
player_is() {  # player_is REPORT PYTHON-CONDITION-ON-p
  python3 -c "import json,sys; p=next(f for f in json.load(open('$1'))['fighters'] if f['name']=='Player'); sys.exit(0 if ($2) else 1)"
}
# To the left nothing stands in the way (to the right the dummy does; the in-process tests take it
# away and check both ways).
walk speedLeft -120 9 138   # 1.3 s of walking left
check "walking left runs at a brisk 4 to 6 m/s" player_is "$WORK/speedLeft.report" "-6 <= p['velocity'][0] <= -4"
walk wallLeft -120 7 480
check "a held walk left ends at the wall, in view" player_is "$WORK/wallLeft.report" \
  "-9 < p['position'][0] < -7.5 and p['inView'] and p['torsoAngle'] < 25"
walk intoDummy 120 7 480
check "walking right pushes into the dummy, both in view" python3 -c "
import json, sys
f = {f['name']: f for f in json.load(open('$WORK/intoDummy.report'))['fighters']}
sys.exit(0 if f['Player']['inView'] and f['Dummy']['inView'] and f['Player']['position'][0] < f['Dummy']['position'][0] else 1)"
if [ "$failures" -ne 0 ]; then cat "$WORK/err.txt"; fi
exit "$failures"

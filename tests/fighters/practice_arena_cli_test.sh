#!/usr/bin/env bash
# The game executable, headless in the practice arena, driven by an input script and checked from
# its run report: the fighters are listed, the player stands, then walks right with the move stick.
set -u
BRAWLER="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0
check() {  # check DESCRIPTION CONDITION...
  local what="$1"; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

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
if [ "$failures" -ne 0 ]; then cat "$WORK/err.txt"; fi
exit "$failures"

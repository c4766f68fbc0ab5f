#!/usr/bin/env bash
# The special heroes in bot fights, headless in the game executable and checked from the run report:
# the player plays each hero with a special (the save's selected hero) against the bots, and his
# report entry shows the special acting. Idle, Jack shoots his own bullets, Rick teleports when a
# blow leaves him low, Deadpool heals, Wonder Woman raises her shield every few hits and Aquaman his
# water shield; Harley Quinn walks and jumps over her bot and throws her hammer at its head; the
# Witcher walks a deathmatch arena, takes a pickup and raises his shield. Seeded runs: the same
# match each time.
set -u
BRAWLER="$1"
PROFILE_TOOL="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"

# The move stick (bottom left) pushed right and left in turns of 1.5 s, the jump button (right) tapped
# every 0.8 s, for two minutes.
python3 - "$WORK/walk.json" <<'PY'
import json, sys
events, t, side = [], 2.0, 1
while t < 120:
    events += [{"t": round(t, 3), "type": "down", "finger": 1, "x": 220, "y": 198},
               {"t": round(t + 0.05, 3), "type": "move", "finger": 1, "x": 220 + 120 * side, "y": 198},
               {"t": round(t + 1.5, 3), "type": "up", "finger": 1, "x": 220 + 120 * side, "y": 198}]
    t, side = t + 1.6, -side
t = 2.3
while t < 120:
    events += [{"t": round(t, 3), "type": "down", "finger": 2, "x": 1130, "y": 430},
               {"t": round(t + 0.1, 3), "type": "up", "finger": 2, "x": 1130, "y": 430}]
    t += 0.8
json.dump(sorted(events, key=lambda e: e["t"]), open(sys.argv[1], "w"))
PY

# fight HERO SESSION FRAMES SEED [INPUT]: the player as HERO in SESSION, its report in $WORK/HERO-SEED.json.
fight() {
  local hero="$1" session="$2" frames="$3" seed="$4" input="${5:-}"
  "$PROFILE_TOOL" "$WORK/$hero-$seed" --raw \
    "{\"heroSaveSettings\":{\"selectedHero\":\"$hero\",\"unlockedHeroes\":[\"$hero\"]}}" Settings.asset
  "$BRAWLER" --headless --data-dir "$WORK/$hero-$seed" --session "$session" --seed "$seed" --frames "$frames" \
    ${input:+--input-script "$input"} --report "$WORK/$hero-$seed.json" 2>>"$WORK/err.txt"
}
# acted HERO KEY MIN REPORT...: every life of the player's fighter is HERO, and KEY summed over the
# lives of all the reports is at least MIN.
acted() {
  python3 - "$@" <<'PY'
import json, sys
hero, key, least, paths = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
lives = [f for p in paths for f in json.load(open(p))["fighters"] if f["name"] == "Fighter"]
assert lives and all(f["special"] == hero for f in lives), lives
total = sum(f.get(key) or 0 for f in lives)
assert total >= least, (key, total, [{k: f.get(k) for k in ("health", "alive", "specialActs")} for f in lives])
PY
}

for hero in JackSparrow Rick Deadpool WonderWoman Aquaman; do fight "$hero" PVEOneVSOne 6000 3; done
# Harley's blow and the Witcher's pickup hang on where the bots go: a few seeded matches each.
for seed in 3 4 5; do fight HarleyQueen PVEOneVSOne 6000 "$seed" "$WORK/walk.json"; done
for seed in 1 2 3 4 5 6; do fight Witcher PVEDeathmatch 9000 "$seed" "$WORK/walk.json"; done

check "idle Jack shoots his own bullets at the bot" acted JackSparrow specialActs 5 "$WORK/JackSparrow-3.json"
check "Rick, left low by the bot, teleports" acted Rick teleports 1 "$WORK/Rick-3.json"
check "Deadpool heals again and again while the bot hurts him" acted Deadpool specialActs 10 "$WORK/Deadpool-3.json"
check "Wonder Woman raises her shield every few hits" acted WonderWoman specialActs 1 "$WORK/WonderWoman-3.json"
check "Aquaman's water shield rises once his health is low" acted Aquaman specialActs 1 "$WORK/Aquaman-3.json"
check "Harley Quinn throws her hammer at the bot's head below her" acted HarleyQueen specialActs 1 "$WORK"/HarleyQueen-*.json
check "and her hammer lands on a head" acted HarleyQueen hammerHits 1 "$WORK"/HarleyQueen-*.json
check "the Witcher's shield rises in each deathmatch where he takes a shield or boost, and he takes one" \
  python3 - "$WORK"/Witcher-*.json <<'PY'
import json, sys
starts = ("basic", "shock", "thorns", "mirror", "jet", "ameba", "antiGrav")
took = 0
for path in sys.argv[1:]:
    r = json.load(open(path))
    taken = sum(takers.get("Fighter", 0) for kind, takers in r["match"]["pickups"].items() if kind in starts)
    acts = sum(f["specialActs"] for f in r["fighters"] if f["name"] == "Fighter")
    assert acts >= 1 or taken == 0, (path, r["match"]["pickups"], acts)
    took += taken
assert took >= 1, "the Witcher took no shield or boost in any match"
PY
if grep -q "^\[error\]" "$WORK/err.txt"; then echo "FAILED: errors logged:"; grep "^\[error\]" "$WORK/err.txt"; failures=$((failures + 1)); fi
if [ "$failures" -ne 0 ]; then grep -v Audio "$WORK/err.txt" | tail -40; fi
exit "$failures"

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

# fight HERO SESSION FRAMES [INPUT]: the player as HERO in a seeded SESSION, its report in $WORK/HERO.json.
fight() {
  local hero="$1" session="$2" frames="$3" input="${4:-}"
  "$PROFILE_TOOL" "$WORK/$hero" --raw "{\"heroSaveSettings\":{\"selectedHero\":\"$hero\",\"unlockedHeroes\":[\"$hero\"]}}" \
    Settings.asset
  "$BRAWLER" --headless --data-dir "$WORK/$hero" --session "$session" --seed 3 --frames "$frames" \
    ${input:+--input-script "$input"} --report "$WORK/$hero.json" 2>>"$WORK/err.txt"
}
# acted HERO KEY MIN: some life of the player's fighter as HERO has KEY of at least MIN in its report entry.
acted() {
  python3 - "$WORK/$1.json" "$1" "$2" "$3" <<'PY'
import json, sys
report, hero, key, least = json.load(open(sys.argv[1])), sys.argv[2], sys.argv[3], int(sys.argv[4])
lives = [f for f in report["fighters"] if f["name"] == "Fighter"]
assert lives and all(f["special"] == hero for f in lives), lives
best = max(f.get(key) or 0 for f in lives)
assert best >= least, (key, best, [{k: f.get(k) for k in ("health", "alive", "specialActs")} for f in lives])
PY
}

for hero in JackSparrow Rick Deadpool WonderWoman Aquaman; do fight "$hero" PVEOneVSOne 6000; done
fight HarleyQueen PVEOneVSOne 6000 "$WORK/walk.json"
fight Witcher PVEDeathmatch 9000 "$WORK/walk.json"

check "idle Jack shoots his own bullets at the bot" acted JackSparrow specialActs 5
check "Rick, left low by the bot, teleports" acted Rick teleports 1
check "Deadpool heals again and again while the bot hurts him" acted Deadpool specialActs 10
check "Wonder Woman raises her shield every few hits" acted WonderWoman specialActs 1
check "Aquaman's water shield rises once his health is low" acted Aquaman specialActs 1
check "Harley Quinn throws her hammer at the bot's head below her" acted HarleyQueen specialActs 1
check "the hammer lands on the bot" acted HarleyQueen hammerHits 1
check "the Witcher takes a pickup in the deathmatch and his shield rises" python3 - "$WORK/Witcher.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
taken = {kind: takers["Fighter"] for kind, takers in r["match"]["pickups"].items() if "Fighter" in takers}
lives = [f for f in r["fighters"] if f["name"] == "Fighter"]
assert taken, r["match"]["pickups"]
assert max(f["specialActs"] for f in lives) >= 1, (taken, lives)
PY
if grep -q "^\[error\]" "$WORK/err.txt"; then echo "FAILED: errors logged:"; grep "^\[error\]" "$WORK/err.txt"; failures=$((failures + 1)); fi
if [ "$failures" -ne 0 ]; then grep -v Audio "$WORK/err.txt" | tail -40; fi
exit "$failures"

#!/usr/bin/env bash
# Whole offline matches as a player plays them: the game executable, headless, started with
# --session, nobody acting: the bots walk up to the idle player and beat him. Checked from the run
# report's "match" section.
set -u
BRAWLER="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
LEVELS="$(dirname "${BASH_SOURCE[0]}")/../../assets/Settings/LevelSettings.json"
# The player consents at a first start (the accept button of the consent panel), so that analytics runs.
echo '[{"t": 0.5, "type": "down", "finger": 0, "x": 520, "y": 144}, {"t": 0.6, "type": "up", "finger": 0, "x": 520, "y": 144}]' >"$WORK/accept.json"
consented() { "$BRAWLER" --headless --data-dir "$1" --frames 300 --input-script "$WORK/accept.json" 2>/dev/null; }
for run in pve dm league; do consented "$WORK/$run"; done

# Two or three rounds of about 70 s each, plus the lobby, the countdowns and the slides: 17000 frames of 1/60 s.
"$BRAWLER" --headless --data-dir "$WORK/pve" --session PVEOneVSOne --seed 3 --frames 17000 --report "$WORK/pve.json" 2>"$WORK/err.txt"
check "a bot match exits 0" test $? -eq 0
check "the bot match is played to its end, best of three, and the bot beats the idle player" python3 - "$WORK/pve.json" "$LEVELS" <<'PY'
import json, sys
m = json.load(open(sys.argv[1]))["match"]
assert m["sessionType"] == "PVEOneVSOne", m
# A new player's first bot game is the first of the gentle arenas.
assert m["arena"] == json.load(open(sys.argv[2]))["botLevels"]["easeLevelNames"][0], m
rounds = m["rounds"]
assert len(rounds) == 2, rounds
for r in rounds:
    # The bot knocks the player out, mostly before the timer runs down.
    assert r["result"] == "lost" and r["seconds"] <= 120, r
    assert len(r["ledger"]) == 2, r
won = sum(r["result"] == "won" for r in rounds)
assert m["result"]["result"] == ("won" if won == 2 else "lost"), m
assert max(m["matchData"].values()) == 2, m
assert m["energy"] == (5 if won == 2 else 4), m
assert m["points"] >= 30, m
PY

# Two minutes and sudden death, seeded (an unseeded one can outlast a budget), with frames to spare.
"$BRAWLER" --headless --data-dir "$WORK/dm" --session PVEDeathmatch --seed 3 --frames 16000 --report "$WORK/dm.json" 2>>"$WORK/err.txt"
check "a deathmatch of four fighters in a deathmatch arena is one round, its result the standings'" python3 - "$WORK/dm.json" "$LEVELS" <<'PY'
import json, sys
m = json.load(open(sys.argv[1]))["match"]
assert m["arena"] in json.load(open(sys.argv[2]))["deathmatchLevels"]["sceneNames"] and len(m["rounds"]) == 1, m
ledger = m["rounds"][0]["ledger"]
assert sorted(e["type"] for e in ledger) == ["Bot", "Bot", "Bot", "Player"], ledger
player = next(e for e in ledger if e["type"] == "Player")
won = player["kdPoints"] == max(e["kdPoints"] for e in ledger)
assert m["result"]["result"] == ("won" if won else "lost") == m["rounds"][0]["result"], m
standing = sum(e["kdPoints"] > player["kdPoints"] for e in ledger)
assert m["points"] == [300, 200, 100, 50][standing], (m["points"], standing)
assert m["energy"] == (5 if won else 4), m
PY

# The same seed from the same saved state plays the same deathmatch: the same arena, ledger and result.
consented "$WORK/seeded"
for run in seedA seedB; do
  cp -r "$WORK/seeded" "$WORK/$run" && cp -r "$WORK/seeded-services" "$WORK/$run-services"
  "$BRAWLER" --headless --data-dir "$WORK/$run" --session PVEDeathmatch --seed 7 --frames 12000 \
    --report "$WORK/$run.json" 2>>"$WORK/err.txt"
done
check "two deathmatches with one seed play alike" python3 - "$WORK/seedA.json" "$WORK/seedB.json" <<'PY'
import json, sys
a, b = (json.load(open(p))["match"] for p in sys.argv[1:3])
assert a["rounds"] and a["result"], a
for key in ("arena", "rounds", "result", "points"):
    assert a[key] == b[key], (key, a[key], b[key])
PY

"$BRAWLER" --headless --data-dir "$WORK/story" --session StoryMode1 --frames 600 --report "$WORK/story.json" 2>>"$WORK/err.txt"
check "a session on a new profile, with no consent given, sends no analytics event" \
  test ! -s "$WORK/story-services/analytics.jsonl"
check "a story session starts the ladder's first level" python3 - "$WORK/story.json" <<'PY'
import json, sys
m = json.load(open(sys.argv[1]))["match"]
assert m["arena"] == "League 1" and m["round"] == 1, m
assert [e["type"] for e in m["ledger"]].count("Bot") == 1, m["ledger"]
PY

# The analytics of each match, as the stand-in writes them to the services folder (JSON Lines).
check "the bot match and the deathmatch report their start and their result to the analytics" python3 - "$WORK" <<'PY'
import json, sys
for run in ("pve", "dm"):
    m = json.load(open(f"{sys.argv[1]}/{run}.json"))["match"]
    events = [json.loads(line) for line in open(f"{sys.argv[1]}/{run}-services/analytics.jsonl")]
    fights = [e["eventId"] for e in events if e["kind"] == "design" and e["eventId"].startswith("Fight")]
    status = "Win" if m["result"]["result"] == "won" else "Loose"
    assert fights == ["Fight: Start:Free", f"Fight: {status}:Free"], (run, fights)
PY

# A whole story match (two or three rounds against the first league's enemy; a bot that goes for a
# dropped gun first may take a round into sudden death).
"$BRAWLER" --headless --data-dir "$WORK/league" --session StoryMode1 --seed 3 --frames 13000 --report "$WORK/league.json" 2>>"$WORK/err.txt"
check "a story match books the ladder and reports the level's start and result to the analytics" python3 - "$WORK" <<'PY'
import json, sys
m = json.load(open(f"{sys.argv[1]}/league.json"))["match"]
assert m["arena"] == "League 1" and m["result"]["result"] in ("won", "lost"), m
won = m["result"]["result"] == "won"
events = [json.loads(line) for line in open(f"{sys.argv[1]}/league-services/analytics.jsonl")]
progress = [(e["status"], e["progression01"]) for e in events if e["kind"] == "progression"]
assert progress == [("start", "0"), ("complete" if won else "fail", "0")], progress
fights = [e["eventId"] for e in events if e["kind"] == "design" and e["eventId"].startswith("Fight")]
assert fights == ["Fight: Start:League:0", "Fight: %s:League:0" % ("Win" if won else "Loose")], fights
PY

"$BRAWLER" --session Nonsense --headless --frames 1 2>"$WORK/bad.txt"
check "an unknown session type is refused" test $? -ne 0
"$BRAWLER" --server localhost --headless --frames 1 2>>"$WORK/bad.txt"
check "a server without a port is refused" test $? -ne 0
# --level names a level of the session's own list (the sweep test plays every listed one).
while read -r session level why; do
  [ "$session" = - ] && session=""
  "$BRAWLER" --headless --frames 1 --data-dir "$WORK/level" ${session:+--session "$session"} --level "${level//_/ }" 2>"$WORK/level.txt"
  status=$?
  check "--level is refused: ${why//_/ }" test "$status" -eq 2 -a -n "$(grep -e '--level' "$WORK/level.txt")"
done <<'CASES'
PVEOneVSOne Arena_Nowhere a_name_in_no_list
PVEOneVSOne League_5 a_ladder_level_for_a_bot_match
StoryMode1 Arena_Docks an_arena_for_the_ladder
PVEDeathmatch Arena_Docks a_duel_arena_for_a_deathmatch
PVEOneVSOne Menu a_scene_that_is_no_level
- Arena_Docks no_session
CASES
if [ "$failures" -ne 0 ]; then cat "$WORK/err.txt" "$WORK/bad.txt" | grep -v Audio | tail -40; fi
exit "$failures"

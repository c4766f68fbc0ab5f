#!/usr/bin/env bash
# Whole offline matches as a player plays them: the game executable, headless, started with
# --session, nobody acting: the bots walk up to the idle player and beat him. Checked from the run
# report's "match" section.
set -u
BRAWLER="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0
check() {  # check DESCRIPTION CONDITION...
  local what="$1"; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# Two or three rounds of about 70 s each, plus the lobby, the countdowns and the slides: 17000 frames of 1/60 s.
"$BRAWLER" --headless --data-dir "$WORK/pve" --session PVEOneVSOne --frames 17000 --report "$WORK/pve.json" 2>"$WORK/err.txt"
check "a bot match exits 0" test $? -eq 0
check "the bot match is played to its end, best of three, and the bot beats the idle player" python3 - "$WORK/pve.json" <<'PY'
import json, sys
m = json.load(open(sys.argv[1]))["match"]
assert m["sessionType"] == "PVEOneVSOne", m
assert m["arena"] in ("Arena Docks", "Arena Rooftops", "Arena Temple"), m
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

# Two minutes and sudden death: 12000 frames.
"$BRAWLER" --headless --data-dir "$WORK/dm" --session PVEDeathmatch --frames 12000 --report "$WORK/dm.json" 2>>"$WORK/err.txt"
check "a deathmatch of four fighters in the deathmatch arena is one round, its result the standings'" python3 - "$WORK/dm.json" <<'PY'
import json, sys
m = json.load(open(sys.argv[1]))["match"]
assert m["arena"] == "Deathmatch Pit" and len(m["rounds"]) == 1, m
ledger = m["rounds"][0]["ledger"]
assert sorted(e["type"] for e in ledger) == ["Bot", "Bot", "Bot", "Player"], ledger
player = next(e for e in ledger if e["type"] == "Player")
won = player["kdPoints"] == max(e["kdPoints"] for e in ledger)
assert m["result"]["result"] == ("won" if won else "lost") == m["rounds"][0]["result"], m
standing = sum(e["kdPoints"] > player["kdPoints"] for e in ledger)
assert m["points"] == [300, 200, 100, 50][standing], (m["points"], standing)
assert m["energy"] == (5 if won else 4), m
PY

"$BRAWLER" --headless --data-dir "$WORK/story" --session StoryMode1 --frames 600 --report "$WORK/story.json" 2>>"$WORK/err.txt"
check "a story session starts the ladder's first level" python3 - "$WORK/story.json" <<'PY'
import json, sys
m = json.load(open(sys.argv[1]))["match"]
assert m["arena"] == "League 1" and m["round"] == 1, m
assert [e["type"] for e in m["ledger"]].count("Bot") == 1, m["ledger"]
PY

"$BRAWLER" --session Nonsense --headless --frames 1 2>"$WORK/bad.txt"
check "an unknown session type is refused" test $? -ne 0
"$BRAWLER" --server localhost --headless --frames 1 2>>"$WORK/bad.txt"
check "a server without a port is refused" test $? -ne 0
if [ "$failures" -ne 0 ]; then cat "$WORK/err.txt" "$WORK/bad.txt" | grep -v Audio | tail -40; fi
exit "$failures"

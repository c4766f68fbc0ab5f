#!/usr/bin/env bash
# Whole bot matches in the game executable, headless, the player doing nothing: the bot of a single
# fight beats him (also from a platform above him), the deathmatch's bots fight each other to the
# end, the story's first level is played to its end. Checked from the run report's "match" and "fighters" sections.
set -u
BRAWLER="$1"
PROFILE_TOOL="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
# Each match is seeded, so that it plays alike at every run: unseeded fights vary in length (an
# idle player's round can last 60 s) and in what the pickups the idle player is knocked onto deal.

"$BRAWLER" --headless --data-dir "$WORK/pve" --session PVEOneVSOne --seed 3 --frames 12000 --report "$WORK/pve.json" 2>"$WORK/err.txt"
check "a single fight against a bot ends in the results and the bot wins it" python3 - "$WORK/pve.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
m = r["match"]
assert m["result"] and m["result"]["result"] == "lost", m
assert [x["result"] for x in m["rounds"]] == ["lost", "lost"], m["rounds"]
bots = [f for f in r["fighters"] if "bot" in f]
assert bots, r["fighters"]
for b in bots:
    assert b["alive"], b
    assert b["bot"]["command"] in ("TargetSearch", "WeaponSearch"), b
    assert b["bot"]["target"] == "Fighter", b
    assert b["bot"]["pathLength"] >= 0, b
PY

# The bot beat the idle player in both rounds of the match in ARENA, each round under 40 s.
quick_wins() {
  python3 - "$1" "$2" <<'PY'
import json, sys
m = json.load(open(sys.argv[1]))["match"]
assert m["arena"] == sys.argv[2], m
assert [x["result"] for x in m["rounds"]] == ["lost", "lost"], m["rounds"]
assert all(x["seconds"] < 40 for x in m["rounds"]), [x["seconds"] for x in m["rounds"]]
PY
}

# In "Arena Grove" the bot lands on the platform right above the idle player; its path's last point
# then lies straight below it, through the platform, and it used to stand there for 70 s of a round.
"$BRAWLER" --headless --data-dir "$WORK/grove" --session PVEOneVSOne --level "Arena Grove" --seed 11 --frames 6000 \
  --report "$WORK/grove.json" 2>>"$WORK/err.txt"
check "a bot on a platform above an idle player gets down to him and wins both rounds quickly" \
  quick_wins "$WORK/grove.json" "Arena Grove"

# A returning player's first fight (seed 16, Arena Meadow): the bot used to end up wedged between the
# idle player and the low platform above him, punching the platform's underside for 40 s of a round.
"$PROFILE_TOOL" "$WORK/meadow" tutorialsFinished=2 customMenu=5 gdpr=true points=777 >/dev/null
"$BRAWLER" --headless --data-dir "$WORK/meadow" --session PVEOneVSOne --seed 16 --frames 12000 \
  --report "$WORK/meadow.json" 2>>"$WORK/err.txt"
check "a bot that reaches an idle player under a low platform wins both rounds quickly" \
  quick_wins "$WORK/meadow.json" "Arena Meadow"

"$BRAWLER" --headless --data-dir "$WORK/dm" --session PVEDeathmatch --seed 3 --frames 16000 --report "$WORK/dm.json" 2>>"$WORK/err.txt"
check "a deathmatch plays to its end with the bots fighting each other" python3 - "$WORK/dm.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
m = r["match"]
assert m["result"] and m["result"]["result"] in ("won", "lost"), m
ledger = m["ledger"]
bots = [e for e in ledger if e["type"] == "Bot"]
assert len(bots) == 3, ledger
player = next(e for e in ledger if e["type"] == "Player")
# The player did nothing: what the bots dealt went to him and to each other.
assert sum(e["damageDealt"] for e in bots) > 200, ledger
assert player["damageDealt"] < 100, ledger
targets = {f["bot"]["target"] for f in r["fighters"] if "bot" in f}
assert any(t.startswith("Bot_") for t in targets), targets
PY

"$BRAWLER" --headless --data-dir "$WORK/story" --session StoryMode1 --seed 3 --frames 10000 --report "$WORK/story.json" 2>>"$WORK/err.txt"
check "the story's first level is played to its end and its bot wins" python3 - "$WORK/story.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
m = r["match"]
assert m["arena"] == "League 1", m
assert m["result"] and m["result"]["result"] == "lost", m
assert [e["type"] for e in m["ledger"]].count("Bot") == 1, m["ledger"]
PY

if [ "$failures" -ne 0 ]; then grep -v Audio "$WORK/err.txt" | tail -40; fi
exit "$failures"

#!/usr/bin/env bash
# Matches as a player plays them, and what they leave in the player's saves: the game executable,
# headless, started with --session twice on one data folder (nobody acting; the bot usually wins), then
# the saved profile, local statistics and upgrades read back from their enciphered files.
set -u
BRAWLER="$1"
SAVES_TOOL="$2"
PROFILE_TOOL="$3"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"

# A returning player (tutorials done, guided menu over, consent given), so that no start wipes the folder.
"$PROFILE_TOOL" "$WORK/data" tutorialsFinished=2 customMenu=5 gdpr=true
check "the returning player's profile is written" test $? -eq 0

# Each match seeded, so that it ends well inside its frames at every run (unseeded, a match against the
# idle player was decided anywhere from frame 2,600 to 8,400).
for run in 1 2; do
  "$BRAWLER" --headless --data-dir "$WORK/data" --session PVEOneVSOne --seed "$run" --frames 17000 --report "$WORK/run$run.json" 2>>"$WORK/err.txt"
  check "match $run exits 0" test $? -eq 0
  "$SAVES_TOOL" "$WORK/data" >"$WORK/saves$run.json"
  check "the saves read back after match $run" test $? -eq 0
done

check "matches cost energy when lost, count their battles and wins, and a clock runs below the top" python3 - "$WORK" <<'PY'
import json, sys
work = sys.argv[1]
energy, wins = 5, 0
for run in (1, 2):
    report = json.load(open(f"{work}/run{run}.json"))["match"]
    saves = json.load(open(f"{work}/saves{run}.json"))
    profile, stats = saves["PlayerGlobalSettings"], saves["LocalStatsData"]["stats"]
    won = report["result"]["result"] == "won"
    energy -= 0 if won else 1
    wins += 1 if won else 0
    # What the match ended with is what the next start reads.
    assert profile["energy"] == report["energy"] == energy, (profile["energy"], report["energy"], energy)
    assert profile["points"] == report["coins"] and profile["points"] >= 500, profile["points"]
    assert profile["souls"] == 0, profile["souls"]
    # Below the top the refill clock runs: it is a real date-time, not the stopped clock.
    assert energy == 5 or not profile["timeEnergy"].startswith("9999"), profile["timeEnergy"]
    assert stats.get("pve") == run and stats.get("pvp", 0) == 0 and stats.get("victories", 0) == wins, stats
upgrades = json.load(open(f"{work}/saves2.json"))["UpgradesData"]
assert len(upgrades["localPlayer"]["weaponUpgrades"]) == 11, upgrades["localPlayer"]
assert len(upgrades["otherPlayer"]["shieldUpgrades"]) == 4, upgrades["otherPlayer"]
PY
check "no errors on the way" bash -c "! grep -i 'could not be read\|unreadable' '$WORK/err.txt'"

exit $failures

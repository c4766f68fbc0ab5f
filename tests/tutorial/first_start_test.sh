#!/usr/bin/env bash
# A new player's first start, played by an input script in the game executable, headless, from a
# fresh data folder: the consent panel, "Tutorial 1" (move, jump, take the pistol, shoot the target),
# "Tutorial 2" (take the gun, kill both enemies, claim the reward) and the menu, with the funnel in
# the analytics file in order.
set -u
BRAWLER="$1"
HERE="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
source "$HERE/../lib/check.sh"
report() {  # report PYTHON-EXPRESSION-ON-r
  python3 -c "import json,sys; r=json.load(open('$WORK/first.json')); sys.exit(0 if ($1) else 1)"
}

"$BRAWLER" --headless --frames 2700 --data-dir "$WORK/data" --input-script "$HERE/first_start.json" \
  --report "$WORK/first.json" 2>"$WORK/first.err"
check "the run ends cleanly" test $? -eq 0
check "the first start goes through both lessons to the menu" report \
  "r['scenes'] == ['Start', 'Tutorial 1', 'MultiReset', 'Tutorial 2', 'MultiReset', 'Menu']"
check "the first tutorial is booked" report "r['tutorial']['tutorialsFinished'] == 1"
check "the menu's gift corner starts the guided menu at its first step" report "r['tutorial']['customMenu'] == 1"
check "the lesson scripts sent every step of the first two lessons" report "r['tutorial']['steps'] == [
  'Tutorial:02_Start_Tutorial_Level_01', 'Tutorial:03_Move', 'Tutorial:04_Jump', 'Tutorial:05_Fire',
  'Tutorial:06_Start_Tutorial_Level_02', 'Tutorial:07_Grab_Weapon', 'Tutorial:08_Kill_WavyJoe',
  'Tutorial:09_Kill_DeadSuit']"
check "the menu shows its main panel" report "r['screen']['menu']['panel'] == 'main'"
funnel() {
  python3 - "$WORK/data-services/analytics.jsonl" <<'PY'
import json, sys
steps = [json.loads(l)["eventId"] for l in open(sys.argv[1]) if '"Tutorial:' in l]
numbers = [int(s.split(":")[1][:2]) for s in steps]
print(steps)
sys.exit(0 if numbers == list(range(1, 12)) else 1)
PY
}
check "the analytics file holds the funnel from consent to the lobby, in order" funnel

# Quit in the menu with the guide not begun: the next start goes on there and deletes nothing.
files() { (cd "$WORK/data" && find . -type f ! -name 'PlayerGlobalSettings*' | sort); }
before="$(files)"
"$BRAWLER" --headless --frames 300 --data-dir "$WORK/data" --report "$WORK/second.json" 2>"$WORK/second.err"
second() { python3 -c "import json,sys; r=json.load(open('$WORK/second.json')); sys.exit(0 if ($1) else 1)"; }
check "a second start after the second lesson goes to the menu" \
  second "r['scenes'] == ['Start', 'Menu'] and r['startup']['branch'] == 'first start resumed'"
check "with the first tutorial still booked" second "r['startup']['tutorialsFinished'] == 1"
check "and every file of the player kept" test -z "$(comm -23 <(echo "$before") <(files))"
checks_done

#!/usr/bin/env bash
# The guided battle as the player plays it, headless, from the profile the store's Play leaves (the
# second lesson done, the guide at its battle step): "Tutorial_3.1" (the tip, then punches), then
# "Tutorial_3.2" (the control picker, the teleporter, the last enemy), the results screen's pistol
# upgrade and the way home; then a second start, which goes to the menu and deletes nothing. The script
# walks right and punches right for as long as both fights may take; it does not win every draw of
# the fights (an enemy knocked behind the player stays alive), so the run is seeded.
set -u
BRAWLER="$1"
HERE="$2"
PROFILE_TOOL="$3"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
source "$HERE/../lib/check.sh"
report() {  # report FILE PYTHON-EXPRESSION-ON-r
  python3 -c "import json,sys; r=json.load(open('$1')); sys.exit(0 if ($2) else 1)"
}

"$PROFILE_TOOL" "$WORK/data" tutorialsFinished=1 customMenu=3 gdpr=true points=520 >/dev/null
"$BRAWLER" --headless --seed 1 --frames 6300 --data-dir "$WORK/data" --input-script "$HERE/guided_battle.json" \
  --report "$WORK/battle.json" 2>"$WORK/battle.err"
check "the run ends cleanly" test $? -eq 0
check "the start goes on into the guided battle, both levels, and home" report "$WORK/battle.json" \
  "r['scenes'] == ['Start', 'Tutorial_3.1', 'MultiReset', 'Tutorial_3.2', 'MultiReset', 'Menu']"
check "the start says why" report "$WORK/battle.json" "r['startup']['branch'] == 'first start resumed'"
check "both tutorials are booked" report "$WORK/battle.json" "r['tutorial']['tutorialsFinished'] == 2"
check "the lesson scripts passed their steps" report "$WORK/battle.json" \
  "[s for s in r['tutorial']['steps'] if s.startswith('step ')] == ['step 20', 'step 22', 'step 25']"
funnel() {
  python3 - "$WORK/data-services/analytics.jsonl" <<'PY'
import json, sys
steps = [json.loads(l)["eventId"] for l in open(sys.argv[1]) if '"Tutorial:' in l]
numbers = [int(s.split(":")[1][:2]) for s in steps]
print(steps)
# The disarm tip closes in both levels (19 twice); the punches may knock the first enemy's gun out (20)
# on the way to the kill.
# Home at guided step 3: the menu's gift corner ends the guide as the menu wakes, so the second
# lobby (30) is passed over.
if numbers[2:3] == [20]:
    del numbers[2]
sys.exit(0 if numbers == [18, 19, 21, 19, 22, 23, 24, 25, 26, 27, 28, 29] else 1)
PY
}
check "the analytics file holds the guided battle's funnel, in order" funnel
# 520 coins before, the level's 520, less the pistol upgrade's 150.
check "the reward is paid and the pistol upgrade bought with it" test "$("$PROFILE_TOOL" "$WORK/data" --check)" = 890

files() { (cd "$WORK/data" && find . -type f ! -name 'PlayerGlobalSettings*' | sort); }
before="$(files)"
"$BRAWLER" --headless --frames 300 --data-dir "$WORK/data" --report "$WORK/second.json" 2>"$WORK/second.err"
check "a second start goes to the menu" report "$WORK/second.json" "r['scenes'] == ['Start', 'Menu']"
check "and keeps the player's progress" report "$WORK/second.json" \
  "r['startup']['tutorialsFinished'] == 2 and r['startup']['profile'] == 'loaded'"
check "and every file of the player" test -z "$(comm -23 <(echo "$before") <(files))"
checks_done

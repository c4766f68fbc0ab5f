#!/usr/bin/env bash
# Daily quests, achievements and the online gate as a player meets them: the game executable,
# headless, driven by taps; checked from the run report's "screen" and the saves, with screenshots
# kept in $QUESTS_SHOTS when it is set.
set -u
BRAWLER="$1"
PROFILE_TOOL="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
SHOTS="${QUESTS_SHOTS:-$WORK}"
mkdir -p "$SHOTS"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/taps.sh"

# A returning player with four matches behind them, and today's quests: play online twice (viral),
# use the doubled claim (monetization) and get an achievement (retention).
"$PROFILE_TOOL" "$WORK/data" tutorialsFinished=2 customMenu=5 gdpr=true winCountForAds=4 >/dev/null
python3 - "$WORK/data" <<'PY'
import datetime, json, os, sys
now = datetime.datetime.now().astimezone().isoformat()
os.makedirs(sys.argv[1] + "/DailyQuests", exist_ok=True)
json.dump({"statusList": [], "todaysQuests": [1, 5, 15], "changed0": False, "changed1": False, "changed2": False,
           "thisLoadTime": now, "lastResetTime": now, "statisticList": [], "ThisLoadTime": now},
          open(sys.argv[1] + "/DailyQuests/dailyQuestData.json", "w"), indent=4)
PY

"$BRAWLER" --headless --data-dir "$WORK/data" --frames 240 --report "$WORK/menu4.json" \
  --screenshot "$SHOTS/menu-4of5.png" 2>"$WORK/err.txt"
check "the menu after four matches: the online button is off and its caption reads 4/5" python3 - "$WORK/menu4.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))["screen"]
g = s["onlineGate"]
assert g["present"] and g["caption"] == "4/5" and g["captionShown"] and g["buttonInteractable"] is False, g
assert s["achievements"]["count"] == 27, s["achievements"]
assert s["quests"]["today"] == [1, 5, 15], s["quests"]
PY

# The fifth match: a bot fight nobody plays, its coins claimed on the results screen. Its end reaches
# the first tier of the matches and arenas achievements, which pop up over the results.
taps "$WORK/claim.json" 60 773 172 70 773 172
"$BRAWLER" --headless --data-dir "$WORK/data" --session PVEOneVSOne --frames 6000 --input-script "$WORK/claim.json" \
  --report "$WORK/match.json" --screenshot-at 3640 --screenshot "$SHOTS/results.png" 2>>"$WORK/err.txt"
check "the fifth match ends and its results pop a reached tier up" bash -c \
  "grep -q 'achievement pop-up: 2 tier' '$WORK/err.txt'"

# Back in the menu: the button is on and its caption gone. The quests panel: the reached quest is
# claimed, then claimed once more after a video; the first quest is swapped after a video.
taps "$WORK/quests.json" 3 112 580 5.5 985 232 7.5 985 232 15 985 496
"$BRAWLER" --headless --data-dir "$WORK/data" --frames 1620 --input-script "$WORK/quests.json" \
  --report "$WORK/quests.report" --screenshot-at 280 --screenshot-at 340 --screenshot-at 1140 \
  --screenshot "$SHOTS/quests.png" 2>>"$WORK/err.txt"
check "after five matches the online button is on; a reached quest is claimed twice and another swapped" \
  python3 - "$WORK/quests.report" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))["screen"]
g = s["onlineGate"]
assert g["captionShown"] is False and g["buttonInteractable"] is True, g
rows = {r["slot"]: r for r in s["quests"]["rows"]}
assert rows[2]["index"] == 15 and rows[2]["state"] == "done", rows
assert rows[0]["index"] != 1 and rows[0]["state"] == "swapped", rows
assert s["quests"]["today"][1:] == [5, 15], s["quests"]
PY
check "no saved record was damaged on the way" bash -c "! grep -i 'could not be read\|unreadable' '$WORK/err.txt'"
exit $failures

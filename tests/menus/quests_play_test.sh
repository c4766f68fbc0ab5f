#!/usr/bin/env bash
# Daily quests, achievements, the statistics and the online gate as a player meets them: the game executable,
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
"$PROFILE_TOOL" "$WORK/data" tutorialsFinished=2 customMenu=5 gdpr=true winCountForAds=4 firstOfferShown=true >/dev/null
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
# the first tier of the matches and arenas achievements, which pop up over the results. How long the
# bot takes depends on which bot it is (seeded, so it is the same bot at every run; unseeded ones took
# from 44 s to 140 s), and the claim is tapped over a stretch of time.
taps "$WORK/claim.json" $(for t in $(seq 60 10 150); do echo "$t 773 172"; done)
"$BRAWLER" --headless --data-dir "$WORK/data" --session PVEOneVSOne --seed 1 --frames 9600 --input-script "$WORK/claim.json" \
  --report "$WORK/match.json" --screenshot-at 3640 --screenshot "$SHOTS/results.png" 2>>"$WORK/err.txt"
check "the fifth match ends and its results pop a reached tier up" bash -c \
  "grep -q 'achievement pop-up: 2 tier' '$WORK/err.txt'"

# Back in the menu: the button is on and its caption gone. The quests panel: the reached quest is
# claimed, then claimed once more after a video; the first quest is swapped after a video.
taps "$WORK/quests.json" 3 112 604 5.5 985 232 7.5 985 232 15 985 496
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
# The achievements panel lists the least complete first: scrolled to its end, where the two tiers the
# fifth match reached wait. The last but one is claimed, then claimed once more after a video (the
# claim-more button takes the claim's place).
python3 - "$WORK/achievements.json" <<'PY'
import json, sys
events = [{"t": 3, "type": "down", "finger": 1, "x": 112, "y": 558}, {"t": 3.1, "type": "up", "finger": 1, "x": 112, "y": 558}]
for k in range(10):
    t = 4.5 + 0.5 * k
    events.append({"t": t, "type": "down", "finger": 1, "x": 300, "y": 120})
    events += [{"t": round(t + 0.02 * i, 3), "type": "move", "finger": 1, "x": 300, "y": 120 + 60 * i} for i in range(1, 9)]
    events.append({"t": round(t + 0.2, 3), "type": "up", "finger": 1, "x": 300, "y": 600})
for t in (10.5, 12):
    events += [{"t": t, "type": "down", "finger": 1, "x": 544, "y": 264}, {"t": t + 0.1, "type": "up", "finger": 1, "x": 544, "y": 264}]
json.dump(events, open(sys.argv[1], "w"))
PY
"$BRAWLER" --headless --net online --data-dir "$WORK/data" --frames 1500 --input-script "$WORK/achievements.json" \
  --report "$WORK/achievements.report" --screenshot-at 660 --screenshot-at 780 --screenshot "$SHOTS/achievements.png" \
  2>>"$WORK/err.txt"
check "in the menu a reached tier is claimed once, then once more after a video: twice its coins" \
  python3 - "$WORK/quests.report" "$WORK/achievements.report" "$(dirname "${BASH_SOURCE[0]}")/../../assets" <<'PY'
import json, os, sys
before, after = (json.load(open(p)) for p in sys.argv[1:3])
assets = os.environ.get("BRAWLER_ASSETS_DIR") or sys.argv[3]
definitions = {a["index"]: a for a in json.load(open(os.path.join(assets, "Settings", "Achievements.json")))["achievements"]}
a = after["screen"]["achievements"]
assert a["claimed"] == 1 and len(a["claimedTiers"]) == 1, a
index, tier = a["claimedTiers"][0]
assert tier == 1, a
prize = definitions[index]["t1coins"]
gained = after["match"]["coins"] - before["match"]["coins"]
assert prize > 0 and gained == 2 * prize, (gained, prize, index)
PY

# The statistics panel: its lines named, the fifth match counted and the claimed tier.
taps "$WORK/statistics.json" 3 112 512
"$BRAWLER" --headless --data-dir "$WORK/data" --frames 330 --input-script "$WORK/statistics.json" \
  --report "$WORK/statistics.report" --screenshot "$SHOTS/statistics.png" 2>>"$WORK/err.txt"
check "the statistics panel names its lines and counts the match played and the tier claimed" \
  python3 - "$WORK/statistics.report" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))["screen"]
assert s["menu"]["panel"] == "statistics", s["menu"]
st = s["statistics"]
assert st["shown"] and len(st["lines"]) == 6 and all(line["name"] for line in st["lines"]), st
values = [line["value"] for line in st["lines"]]
assert values[0] == "1/0" and values[-1] == "1/81", values
PY
check "no saved record was damaged on the way" bash -c "! grep -i 'could not be read\|unreadable' '$WORK/err.txt'"
exit $failures

#!/usr/bin/env bash
# The starter pack as a returning player meets it in the menu: after a first match the gift corner
# forces it (its banner opens with the data asset's contents, its button counts its lifetime down in
# the corner), the banner's price button buys it through the simulated store, and its hero is the
# selected one in the hero store; and the daily gift's eighth day, Thanos. Checked from the run
# report's "screen" and the store's ledger.
set -u
BRAWLER="$1"
PROFILE_TOOL="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/taps.sh"
# Screen points (origin bottom left, 1280x720): the banner's price button, the story button (it opens
# the hero store); the daily bonus button and the daily panel's claim.
taps "$WORK/buy.json" 5.5 830 190 9 640 120
for run in forced buy; do
  "$PROFILE_TOOL" "$WORK/$run" tutorialsFinished=2 customMenu=5 gdpr=true winCountForAds=1 >/dev/null
  # A free spin taken a moment ago, so that the corner has the pack's place.
  mkdir -p "$WORK/$run/Save/RouletteTimeAsset"
  python3 -c "
import json, sys, time
ticks = int((time.time() + 62135596800) * 10**7)
json.dump({'nextID': 1, 'currentUsedTimeID': 1, 'lastGiftTime': ticks}, open(sys.argv[1], 'w'))
" "$WORK/$run/Save/RouletteTimeAsset/LastRoulleteGiftAsset.json"
done
"$BRAWLER" --headless --net online --data-dir "$WORK/forced" --frames 300 --report "$WORK/forced.report" 2>"$WORK/err.txt"
check "the run exits 0" test $? -eq 0
check "the gift corner forces the starter pack: banner open with its contents, its button counting down" python3 - "$WORK/forced.report" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["scenes"][-1] == "Menu", r["scenes"]
p = r["screen"]["packs"]
s = p["starter"]
assert s["shown"] and s["available"] and s["banner"] and s["button"] and not s["purchased"], s
assert s["timer"].startswith("02:59:5"), s
assert s["coinsText"] == "3000 Coins" and s["soulsText"] == "200 Souls", s
assert not p["master"]["available"], p
PY
"$BRAWLER" --headless --net online --data-dir "$WORK/buy" --frames 720 --input-script "$WORK/buy.json" --report "$WORK/buy.report" 2>>"$WORK/err.txt"
check "the price button buys the pack: its contents granted, its hero selected in the hero store" python3 - "$WORK/buy.report" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
p = r["screen"]["packs"]
s = p["starter"]
assert s["purchased"] and not s["available"] and not s["banner"] and not s["button"], s
assert p["souls"] == 200 and p["coins"] == 3500 and p["premium"], p
assert p["selectedHero"] == "Deadpool" and "Deadpool" in p["unlockedHeroes"], p
m = r["screen"]["menu"]
assert m["panel"] == "store" and m["centredCard"] == "Deadpool" and m["centredUnlocked"], m
PY
check "the store's ledger confirms the one purchase" python3 - "$WORK/buy-services/store.jsonl" <<'PY'
import json, sys
events = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
assert [(e["event"], e.get("product", "")) for e in events if e["event"] != "confirmed"] == \
    [("purchase", "starter_pack"), ("completed", "starter_pack")], events
assert events[-1]["event"] == "confirmed", events
PY
# The daily gift's eighth day: the hero day at index 7 offers Thanos, and its claim grants him.
taps "$WORK/day8.json" 3 1178 223 10 442 123
"$PROFILE_TOOL" "$WORK/day8" tutorialsFinished=2 customMenu=5 gdpr=true winCountForAds=2 firstOfferShown=true >/dev/null
mkdir -p "$WORK/day8/Save/DailyGift"
echo '{"nextGiftID": 7, "lastGiftTime": 0}' >"$WORK/day8/Save/DailyGift/LastDailyRewardGiftAsset.json"
"$BRAWLER" --headless --net online --data-dir "$WORK/day8" --frames 840 --input-script "$WORK/day8.json" --report "$WORK/day8.report" 2>>"$WORK/err.txt"
check "the bonus button and the claim of the eighth day grant Thanos and start the cycle again" python3 - "$WORK/day8.report" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
d = r["screen"]["gifts"]["daily"]
assert d["nextGiftID"] == 0 and len(d["days"]) == 8 and d["countdownText"].startswith("23:59:5"), d
p = r["screen"]["packs"]
assert p["selectedHero"] == "Thanos" and "Thanos" in p["unlockedHeroes"], p
PY
if grep -q "^\[error\]" "$WORK/err.txt"; then echo "FAILED: errors logged:"; grep "^\[error\]" "$WORK/err.txt"; failures=$((failures + 1)); fi
exit $failures

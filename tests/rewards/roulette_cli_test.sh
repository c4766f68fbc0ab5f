#!/usr/bin/env bash
# The roulette screen in the game executable, headless, through its test scene: the stand-in gift
# corner opens it, the wheel spins, the banner names the prize, and taps on the claim buttons go
# through the input module and the interface's pointer routing (the double claim's video through the
# simulated ad network, watched to its end or closed early). The prize is fixed by counter files that
# leave one prize any weight. Checked from the run report's "roulette" section, the saves and the
# analytics; screenshots are kept in ROULETTE_SHOTS when it is set.
set -u
BRAWLER="$1"
PROFILE_TOOL="$2"
ROULETTE_TOOL="$3"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/taps.sh"

# A player past the guided menu whose counters leave only one prize any weight: every group but
# `keep` has been won as often as its ceiling allows, and in `keep` every prize but `prize`.
player() {  # player DIR KEEP "COUNT REWARD"
  local dir="$1" keep="$2" prize="$3"
  "$PROFILE_TOOL" "$dir/data" tutorialsFinished=2 customMenu=5 gdpr=true >/dev/null
  for g in coins:6 souls:3 energy:3 skins:2 epickSkinsAndLevelPacks:1; do
    [ "${g%%:*}" = "$keep" ] || "$ROULETTE_TOOL" "$dir/data" set "${g%%:*}" 0 "${g##*:}"
  done
  case "$keep" in
    coins) prizes="100 coins:5 200 coins:4 300 coins:3 700 coins:2 1500 coins:2" ;;
    skins) prizes="1 skins:2 2 skins:1" ;;
  esac
  local IFS=$'\n'
  for p in $(echo "$prizes" | sed 's/\([0-9]\) \([a-z]*\):\([0-9]*\) */\1 \2:\3\n/g'); do
    [ "${p%%:*}" = "$prize" ] || "$ROULETTE_TOOL" "$dir/data" set "$keep" "${p%%:*}" 0 "${p##*:}"
  done
}
run() {  # run DIR FRAMES [INPUT] [extra options...]
  local dir="$1" frames="$2" input="${3:-}"; shift 3 || shift $#
  local args=(--headless --net online --scene RouletteTest --data-dir "$dir/data" --frames "$frames"
              --report "$dir/report.json")
  [ -n "$input" ] && args+=(--input-script "$input")
  BRAWLER_SERVICES_DIR="$dir/services" "$BRAWLER" "${args[@]}" "$@" >"$dir/log.txt" 2>&1
}
keep_shot() { [ -n "${ROULETTE_SHOTS:-}" ] && mkdir -p "$ROULETTE_SHOTS" && cp "$@" "$ROULETTE_SHOTS/"; return 0; }

# Screen points (origin bottom left, 1280x720): the banner's claim and x2 buttons, the claim alone
# (in the middle, where no double claim is offered), the ad's close.
CLAIM="511 175"; DOUBLE="768 175"; LONE_CLAIM="640 175"; AD_CLOSE="1170 640"

# Spin and claim: 700 coins, the large coins picture; the claim pays once and counts the spin.
mkdir -p "$WORK/claim"
player "$WORK/claim" coins "700 coins"
taps "$WORK/claim.json" 9 $CLAIM 9.5 $CLAIM
run "$WORK/claim" 660 "$WORK/claim.json" --screenshot "$WORK/claim/end.png" --screenshot-at 200 --screenshot-at 520
check "the spin-and-claim run exits 0" test $? -eq 0
keep_shot "$WORK/claim/end-200.png" "$WORK/claim/end-520.png"
check "the wheel stopped on 700 coins: the large coins banner, claimed once for 700" python3 - "$WORK/claim/report.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["roulette"]
assert r["prize"]["group"] == "coins" and r["prize"]["count"] == 700, r["prize"]
assert r["cards"][-2] == "sprites/Roulette/CoinsLarge.png", r["cards"]
assert r["ticks"] >= 15, r["ticks"]
assert r["grants"] == ["coins 700"], r["grants"]
assert r["open"] is False and r["banner"] is None, r
PY
check "the claim counted a win and a spin in the drawn prize's and group's files" bash -c \
  "[ \"\$('$ROULETTE_TOOL' '$WORK/claim/data' get coins '700 coins')\" = '1 1' ] &&
   [ \"\$('$ROULETTE_TOOL' '$WORK/claim/data' get coins)\" = '1 1' ] &&
   [ \"\$('$ROULETTE_TOOL' '$WORK/claim/data' get souls)\" = '1 3' ]"

# The banner before the claim, and the second press that pays nothing more.
run "$WORK/claim" 520 "" --screenshot "$WORK/claim/coin-banner.png"
check "a banner names the prize with its picture and both claim buttons" python3 - "$WORK/claim/report.json" <<'PY'
import json, sys
b = json.load(open(sys.argv[1]))["roulette"]["banner"]
assert b["picture"] == "coin2" and b["main"] == "700 Coins received!" and b["second"] == "+700", b
assert b["claim"] is True and b["double"] is True and b["scale"] == 1, b
PY

# Double claim with the video watched to its end: twice the prize, reported as currency from an ad.
mkdir -p "$WORK/double"
player "$WORK/double" coins "300 coins"
taps "$WORK/double.json" 9 $DOUBLE
run "$WORK/double" 1260 "$WORK/double.json" --screenshot-at 600 --screenshot "$WORK/double/end.png"
check "a completed video doubles the prize once" python3 - "$WORK/double/report.json" "$WORK/double/services/analytics.jsonl" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["roulette"]
assert r["grants"] == ["coins 600 double"], r["grants"]
events = [json.loads(l) for l in open(sys.argv[2])]
design = [e["eventId"] for e in events if e["kind"] == "design"]
assert "Ad:rv_Roulette_2x_reward" in design, design
coins = [(e["amount"], e["itemType"], e["itemId"]) for e in events if e["kind"] == "resource"]
# twice the prize as currency from the ad; the prize itself, at its place in the coins group
assert (600.0, "Ad", "rewardedVideo") in coins and (300.0, "Roulette", "3") in coins, coins
PY

# Double claim with the video closed early: the single prize, paid once.
mkdir -p "$WORK/early"
player "$WORK/early" coins "300 coins"
taps "$WORK/early.json" 9 $DOUBLE 10.5 $AD_CLOSE
run "$WORK/early" 1080 "$WORK/early.json"
check "a video closed early still pays the single prize, once" python3 - "$WORK/early/report.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["roulette"]
assert r["grants"] == ["coins 300"], r["grants"]
PY

# A hero prize: the banner shows the hero posed, offers no double claim, and the claim unlocks it.
mkdir -p "$WORK/hero"
player "$WORK/hero" skins "1 skins"
taps "$WORK/hero.json" 9 $LONE_CLAIM
run "$WORK/hero" 530 "" --screenshot "$WORK/hero/hero-banner.png"
keep_shot "$WORK/hero/hero-banner.png"
check "a hero banner shows the picked hero's avatar and no double claim" python3 - "$WORK/hero/report.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["roulette"]
b = r["banner"]
assert r["prize"]["group"] == "skins", r["prize"]
assert b["avatar"] == "RouletteAvatar" and b["double"] is False and b["picture"] == "none", b
assert b["main"] == "1 Skin received!", b
PY
run "$WORK/hero" 660 "$WORK/hero.json"
check "the hero claim unlocks the picked hero" python3 - "$WORK/hero/report.json" <<'PY'
import json, sys
g = json.load(open(sys.argv[1]))["roulette"]["grants"]
assert len(g) == 1 and g[0].startswith("hero "), g
PY

keep_shot "$WORK/claim/coin-banner.png" "$WORK/double/end-600.png"
checks_done

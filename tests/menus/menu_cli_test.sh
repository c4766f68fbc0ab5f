#!/usr/bin/env bash
# The menu in the game executable, headless, as a player who finished the tutorials reaches it:
# taps go through the input module and the interface's pointer routing. Checked from the run
# report's "screen", "match" and "scenes".
set -u
BRAWLER="$1"
PROFILE_TOOL="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/taps.sh"
player() {  # player DATA_DIR: a profile past the tutorials, the guided menu and the five matches before online play
  "$PROFILE_TOOL" "$1" tutorialsFinished=2 customMenu=5 gdpr=true winCountForAds=5 firstOfferShown=true >/dev/null
}

# Screen points (origin bottom left, 1280x720): the free-fight button, then the store's start button.
taps "$WORK/store.json" 4 281 310
taps "$WORK/fight.json" 4 281 310 5 640 84

player "$WORK/menu"
"$BRAWLER" --headless --data-dir "$WORK/menu" --frames 300 --report "$WORK/menu.report" 2>"$WORK/err.txt"
check "a returning player's run reaches the menu and exits 0" test $? -eq 0
check "the menu shows its main panel with every mode button and the settings button pressable" python3 - "$WORK/menu.report" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["scenes"][-1] == "Menu", r["scenes"]
m = r["screen"]["menu"]
assert m["panel"] == "main", m
b = m["buttons"]
for mode in ("PVEOneVSOne", "PVEDeathmatch", "PVPOneVSOne", "StoryMode1", "settings"):
    assert b[mode] is True, (mode, b)
assert b["storeBack"] is False and b["play"] is False, b
PY

player "$WORK/store"
"$BRAWLER" --headless --data-dir "$WORK/store" --frames 360 --input-script "$WORK/store.json" \
  --report "$WORK/store.report" 2>>"$WORK/err.txt"
check "a tap on free fight opens the hero store with its start and back buttons" python3 - "$WORK/store.report" <<'PY'
import json, sys
m = json.load(open(sys.argv[1]))["screen"]["menu"]
assert m["panel"] == "store", m
assert m["buttons"]["play"] is True and m["buttons"]["storeBack"] is True, m
assert m["buttons"]["settings"] is False, m
PY

player "$WORK/fight"
"$BRAWLER" --headless --data-dir "$WORK/fight" --frames 1200 --input-script "$WORK/fight.json" \
  --report "$WORK/fight.report" 2>>"$WORK/err.txt"
check "free fight, then start: a fight against a bot is loaded through the lobby" python3 - "$WORK/fight.report" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
scenes = r["scenes"]
assert scenes[:3] == ["Start", "Menu", "Load"], scenes
assert len(scenes) >= 4 and scenes[3] not in ("Menu", "Load"), scenes
assert r["match"]["sessionType"] == "PVEOneVSOne", r["match"]
assert any("bot" in f for f in r["fighters"]), r["fighters"]
PY

# The settings button, the language switch, then the panel's close button: the menu is loaded again
# in the new language.
taps "$WORK/language.json" 4 130 672 5 455 124 6 984 622
player "$WORK/language"
"$BRAWLER" --headless --data-dir "$WORK/language" --frames 480 --input-script "$WORK/language.json" \
  --report "$WORK/language.report" 2>>"$WORK/err.txt"
check "settings, language, close: the menu comes back in Portuguese with its panel closed" python3 - "$WORK/language.report" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["scenes"] == ["Start", "Menu", "Menu"], r["scenes"]
m = r["screen"]["menu"]
assert m["language"] == "ptBR" and m["panel"] == "main", m
assert m["labels"]["PVEOneVSOne"] == "Batalha livre", m["labels"]
assert m["labels"]["PVEDeathmatch"] == "Mata-mata", m["labels"]
PY

# Offline: the online fight and the league wait for the connection (their buttons are inert), the
# bot fights stay pressable, and the gift corner's panel says what plays instead of waiting for ever.
player "$WORK/offline"
"$BRAWLER" --headless --net offline --data-dir "$WORK/offline" --frames 300 --report "$WORK/offline.report" \
  2>>"$WORK/err.txt"
check "offline: the bot fights are pressable, PvP and the league are not, and the corner says what plays" \
  python3 - "$WORK/offline.report" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))["screen"]
b = s["menu"]["buttons"]
assert b["PVEOneVSOne"] is True and b["PVEDeathmatch"] is True, b
assert b["PVPOneVSOne"] is False and b["StoryMode1"] is False, b
g = s["gifts"]
assert g["connectionLost"] is True and g["rouletteButton"] is False, g
assert "Free battle" in g["connectionText"] and "deathmatch" in g["connectionText"], g["connectionText"]
PY

# Free fight, then a drag to the left across the carousel: it coasts and snaps onto the next card.
cat >"$WORK/carousel.json" <<'JSON'
[ {"t": 4.0, "type": "down", "finger": 1, "x": 281, "y": 310},
  {"t": 4.1, "type": "up", "finger": 1, "x": 281, "y": 310},
  {"t": 5.0, "type": "down", "finger": 1, "x": 900, "y": 330},
  {"t": 5.05, "type": "move", "finger": 1, "x": 850, "y": 330},
  {"t": 5.1, "type": "move", "finger": 1, "x": 750, "y": 330},
  {"t": 5.15, "type": "move", "finger": 1, "x": 650, "y": 330},
  {"t": 5.2, "type": "up", "finger": 1, "x": 650, "y": 330} ]
JSON
player "$WORK/carousel"
"$BRAWLER" --headless --data-dir "$WORK/carousel" --frames 480 --input-script "$WORK/carousel.json" \
  --report "$WORK/carousel.report" 2>>"$WORK/err.txt"
check "the store opens on the selected hero and a drag snaps the carousel onto the next card" python3 - "$WORK/carousel.report" <<'PY'
import json, sys
m = json.load(open(sys.argv[1]))["screen"]["menu"]
assert m["panel"] == "store" and m["scrollIndex"] == 0, m
assert m["scrollPosition"] == 1.0 and m["centredCard"] == "SailorMoon", m
PY

# The drag onto the locked 500-coin hero, its buy button, then the start button: the new player's
# 500 coins buy it, it is selected, and a free fight with it loads.
taps_after "$WORK/carousel.json" "$WORK/buy.json" 6.5 640 84 8 640 84
player "$WORK/buy"
"$BRAWLER" --headless --data-dir "$WORK/buy" --frames 450 --input-script "$WORK/buy.json" \
  --report "$WORK/bought.report" 2>>"$WORK/err.txt"
check "a locked hero bought with coins: the price is taken once and the card is owned" python3 - "$WORK/bought.report" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
m = r["screen"]["menu"]
assert m["centredCard"] == "SailorMoon" and m["centredUnlocked"] is True, m
assert m["buttons"]["play"] is True and m["buttons"]["buy"] is False, m
assert r["match"]["coins"] == 0, r["match"]
PY
player "$WORK/buyfight"
"$BRAWLER" --headless --data-dir "$WORK/buyfight" --frames 1100 --input-script "$WORK/buy.json" \
  --report "$WORK/buyfight.report" 2>>"$WORK/err.txt"
check "then the start button loads a free fight with the bought hero" python3 - "$WORK/buyfight.report" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["scenes"][:3] == ["Start", "Menu", "Load"] and len(r["scenes"]) >= 4, r["scenes"]
assert r["match"]["sessionType"] == "PVEOneVSOne", r["match"]
PY
# The upgrades button, the first weapon on the strip, then its coin price: the new player's 500
# coins pay the pistol's first level (150) once, and the panel shows the next level's price.
taps "$WORK/upgrade.json" 4 136 93 5 135 263 6 935 66
player "$WORK/upgrade"
"$BRAWLER" --headless --data-dir "$WORK/upgrade" --frames 480 --input-script "$WORK/upgrade.json" \
  --report "$WORK/upgrade.report" 2>>"$WORK/err.txt"
check "upgrades, pistol, coins: one level bought for 150 coins and the next costs 250" python3 - "$WORK/upgrade.report" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
u = r["screen"]["upgrades"]
assert u["open"] is True and u["panelOpen"] is True and u["item"] == "Pistol", u
assert u["level"] == "1/3" and u["coinPrice"] == "250" and u["soulsPrice"] == "10", u
assert u["lastRaised"] >= 0, u
assert r["match"]["coins"] == 350, r["match"]
PY

# No energy: the store's start button opens the energy panel instead of a fight, and its coin offer
# sells 3 energy for 150 coins.
taps "$WORK/energy.json" 4 281 310 5 640 84 6 394 334
"$PROFILE_TOOL" "$WORK/energy" tutorialsFinished=2 customMenu=5 gdpr=true energy=0 >/dev/null
"$BRAWLER" --headless --net offline --data-dir "$WORK/energy" --frames 480 --input-script "$WORK/energy.json" \
  --report "$WORK/energy.report" 2>>"$WORK/err.txt"
check "no energy: start opens the energy panel, which sells 3 energy for 150 coins" python3 - "$WORK/energy.report" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["scenes"] == ["Start", "Menu"], r["scenes"]
e = r["screen"]["energyPanel"]
assert e["open"] is True and e["energy"] == 3, e
assert e["offers"]["left"]["interactable"] is True, e
assert r["match"]["coins"] == 350, r["match"]
PY
# The bought hero's free fight to its end and back: nobody acts, so the bot wins both rounds; the
# results screen's single claim pays the match's coins, the interstitial after the battle ends by
# itself, and "Home" leads to "Menu". How long the bot takes depends on which bot it is (from about 20 s
# to a minute and a half for the two rounds, sudden death included), so the claim and the buttons after it are tapped over a
# stretch of time (each tap does nothing where it misses); the run is seeded, so that it is the same
# bot each time.
taps_after "$WORK/buy.json" "$WORK/home.json" \
  $(for t in $(seq 57 2 155); do echo "$t 773 173"; done) \
  $(for t in $(seq 159 2 171); do echo "$t 347 74"; done)   # the single claim, then home
player "$WORK/home"
"$BRAWLER" --headless --data-dir "$WORK/home" --seed 1 --frames 10640 --input-script "$WORK/home.json" \
  --report "$WORK/home.report" 2>>"$WORK/err.txt"
check "the bought hero fights, the claim pays the match's coins and home leads back to the menu with them" python3 - "$WORK/home.report" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
scenes = r["scenes"]
assert scenes[:3] == ["Start", "Menu", "Load"] and scenes[-1] == "Menu" and len(scenes) >= 6, scenes
m = r["match"]
assert m["sessionType"] == "PVEOneVSOne", m
player = [f for f in m["ledger"] if f["local"]]
assert player and player[0]["hero"] == "SailorMoon", m["ledger"]
assert m["coins"] > 0, m          # 500 - 500 for the hero, plus what the claim paid
assert m["energy"] == 4, m        # the lost match's energy
assert r["screen"]["menu"]["panel"] == "main", r["screen"]["menu"]
PY
# The same fight, then the results screen's upgrade control: the battle's upgrades screen opens over
# the results and shows the first weapon tapped on its strip.
taps_after "$WORK/buy.json" "$WORK/battleupgrade.json" \
  $(for t in $(seq 57 2 155); do echo "$t 773 173"; done) \
  $(for t in 159 163 167; do echo "$t 640 74 $((t + 2)) 135 263"; done)   # the claim, then upgrade and the pistol
player "$WORK/battleupgrade"
"$BRAWLER" --headless --data-dir "$WORK/battleupgrade" --seed 1 --frames 10320 --input-script "$WORK/battleupgrade.json" \
  --report "$WORK/battleupgrade.report" 2>>"$WORK/err.txt"
check "after the fight the results screen's upgrade control opens the upgrades screen" python3 - "$WORK/battleupgrade.report" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["scenes"][-1] not in ("Menu", "Load", "MultiReset"), r["scenes"]
u = r["screen"]["upgrades"]
assert u["open"] is True and u["item"] == "Pistol" and u["coinPrice"] == "150", u
PY
# In a battle: the pause button opens the settings over the arena, and its "Main menu" button leaves
# the battle for the menu at the price of one energy.
taps "$WORK/flee.json" 6 716 676 7 886 124
player "$WORK/flee"
"$BRAWLER" --headless --net offline --data-dir "$WORK/flee" --session PVEOneVSOne --frames 900 \
  --input-script "$WORK/flee.json" --report "$WORK/flee.report" 2>>"$WORK/err.txt"
check "a battle's pause button, then leaving: back in the menu with one energy less" python3 - "$WORK/flee.report" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["scenes"][0] == "Start" and r["scenes"][-1] == "Menu" and len(r["scenes"]) >= 4, r["scenes"]
assert r["match"]["energy"] == 4, r["match"]
assert r["screen"]["menu"]["panel"] == "main", r["screen"]["menu"]
PY

# The store at the screen shapes players have (16:9, 19.5:9, 21:9 and 4:3), after the drag onto the
# second card so that cards stand on both sides: no two of its pieces cover each other (the cards,
# the name bar, the title's line, every purchase button whether shown or not, the side buttons and
# the counters) and none leaves the screen. A card 300 high stood over the name bar at 21:9, a side
# card over the side buttons, and the souls price button went under the screen's bottom edge.
for size in 1920x1080 2340x1080 2520x1080 1440x1080; do
  python3 - "$WORK/carousel.json" "$WORK/carousel-$size.json" "$size" <<'PY'
import json, sys
w, h = (float(v) for v in sys.argv[3].split("x"))
events = json.load(open(sys.argv[1]))
for e in events:  # the menu's points scale with the screen (the mode buttons sit at fractions of it)
    e["x"], e["y"] = e["x"] * w / 1280, e["y"] * h / 720
json.dump(events, open(sys.argv[2], "w"))
PY
  player "$WORK/layout-$size"
  "$BRAWLER" --headless --data-dir "$WORK/layout-$size" --size "$size" --frames 480 \
    --input-script "$WORK/carousel-$size.json" --report "$WORK/layout-$size.report" 2>>"$WORK/err.txt"
  check "the store at $size: nothing covers anything else and everything is on the screen" \
    python3 - "$WORK/layout-$size.report" "$size" <<'PY'
import json, sys
m = json.load(open(sys.argv[1]))["screen"]["menu"]
assert m["panel"] == "store" and m["centredCard"] == "SailorMoon", m
width, height = (float(v) for v in sys.argv[2].split("x"))
boxes = m["storeLayout"]
names = [b["name"] for b in boxes]
for need in ("title", "nameBar", "card:Man", "card:SailorMoon", "button:Buy", "button:Souls", "button:Play",
             "LevelPacksButton", "UpgradesButton"):
    assert need in names, (need, names)
kind = lambda name: name.split(":")[0] if ":" in name else name
problems = []
for i, a in enumerate(boxes):
    x, y, w, h = a["rect"]
    if not a["name"].startswith("card:") and (x < -0.5 or y < -0.5 or x + w > width + 0.5 or y + h > height + 0.5):
        problems.append((a["name"], "off the screen", a["rect"]))
    for b in boxes[i + 1:]:
        if kind(a["name"]) == kind(b["name"]) and ":" in a["name"]:
            continue  # the cards of the carousel, or one hero's buttons and another's
        X, Y, W, H = b["rect"]
        if min(x + w, X + W) - max(x, X) > 0.5 and min(y + h, Y + H) - max(y, Y) > 0.5:
            problems.append((a["name"], b["name"]))
assert not problems, problems
PY
done

if [ "$failures" -ne 0 ]; then cat "$WORK/err.txt"; fi
exit "$failures"

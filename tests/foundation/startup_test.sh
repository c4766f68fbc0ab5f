#!/usr/bin/env bash
# Start-up as a player sees it: the game executable, headless, in fresh data folders.
set -u
BRAWLER="$1"
PROFILE_TOOL="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
report() {  # report FILE PYTHON-EXPRESSION-ON-r
  python3 -c "import json,sys; r=json.load(open('$1')); sys.exit(0 if ($2) else 1)"
}
run() {  # run NAME FRAMES [input script]
  local name="$1" frames="$2"
  if [ $# -ge 3 ]; then
    "$BRAWLER" --headless --frames "$frames" --data-dir "$WORK/$name" --input-script "$3" \
      --report "$WORK/$name.json" 2>"$WORK/$name.err"
  else
    "$BRAWLER" --headless --frames "$frames" --data-dir "$WORK/$name" --report "$WORK/$name.json" 2>"$WORK/$name.err"
  fi
}
returning_player() {  # returning_player NAME CUSTOM_MENU: both tutorials done, an older hero record beside
  local name="$1"
  "$PROFILE_TOOL" "$WORK/$name" tutorialsFinished=2 customMenu="$2" gdpr=true points=777
  mkdir -p "$WORK/$name/Save/Characters" && echo '{}' >"$WORK/$name/Save/Characters/Ninja.json"
  run "$name" 300
}

# The accept button of the consent panel is at the middle of the lower screen (1280 x 720).
cat >"$WORK/accept.json" <<'JSON'
[ {"t": 1.0, "type": "down", "finger": 1, "x": 520, "y": 150},
  {"t": 1.1, "type": "up", "finger": 1, "x": 520, "y": 150} ]
JSON

run waiting 600
check "a first start shows the consent panel" report "$WORK/waiting.json" "r['startup']['consentPanelShown']"
check "and loads no scene until it is accepted" report "$WORK/waiting.json" "r['scenes'] == ['Start']"
check "its scene lines say so" test "$(grep -c '^scene: ' "$WORK/waiting.err")" -eq 1

run first 600 "$WORK/accept.json"
check "accepted, the first start goes to Tutorial 1" grep -q '^scene: Tutorial 1$' "$WORK/first.err"
check "the report says so" report "$WORK/first.json" "r['scenes'] == ['Start', 'Tutorial 1'] and r['startup']['gdpr']"

returning_player returning 5
check "a returning player goes to Menu" grep -q '^scene: Menu$' "$WORK/returning.err"
check "as the report says" report "$WORK/returning.json" \
  "r['scenes'] == ['Start', 'Menu'] and r['startup']['branch'] == 'returning player'"
check "and nothing is deleted" test -f "$WORK/returning/Save/Characters/Ninja.json"

returning_player step4 4
check "a guided menu at step 4 goes to Tutorial 1" grep -q '^scene: Tutorial 1$' "$WORK/step4.err"
check "without the consent panel" report "$WORK/step4.json" \
  "r['scenes'] == ['Start', 'Tutorial 1'] and not r['startup']['consentPanelShown'] and r['startup']['gdpr']"
check "after wiping the folder" test ! -e "$WORK/step4/Save/Characters/Ninja.json"

checks_done

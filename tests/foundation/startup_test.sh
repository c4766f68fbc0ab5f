#!/usr/bin/env bash
# Start-up as a player sees it: the game executable, headless, in fresh data folders.
set -u
BRAWLER="$1"
PROFILE_TOOL="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0
passes=0
check() {  # check DESCRIPTION CONDITION...
  local what="$1"; shift
  if "$@"; then echo "ok: $what"; passes=$((passes + 1)); else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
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

"$PROFILE_TOOL" "$WORK/returning" tutorialsFinished=2 customMenu=5 gdpr=true points=777
mkdir -p "$WORK/returning/Save/Characters" && echo '{}' >"$WORK/returning/Save/Characters/Ninja.json"
run returning 300
check "a returning player goes to Menu" grep -q '^scene: Menu$' "$WORK/returning.err"
check "as the report says" report "$WORK/returning.json" \
  "r['scenes'] == ['Start', 'Menu'] and r['startup']['branch'] == 'returning player'"
check "and nothing is deleted" test -f "$WORK/returning/Save/Characters/Ninja.json"

"$PROFILE_TOOL" "$WORK/step4" tutorialsFinished=2 customMenu=4 gdpr=true points=777
mkdir -p "$WORK/step4/Save/Characters" && echo '{}' >"$WORK/step4/Save/Characters/Ninja.json"
run step4 300
check "a guided menu at step 4 goes to Tutorial 1" grep -q '^scene: Tutorial 1$' "$WORK/step4.err"
check "without the consent panel" report "$WORK/step4.json" \
  "r['scenes'] == ['Start', 'Tutorial 1'] and not r['startup']['consentPanelShown'] and r['startup']['gdpr']"
check "after wiping the folder" test ! -e "$WORK/step4/Save/Characters/Ninja.json"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]

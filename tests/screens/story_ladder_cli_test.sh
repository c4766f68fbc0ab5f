#!/usr/bin/env bash
# The story ladder as a returning player reaches it: the menu's story button opens the store, its
# start button opens the ladder with the hero under the first card, and the ladder's start button
# starts the first league level. Checked from the run report's "screen" and "scenes".
set -u
BRAWLER="$1"
PROFILE_TOOL="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/taps.sh"
# Screen points (origin bottom left, 1280x720): the story button, the store's start button, the
# ladder's start button.
taps "$WORK/open.json" 4 640 118 5 640 84
taps "$WORK/start.json" 4 640 118 5 640 84 8 1126 43
for run in open start; do
  "$PROFILE_TOOL" "$WORK/$run" tutorialsFinished=2 customMenu=5 gdpr=true >/dev/null
done
"$BRAWLER" --headless --data-dir "$WORK/open" --frames 480 --input-script "$WORK/open.json" --report "$WORK/open.report" 2>"$WORK/err.txt"
check "the run exits 0" test $? -eq 0
check "the story button and the store's start open the ladder, the hero under the first card" python3 - "$WORK/open.report" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["scenes"][-1] == "Menu", r["scenes"]
s = r["screen"]["storyLadder"]
assert s["open"] and s["heroCard"] == 0 and s["heroAtCard"] and not s["heroMoving"], s
assert s["lines"][0].endswith("LineOn.png") and all(l.endswith("LineOff.png") for l in s["lines"][1:]), s
assert s["popup"] == "" and s["startInteractable"] and not s["done"], s
assert s["logo"].endswith("League1.png"), s
PY
"$BRAWLER" --headless --data-dir "$WORK/start" --frames 900 --input-script "$WORK/start.json" --report "$WORK/start.report" 2>>"$WORK/err.txt"
check "the ladder's start button starts the first league level" python3 - "$WORK/start.report" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["scenes"][-3:] == ["Menu", "Load", "League 1"], r["scenes"]
assert r["match"]["arena"] == "League 1", r["match"]
PY
if grep -q "^\[error\]" "$WORK/err.txt"; then echo "FAILED: errors logged:"; grep "^\[error\]" "$WORK/err.txt"; failures=$((failures + 1)); fi
exit $failures

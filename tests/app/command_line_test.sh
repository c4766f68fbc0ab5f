#!/usr/bin/env bash
# Runs the game executable headless and checks its exit codes, scene lines and report.
set -u
BRAWLER="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"

"$BRAWLER" --headless --data-dir "$WORK/data" --frames 120 --report "$WORK/report.json" 2>"$WORK/err.txt"
check "a headless run of 120 frames exits 0" test $? -eq 0
check "it prints a scene line" grep -q '^scene: ' "$WORK/err.txt"
check "the report counts the frames" python3 -c "import json,sys; r=json.load(open('$WORK/report.json')); sys.exit(0 if r['frames']==120 and r['scenes'] else 1)"
check "the data folder is marked as the game's" test -f "$WORK/data/.brawler-data"

"$BRAWLER" --help >"$WORK/help.txt"
check "--help exits 0 and lists --headless" grep -q -- '--headless' "$WORK/help.txt"

"$BRAWLER" --no-such-option 2>"$WORK/err.txt"
check "a bad option exits 2" test $? -eq 2
check "with one line saying why" test "$(wc -l <"$WORK/err.txt")" -eq 1

touch "$WORK/plainfile"
"$BRAWLER" --headless --data-dir "$WORK/plainfile/data" --frames 1 2>"$WORK/err.txt"
check "a data folder that can't be made exits 2" test $? -eq 2

"$BRAWLER" --headless --data-dir "$WORK/data" --scene "No Such Scene" --frames 1 2>"$WORK/err.txt"
check "an unknown scene exits 2" test $? -eq 2

"$BRAWLER" --headless --frames abc 2>/dev/null
check "a bad frame count exits 2" test $? -eq 2

"$BRAWLER" --headless --data-dir "$WORK/data" --frames 60 --screenshot "$WORK/out.png" 2>/dev/null
check "--screenshot writes a PNG of the start scene" python3 -c "import sys; sys.exit(0 if open('$WORK/out.png','rb').read(8)==b'\\x89PNG\\r\\n\\x1a\\n' else 1)"

# The first frame drawn shows the start scene, not the empty screen before it was loaded: a picture
# of one colour is that black screen.
SCRIPTS="$(dirname "${BASH_SOURCE[0]}")/../../scripts"
many_colours() {  # many_colours PNG: the picture holds more than a handful of colours
  python3 - "$SCRIPTS" "$1" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from pngfile import read_png
w, h, data = read_png(sys.argv[2])
colours = {bytes(data[i:i + 4]) for i in range(0, len(data), 4)}
sys.exit(0 if len(colours) > 16 else 1)
PY
}
"$BRAWLER" --headless --data-dir "$WORK/first" --frames 3 --screenshot "$WORK/first.png" --screenshot-at 1 2>/dev/null
check "the first frame of a start shows the launch screen" many_colours "$WORK/first-1.png"
"$BRAWLER" --headless --data-dir "$WORK/first" --scene PracticeArena --frames 3 --screenshot "$WORK/arena.png" \
  --screenshot-at 1 2>/dev/null
check "the first frame of a run started in a scene shows that scene" many_colours "$WORK/arena-1.png"

# Pictures during a run (of the practice arena, where the fighters move as they settle): the one of
# frame 40 is the same as the last frame of a 40-frame run.
"$BRAWLER" --headless --data-dir "$WORK/shots" --scene PracticeArena --frames 40 --screenshot "$WORK/end40.png" 2>/dev/null
"$BRAWLER" --headless --data-dir "$WORK/shots2" --scene PracticeArena --frames 60 --screenshot "$WORK/run.png" \
  --screenshot-at 40 --screenshot-at 20 2>/dev/null
check "--screenshot-at runs exit 0" test $? -eq 0
check "each asked frame is saved with its number before the extension" \
  test -f "$WORK/run-20.png" -a -f "$WORK/run-40.png" -a -f "$WORK/run.png"
check "the picture of frame 40 is that of a run ending at frame 40" cmp -s "$WORK/run-40.png" "$WORK/end40.png"
check "an earlier frame differs from it" bash -c "! cmp -s '$WORK/run-20.png' '$WORK/run-40.png'"

"$BRAWLER" --headless --data-dir "$WORK/data" --frames 10 --screenshot "$WORK/late.png" --screenshot-at 50 2>"$WORK/err.txt"
check "a screenshot frame past the end of the run fails the run" test $? -eq 1
check "and says which frame" grep -q 'frame 50' "$WORK/err.txt"
(cd "$WORK" && "$BRAWLER" --headless --data-dir --help --frames 1 2>/dev/null)
check "an option whose value is missing takes no next option as it" test $? -eq 2 -a ! -e "$WORK/--help"
for bad in "--screenshot-at 0 --screenshot $WORK/x.png" "--screenshot-at x --screenshot $WORK/x.png" "--screenshot-at 5" \
  "--seed -1" "--seed 4294967296" "--seed 7x"; do
  # shellcheck disable=SC2086
  "$BRAWLER" --headless --data-dir "$WORK/data" --frames 10 $bad 2>/dev/null
  check "'$bad' is refused with exit 2" test $? -eq 2
done

# In a window (SDL's off-screen video driver stands in for a display): drawn by SDL's renderer,
# read back before each asked frame is shown. The off-screen driver loads the machine's GL driver,
# which leaks a few allocations of its own at exit; under the sanitizers leak checking is off for
# this one run (memory errors are still caught).
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$BRAWLER" --data-dir "$WORK/window" --scene PracticeArena \
  --frames 30 --screenshot "$WORK/window.png" --screenshot-at 1 --screenshot-at 10 2>"$WORK/window.err"
check "a windowed run with screenshots exits 0" test $? -eq 0
check "it had a window" bash -c "! grep -q 'no window' '$WORK/window.err'"
check "and saved the pictures" test -s "$WORK/window.png" -a -s "$WORK/window-1.png" -a -s "$WORK/window-10.png"
check "the window's first frame shows the scene" many_colours "$WORK/window-1.png"

echo '[{"t": 0.1, "type": "up", "finger": 3, "x": 1, "y": 1}]' >"$WORK/bad-script.json"
"$BRAWLER" --headless --data-dir "$WORK/data" --frames 10 --input-script "$WORK/bad-script.json" 2>"$WORK/err.txt"
check "a bad input script exits 2" test $? -eq 2

echo '[{"t": 0.1, "type": "down", "finger": 0, "x": 10, "y": 10}, {"t": 0.2, "type": "up", "finger": 0, "x": 10, "y": 10}, {"t": 0.3, "type": "back"}]' >"$WORK/script.json"
"$BRAWLER" --headless --data-dir "$WORK/data" --frames 30 --input-script "$WORK/script.json" 2>/dev/null
check "a good input script runs" test $? -eq 0

"$BRAWLER" --headless --data-dir "$WORK/data" --frames 1 --net maybe 2>"$WORK/err.txt"
check "--net takes only online or offline" test $? -eq 2
"$BRAWLER" --headless --data-dir "$WORK/data" --frames 5 --net offline 2>/dev/null
check "--net offline runs" test $? -eq 0

# Consent given (the accept button of the start scene's panel): remote configuration answers from its
# local file, the mediation service is chosen, and the consent's analytics event is in the services
# folder beside the data folder.
echo '[{"t": 0.5, "type": "down", "finger": 0, "x": 520, "y": 144}, {"t": 0.6, "type": "up", "finger": 0, "x": 520, "y": 144}]' >"$WORK/accept.json"
"$BRAWLER" --headless --data-dir "$WORK/fresh" --frames 600 --input-script "$WORK/accept.json" --report "$WORK/services.json" 2>/dev/null
check "the services report remote configuration's answer and the ad service" python3 -c "import json,sys; s=json.load(open('$WORK/services.json'))['services']; sys.exit(0 if s['remoteConfigFetched'] and s['AD_Source']==1 and s['adService']=='mediation' and s['adsInitialized'] else 1)"
# (The first tutorial, which the consent leads to, logs its own events after it.)
check "the consent's analytics event is a JSON line beside the data folder" python3 -c "import json,sys; lines=[json.loads(l) for l in open('$WORK/fresh-services/analytics.jsonl')]; sys.exit(0 if [l['eventId'] for l in lines][:1]==['Tutorial:01_Accept_GDPR'] else 1)"

checks_done

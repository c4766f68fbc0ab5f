#!/usr/bin/env bash
# Screenshots of every screen and of a round in each arena, headless, for looking at the art:
#   scripts/take-screenshots.sh OUT_DIR [WxH ...]      (default sizes: 1280x720 2340x1080 1024x768)
# Run from the repository after a build. Taps are written for 1280x720 and scaled to the size (the
# menus anchor their buttons to the screen's edges, so a tap at another size may miss: look).
set -u
OUT="${1:?give the folder for the pictures}"; shift
SIZES=("$@"); [ ${#SIZES[@]} -eq 0 ] && SIZES=(1280x720 2340x1080 1024x768)
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BRAWLER="${SHOT_BRAWLER:-$ROOT/build/app/brawler}"
PROFILE="${SHOT_PROFILE:-$ROOT/build/tests/foundation/profile_tool}"
WORK="$(mktemp -d)"; trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"

taps() {  # taps FILE W H T X Y ...: taps at 1280x720 points, scaled to W x H
  python3 - "$@" <<'PY'
import json, sys
out, w, h = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
n = [float(a) for a in sys.argv[4:]]
ev = []
for t, x, y in zip(n[0::3], n[1::3], n[2::3]):
    x, y = x * w / 1280, y * h / 720
    ev += [{"t": t, "type": "down", "finger": 1, "x": x, "y": y},
           {"t": round(t + 0.1, 3), "type": "up", "finger": 1, "x": x, "y": y}]
json.dump(ev, open(out, "w"))
PY
}
shot() {  # shot NAME SIZE FRAMES [PROFILE_ARGS --] [GAME_ARGS...]
  local name="$1" size="$2" frames="$3"; shift 3
  local data="$WORK/$name-$size"; rm -rf "$data"
  local prof=(tutorialsFinished=2 customMenu=5 gdpr=true)
  if [ "${1:-}" = "--profile" ]; then prof+=($2); shift 2; fi
  "$PROFILE" "$data" "${prof[@]}" >/dev/null
  "$BRAWLER" --headless --net offline --size "$size" --data-dir "$data" --frames "$frames" \
    --screenshot "$OUT/$name-$size.png" "$@" >/dev/null 2>&1 || echo "$name $size: exit $?"
}
for size in "${SIZES[@]}"; do
  w="${size%x*}"; h="${size#*x}"
  shot launch "$size" 3
  shot menu "$size" 300
  taps "$WORK/t.json" "$w" "$h" 4 281 310; shot store "$size" 330 --input-script "$WORK/t.json"
  taps "$WORK/t.json" "$w" "$h" 4 136 93 5 135 263; shot upgrades "$size" 400 --input-script "$WORK/t.json"
  taps "$WORK/t.json" "$w" "$h" 4 281 310 5 640 84; shot energy "$size" 400 --profile energy=0 --input-script "$WORK/t.json"
  taps "$WORK/t.json" "$w" "$h" 4 130 672; shot settings "$size" 330 --input-script "$WORK/t.json"
  taps "$WORK/t.json" "$w" "$h" 4 640 118 5 640 84; shot ladder "$size" 600 --input-script "$WORK/t.json"
  shot round "$size" 420 --session PVEOneVSOne
  taps "$WORK/t.json" "$w" "$h" 6 750 676; shot pause "$size" 420 --session PVEOneVSOne --input-script "$WORK/t.json"
  shot results "$size" 3000 --session PVEOneVSOne --screenshot-at 2400
  for arena in PracticeArena "Arena Docks" "Arena Rooftops" "Arena Temple" "Deathmatch Pit" "League 1" "League 5" "League 9"; do
    shot "arena-${arena// /_}" "$size" 240 --scene "$arena"
  done
done

#!/usr/bin/env bash
# Start-up against hostile files, as an attacker or a damaged disk leaves them: the game executable,
# headless, in data folders made here. None of them may crash the start or block it.
set -u
BRAWLER="$1"
PROFILE_TOOL="$2"
ASSETS="$3"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
report() {  # report FILE PYTHON-EXPRESSION-ON-r
  python3 -c "import json,sys; r=json.load(open('$1')); sys.exit(0 if ($2) else 1)"
}
run() {  # run NAME FRAMES [more options]: the exit status is kept in $WORK/NAME.rc
  local name="$1" frames="$2"; shift 2
  timeout 60 "$BRAWLER" --headless --frames "$frames" --data-dir "$WORK/$name" --report "$WORK/$name.json" "$@" \
    2>"$WORK/$name.err"
  echo $? >"$WORK/$name.rc"
}
status_is() { [ "$(cat "$WORK/$1.rc")" = "$2" ]; }
returning_player() {
  "$PROFILE_TOOL" "$WORK/$1" tutorialsFinished=2 customMenu=5 gdpr=true points=777
  run "$1" 300
}
deep() {  # deep FILE LEVELS: an array nested LEVELS deep
  python3 -c "import sys; n=int(sys.argv[2]); open(sys.argv[1],'w').write('{\"points\": ' + '['*n + ']'*n + '}')" "$1" "$2"
}
deep "$WORK/deep.json" 100000

# Records nested 100,000 deep are refused before they are built: the start goes on and the player
# keeps what the last good copies hold.
for record in PlayerGlobalSettings UpgradesData LocalStatsData; do
  returning_player "deep-$record"
  "$PROFILE_TOOL" "$WORK/deep-$record" --raw "@$WORK/deep.json" "$record"
  run "deep-$record" 300
  check "a $record nested 100,000 deep does not crash the start" status_is "deep-$record" 0
  check "and the player still reaches the menu" report "$WORK/deep-$record.json" "r['scenes'] == ['Start', 'Menu']"
done
returning_player deep-quests
cp "$WORK/deep.json" "$WORK/deep-quests/DailyQuests/dailyQuestData.json"
run deep-quests 300
check "daily quests nested 100,000 deep do not crash the start" status_is deep-quests 0

# A kept remote configuration nested 200,000 deep, in the services folder that outlives a wipe.
mkdir -p "$WORK/deep-remote-services"
python3 -c "n=200000; open('$WORK/deep-remote-services/remote-config.json','w').write('{\"appConfig\": {\"AD_Source\": ' + '['*n + ']'*n + '}}')"
run deep-remote 300
check "a kept remote configuration nested 200,000 deep does not crash a first start" status_is deep-remote 0
run deep-remote 300
check "nor the next one" status_is deep-remote 0

# A FIFO where a file should be never blocks the start; a link at the analytics file is not followed.
returning_player fifo-prefs
rm -f "$WORK/fifo-prefs/prefs.json" && mkfifo "$WORK/fifo-prefs/prefs.json"
run fifo-prefs 300
check "a FIFO at prefs.json does not block the start" status_is fifo-prefs 0
for file in analytics.jsonl remote-config.json; do
  returning_player "fifo-$file"
  mkdir -p "$WORK/fifo-$file-services" && rm -f "$WORK/fifo-$file-services/$file" && mkfifo "$WORK/fifo-$file-services/$file"
  run "fifo-$file" 300
  check "a FIFO at $file does not block the start" status_is "fifo-$file" 0
done
mkfifo "$WORK/script.fifo"
run fifo-script 300 --input-script "$WORK/script.fifo"
check "a FIFO as the input script is refused at once with status 2" status_is fifo-script 2
check "saying why" grep -q "not a regular file" "$WORK/fifo-script.err"
returning_player link
: >"$WORK/outside.txt"
mkdir -p "$WORK/link-services" && rm -f "$WORK/link-services/analytics.jsonl"
ln -s "$WORK/outside.txt" "$WORK/link-services/analytics.jsonl"
run link 600 --session PVEOneVSOne  # a fight logs its start
check "a link at analytics.jsonl is not followed out of the services folder" test ! -s "$WORK/outside.txt"

# A damaged marker gets a message that fits: the folder looks like the game's.
for kind in folder link; do
  returning_player "marker-$kind"
  rm -f "$WORK/marker-$kind/.brawler-data"
  if [ $kind = folder ]; then mkdir "$WORK/marker-$kind/.brawler-data"; else ln -s /nowhere "$WORK/marker-$kind/.brawler-data"; fi
  run "marker-$kind" 10
  check "a marker that is a $kind ends the start with status 2" status_is "marker-$kind" 2
  check "saying the folder looks like the game's and how to mend it" \
    grep -q "looks like the game's, but its marker .* is a $kind.*delete" "$WORK/marker-$kind.err"
done

# Damaged scenes: the start or menu scene ends the run with status 2; any other falls back to the menu.
damaged_assets() {  # damaged_assets NAME SCENE: a copy of the assets with that scene cut short
  cp -r "$ASSETS" "$WORK/$1-assets"
  head -c 300 "$ASSETS/scenes/$2.json" >"$WORK/$1-assets/scenes/$2.json"
}
damaged_assets start Start
BRAWLER_ASSETS_DIR="$WORK/start-assets" run start 300
check "a cut-short start scene ends the run with status 2" status_is start 2
check "with a clear message" grep -q "the scene 'Start' is damaged" "$WORK/start.err"
damaged_assets menu Menu
"$PROFILE_TOOL" "$WORK/menu" tutorialsFinished=2 customMenu=5 gdpr=true
BRAWLER_ASSETS_DIR="$WORK/menu-assets" run menu 300
check "a cut-short menu scene ends the run with status 2" status_is menu 2
damaged_assets load Load
"$PROFILE_TOOL" "$WORK/load" tutorialsFinished=2 customMenu=5 gdpr=true
BRAWLER_ASSETS_DIR="$WORK/load-assets" run load 300 --session PVEOneVSOne
check "a cut-short load scene falls back to the menu" report "$WORK/load.json" "r['scenes'] == ['Start', 'Load', 'Menu']"
check "and the run ends normally" status_is load 0

checks_done

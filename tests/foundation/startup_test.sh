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
check "a first start left with the guided menu unfinished goes on in Menu" \
  report "$WORK/step4.json" "r['scenes'] == ['Start', 'Menu'] and r['startup']['branch'] == 'first start resumed'"
check "without the consent panel" report "$WORK/step4.json" \
  "not r['startup']['consentPanelShown'] and r['startup']['gdpr']"
check "and nothing is deleted" test -f "$WORK/step4/Save/Characters/Ninja.json"

# A damaged profile, then three starts in a row: every other file of the player survives each one,
# and the damaged profile is kept as it was.
player_files() {  # the player's files but the profile and set-aside copies, with their checksums
  (cd "$1" && find . -type f ! -name 'PlayerGlobalSettings*' ! -name '*.unreadable*' ! -name '*.bak' \
     ! -name '.brawler-data' | sort | xargs -r sha256sum)
}
three_starts_keep_everything() {  # three_starts_keep_everything NAME DAMAGE-COMMAND...
  local name="$1"; shift
  "$PROFILE_TOOL" "$WORK/$name" tutorialsFinished=2 customMenu=5 gdpr=true points=777
  mkdir -p "$WORK/$name/Save/Characters" && echo '{"isUnlocked": true}' >"$WORK/$name/Save/Characters/Ninja.json"
  run "$name" 300
  local before; before="$(player_files "$WORK/$name")"
  rm -f "$WORK/$name/Save/PlayerGlobalSettings" "$WORK/$name/Save/PlayerGlobalSettings.bak"
  "$@" "$WORK/$name/Save/PlayerGlobalSettings"
  local damaged=""
  [ -f "$WORK/$name/Save/PlayerGlobalSettings" ] && damaged="$(sha256sum <"$WORK/$name/Save/PlayerGlobalSettings")"
  local ok=true n
  for n in 1 2 3; do
    run "$name" 600 "$WORK/accept.json"
    # Files the start makes (the tutorial's bot writes its difficulty record) are no loss.
    [ -z "$(comm -23 <(sort <<<"$before") <(player_files "$WORK/$name" | sort))" ] ||
      { echo "start $n of $name lost or changed files"; ok=false; }
    if [ -n "$damaged" ] && ! sha256sum "$WORK/$name"/Save/PlayerGlobalSettings* 2>/dev/null | grep -q "${damaged%% *}"; then
      echo "start $n of $name lost the damaged profile"; ok=false
    fi
  done
  [ "$(grep -c Characters/Ninja.json <<<"$before")" -eq 1 ] || ok=false
  $ok
}
not_base64() { printf 'damaged beyond reading' >"$1"; }
empty() { : >"$1"; }
other_pass_phrase() { BRAWLER_SAVE_PASSPHRASE="another phrase" "$PROFILE_TOOL" "$(dirname "$(dirname "$1")")" points=1; }
truncated() { "$PROFILE_TOOL" "$(dirname "$(dirname "$1")")" points=1 && head -c 37 "$1" >"$1.cut" && mv "$1.cut" "$1"; }
raw() { local text="$1"; shift; "$PROFILE_TOOL" "$(dirname "$(dirname "$1")")" --raw "$text"; }
not_json() { raw 'points: 5' "$1"; }
not_an_object() { raw '[1, 2, 3]' "$1"; }
wrong_type() { raw '{"points": "many", "tutorialsFinished": 2, "customMenu": 5}' "$1"; }
a_folder() { mkdir -p "$1/inside"; }
far_too_big() { truncate -s 17M "$1"; }
for damage in not_base64 empty other_pass_phrase truncated not_json not_an_object wrong_type a_folder far_too_big; do
  check "a profile damaged ($damage) loses no file of the player over three starts" \
    three_starts_keep_everything "damaged-$damage" "$damage"
done

# Files that did not read under a wrong pass phrase are read again once the right one is back.
"$PROFILE_TOOL" "$WORK/phrase" tutorialsFinished=2 customMenu=5 gdpr=true points=777
run phrase 300
BRAWLER_SAVE_PASSPHRASE="not the right phrase" run phrase 600 "$WORK/accept.json"
check "under a wrong pass phrase the profile is set aside" test -f "$WORK/phrase/Save/PlayerGlobalSettings.unreadable"
check "and nothing is deleted" report "$WORK/phrase.json" "r['startup']['branch'] == 'unreadable profile kept'"
run phrase 300
check "with the right phrase back, the player is a returning player again" report "$WORK/phrase.json" \
  "r['scenes'] == ['Start', 'Menu'] and r['startup']['branch'] == 'returning player'"
run phrase 300
check "at every later start too" report "$WORK/phrase.json" "r['scenes'] == ['Start', 'Menu']"

# A "Save" folder the game cannot look into is no new player's: nothing outside it is deleted, and
# with the folder back the player is a returning player again.
outside_save() { (cd "$1" && find . -path './Save*' -prune -o -type f ! -name '.brawler-data' -print | sort | xargs -r sha256sum); }
returning_player unlookable 5
"$BRAWLER" --headless --frames 12000 --seed 5 --data-dir "$WORK/unlookable" --session PVEOneVSOne 2>/dev/null
before="$(outside_save "$WORK/unlookable")"
mv "$WORK/unlookable/Save" "$WORK/unlookable/Save.real" && ln -s Save "$WORK/unlookable/Save"  # every look fails
run unlookable 600 "$WORK/accept.json"
check "a Save folder that cannot be looked into keeps the profile unread, not new" \
  report "$WORK/unlookable.json" "r['startup']['branch'] == 'unreadable profile kept'"
check "and no file outside it is deleted (bot record, daily quests)" \
  test "$(outside_save "$WORK/unlookable")" = "$before" -a -n "$before"
rm "$WORK/unlookable/Save" && mv "$WORK/unlookable/Save.real" "$WORK/unlookable/Save"
run unlookable 300
check "with the folder back the player returns to the menu" \
  report "$WORK/unlookable.json" "r['scenes'] == ['Start', 'Menu'] and r['startup']['branch'] == 'returning player'"

# A profile lost with its copy while the other records stand is rebuilt from them, and nothing is wiped.
returning_player lost 5
# A seeded match with frames to spare: it must end, so that its deeds are booked (an unseeded one
# could leave its last round in play when the frames ran out, and write no statistics).
"$BRAWLER" --headless --frames 12000 --seed 5 --data-dir "$WORK/lost" --session PVEOneVSOne \
  --report "$WORK/lost-match.json" 2>"$WORK/lost-match.err"
match_ended() {  # what the match left, said when it did not end as expected
  report "$WORK/lost-match.json" "r['match']['result'] is not None" && test -f "$WORK/lost/Save/LocalStatsData" && return 0
  tail -5 "$WORK/lost-match.err"; ls -la "$WORK/lost/Save"
  python3 -c "import json; m = json.load(open('$WORK/lost-match.json'))['match']; print(m['result'], m['rounds'])"
  return 1
}
check "the seeded match ends and writes its statistics" match_ended
run lost 300  # back in the menu, the match's deeds are booked into the main save first
records="$(cd "$WORK/lost" && sha256sum Save/LocalStatsData Save/UpgradesData Save/Settings.asset)"
rm -f "$WORK/lost/Save/PlayerGlobalSettings" "$WORK/lost/Save/PlayerGlobalSettings.bak"
run lost 600 "$WORK/accept.json"  # consent is asked again: nothing says it was given
check "a lost profile beside a player's records is rebuilt: tutorials done, guided menu over" \
  report "$WORK/lost.json" "r['startup']['branch'] == 'profile rebuilt' and r['scenes'] == ['Start', 'Menu'] \
and r['startup']['tutorialsFinished'] == 2 and r['startup']['customMenu'] == 5"
check "the statistics, upgrades and main save are kept as they were" \
  bash -c "cd '$WORK/lost' && sha256sum -c --quiet <<<'$records'"
check "the hero records and the daily quests too" \
  test -f "$WORK/lost/Save/Characters/Ninja.json" -a -f "$WORK/lost/DailyQuests/dailyQuestData.json"
check "the rebuild is logged" grep -q "the profile is rebuilt" "$WORK/lost.err"

# Every record has its last good copy from its first write on: a main save written once and then
# damaged comes back whole.
returning_player copies 5
copies_ok=true
for f in Save/PlayerGlobalSettings Save/Settings.asset Save/UpgradesData DailyQuests/dailyQuestData.json; do
  [ -f "$WORK/copies/$f.bak" ] || { echo "no last good copy of $f"; copies_ok=false; }
done
check "each record written has its last good copy" $copies_ok
printf 'damaged' >"$WORK/copies/Save/Settings.asset"
run copies 300
check "a main save damaged after its one write is read from its copy" \
  grep -q "Settings.asset could not be read.*the last good copy was read instead" "$WORK/copies.err"
check "and the player still goes to the menu" report "$WORK/copies.json" "r['scenes'] == ['Start', 'Menu']"

# A save that fails is shown on the save-error panel with what was not saved.
"$PROFILE_TOOL" "$WORK/savefails" tutorialsFinished=2 customMenu=5 gdpr=true points=777
echo 'not a folder' >"$WORK/savefails/DailyQuests"
run savefails 200
check "a failed save shows the save-error panel saying what was not saved" \
  report "$WORK/savefails.json" "r['saveError']['shown'] == 1 and 'the daily quests could not be saved' in r['saveError']['message']"

checks_done

#!/usr/bin/env bash
# The game killed (SIGKILL) at random moments of bot matches and their results screens, where the
# player presses the claim: no coin paid is ever lost or paid twice, and every record reads afterwards.
set -u
BRAWLER="$1"
PROFILE_TOOL="$2"
KILLS="${3:-50}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"
DATA="$WORK/data"
"$PROFILE_TOOL" "$DATA" tutorialsFinished=2 customMenu=5 gdpr=true points=777 >/dev/null
# The claim button of the results screen (1280 x 720), pressed every second of the match and after.
python3 -c "
import json
print(json.dumps([e for t in range(2, 600) for e in ({'t': t, 'type': 'down', 'finger': 1, 'x': 773, 'y': 173},
                                                     {'t': t + 0.1, 'type': 'up', 'finger': 1, 'x': 773, 'y': 173})]))" \
  >"$WORK/claims.json"
paid() {  # coins of claims the analytics file shows as paid, in its lines after line $1
  python3 - "$DATA-services/analytics.jsonl" "$1" <<'PY'
import json, sys
try:
    lines = open(sys.argv[1]).read().splitlines()[int(sys.argv[2]):]
except FileNotFoundError:
    lines = []
total = 0
for line in lines:
    try:
        e = json.loads(line)
    except ValueError:
        continue  # the line being written when the game was killed
    if e.get("kind") == "resource" and e.get("flow") == "Source" and e.get("currency") == "Coins":
        total += int(e.get("amount", 0))
print(total)
PY
}
lines() { [ -f "$DATA-services/analytics.jsonl" ] && wc -l <"$DATA-services/analytics.jsonl" || echo 0; }

ok_reads=true ok_coins=true claims=0
coins="$("$PROFILE_TOOL" "$DATA" --check)" || ok_reads=false
for ((i = 1; i <= KILLS; i++)); do
  before_lines="$(lines)"
  "$BRAWLER" --headless --data-dir "$DATA" --session PVEOneVSOne --frames 30000 --input-script "$WORK/claims.json" \
    >/dev/null 2>"$WORK/run.err" &
  pid=$!
  sleep "$(python3 -c "import random; print(round(random.uniform(0.05, 2.5), 3))")"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  now="$("$PROFILE_TOOL" "$DATA" --check)" || { echo "kill $i: a record does not read"; ok_reads=false; }
  logged="$(paid "$before_lines")"
  gained=$((now - coins))
  # The claim pays before it is logged: what is logged is paid; one claim at most per match.
  if [ "$gained" -lt 0 ] || [ "$gained" -lt "$logged" ] || { [ "$logged" -gt 0 ] && [ "$gained" -ne "$logged" ]; }; then
    echo "kill $i: coins $coins -> $now, logged as paid $logged"; ok_coins=false
  fi
  [ "$gained" -gt 0 ] && claims=$((claims + 1))
  coins="$now"
done
echo "claims paid in the killed runs: $claims"
check "every record reads after each of $KILLS kills" $ok_reads
check "no coin logged as paid is lost, none is paid twice" $ok_coins
check "nothing was set aside as unreadable" test -z "$(find "$DATA" -name '*.unreadable*')"
checks_done

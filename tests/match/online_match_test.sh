#!/usr/bin/env bash
# Online matches on loopback: the room server and two game processes started with
# --session PVPOneVSOne. They meet in the lobby, the master loads an arena and both count 3-2-1.
#   whole: with neither player acting, every round ends by the timer and sudden death; both reports
#          must show the same rounds and ledger and opposite results. Both players start with rank
#          stars, so the winner gains one and the loser loses one.
#   left:  one process is killed in the middle of a round, and the other wins with "Player left".
#   alone: nobody else comes: the search times out and a bot match starts instead.
# The rounds are made short through a copy of the assets with a shorter round time and a quicker
# sudden death, since an online headless run keeps to real time. The second game starts once the
# first sits in its room, and only the lonely game's search gives up soon: on a loaded machine the
# second game may take long to come. The games are not given a budget of frames for the match:
# the script waits until each has played what it needs (the match's result booked) and then ends
# it as a player's logout would (SIGTERM: the game quits and writes its report).
# With ONLINE_MATCH_SHOTS=DIR set, the whole match's games stay a few seconds on the results screen
# and save their last frame there as DIR/first.png and DIR/second.png, and their data folders are
# copied there (DIR/first, DIR/second) to be opened in the menu afterwards.
set -u
BRAWLER="$1"
SERVER="$2"
ASSETS="$3"
CASE="$4"
PROFILE_TOOL="$5"
SHOTS="${ONLINE_MATCH_SHOTS:-}"
WORK="$(mktemp -d)"
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"

cp -r "$ASSETS" "$WORK/assets"
python3 - "$WORK/assets" "$CASE" <<'PY'
import glob, json, sys, os
root = sys.argv[1]
p = os.path.join(root, "Settings", "LevelSettings.json")
s = json.load(open(p))
s["roundTime"] = 4
s["delayBeforeSceneLoad"] = 0.5
s["timeToLoadSingle"] = 3 if sys.argv[2] == "alone" else 600
json.dump(s, open(p, "w"), indent=1)
p = os.path.join(root, "prefabs", "SuddenDeathStrikes.json")
h = json.load(open(p))
h["components"][0].update({"interval": 0.25, "damage": 25})
json.dump(h, open(p, "w"), indent=1)
# The quick strikes are the only sudden death here (the bomb rain takes its time).
for p in glob.glob(os.path.join(root, "scenes", "*.json")):
    scene = json.load(open(p))
    for o in scene["objects"]:
        for c in o.get("components", []):
            if c.get("type") == "ResultsHandler":
                c["suddenDeath"] = [h for h in c.get("suddenDeath", []) if not h.startswith("BombRain")]
    json.dump(scene, open(p, "w"), indent=1)
PY
export BRAWLER_ASSETS_DIR="$WORK/assets"

"$SERVER" --address 127.0.0.1 --port 0 >"$WORK/server.txt" 2>&1 &
PIDS+=($!)
for _ in $(seq 600); do grep -q "^listening on" "$WORK/server.txt" && break; sleep 0.1; done
PORT=$(grep -o "^listening on [0-9.]*:[0-9]*" "$WORK/server.txt" | sed 's/.*://')
check "the room server listens on a free loopback port" test -n "$PORT"

# Each player has consented at a first start (the accept button of the consent panel), so that
# analytics runs; done before any game connects.
echo '[{"t": 0.5, "type": "down", "finger": 0, "x": 520, "y": 144}, {"t": 0.6, "type": "up", "finger": 0, "x": 520, "y": 144}]' >"$WORK/accept.json"
for name in first second leaver stayer alone; do
  "$BRAWLER" --headless --data-dir "$WORK/$name" --frames 300 --input-script "$WORK/accept.json" 2>/dev/null
done
# The players of the whole match have played online before: four rank stars (rank 24, one star
# of its three), so a win and a loss each move a star and neither changes the rank.
for name in first second; do
  check "the $name player is given four rank stars" "$PROFILE_TOOL" "$WORK/$name" --rank-stars 4
done

game() {  # game NAME FRAMES [OPTION...]
  local name="$1" frames="$2"
  shift 2
  "$BRAWLER" --headless --data-dir "$WORK/$name" --session PVPOneVSOne --server "127.0.0.1:$PORT" --frames "$frames" \
    --report "$WORK/$name.json" "$@" 2>"$WORK/$name.txt" &
  PIDS+=($!)
}
in_room() {  # in_room NAME: waits until that game sits in a room of the server
  for _ in $(seq 1200); do grep -q "Lobby: in a room as player" "$WORK/$1.txt" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
booked() {  # booked NAME: waits until that game has booked its match's result and its battle
  for _ in $(seq 3000); do
    grep -q "Match: the match is" "$WORK/$1.txt" 2>/dev/null &&
      grep -q "Battles played PvP" "$WORK/$1-services/analytics.jsonl" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
logged() {  # logged NAME TEXT: waits until that game's log says TEXT
  for _ in $(seq 3000); do grep -q "$2" "$WORK/$1.txt" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
quit() {  # quit PID: ends a game as a logout does; its exit status
  kill -TERM "$1" 2>/dev/null
  wait "$1"
}

if [ "$CASE" = whole ]; then
# A whole match: at most three rounds of about 16 s each.
shot() { [ -n "$SHOTS" ] && echo --screenshot "$SHOTS/$1.png"; }
game first 1000000 $(shot first)
FIRST=$!
check "the first game is in a room" in_room first
game second 1000000 $(shot second)
SECOND=$!
both_booked() { booked first && booked second; }
check "both games book the match's result" both_booked
# The badge's star comes or goes on the results screen over a few seconds.
[ -n "$SHOTS" ] && sleep 6
quit "$FIRST"; first_status=$?
quit "$SECOND"; second_status=$?
check "both games exit 0" test "$first_status" -eq 0 -a "$second_status" -eq 0
[ -n "$SHOTS" ] && cp -r "$WORK/first" "$WORK/second" "$SHOTS/"
check "both reports show the same rounds, the same ledger and opposite results" python3 - "$WORK/first.json" "$WORK/second.json" <<'PY'
import json, sys
a, b = (json.load(open(p))["match"] for p in sys.argv[1:3])
for m in (a, b):
    assert m["sessionType"] == "PVPOneVSOne", m
    assert 2 <= len(m["rounds"]) <= 3, m["rounds"]
    assert m["result"] and not m["result"]["otherLeft"], m["result"]
    for r in m["rounds"]:
        assert r["suddenDeath"] and not r["playerLeft"], r
assert len(a["rounds"]) == len(b["rounds"]), (a["rounds"], b["rounds"])
for ra, rb in zip(a["rounds"], b["rounds"]):
    assert ra["arena"] == rb["arena"], (ra, rb)
    assert {ra["result"], rb["result"]} == {"won", "lost"}, (ra, rb)
    totals = lambda r: sorted(round(e["damageDealt"], 3) for e in r["ledger"])
    assert totals(ra) == totals(rb), (ra["ledger"], rb["ledger"])
    assert len(ra["ledger"]) == 2, ra
assert {a["result"]["result"], b["result"]["result"]} == {"won", "lost"}, (a["result"], b["result"])
assert a["matchData"] == b["matchData"] and max(a["matchData"].values()) == 2, (a["matchData"], b["matchData"])
PY
# Each side is paid what its own rounds earned: per round the damage it dealt over (125 - the health it
# kept) times 65, at least 30; winning the match adds nothing, so a loser who won one round with most
# of his health may earn more than the winner. A round before the last is paid from the ledger as it
# stood when the round was booked (its snapshot in "rounds"); the last round is paid when the results
# come in, seconds of slow motion later, when the fists may have struck again: from the ledger as the
# match left it (the fighters are switched off then).
check "each game's coins earned are the sum of its rounds' points from its own damage and health" python3 - "$WORK/first.json" "$WORK/second.json" <<'PY'
import json, sys
def points(ledger):
    own = [e for e in ledger if e["local"]][0]
    p = own["damageDealt"] / (100 - min(own["health"], 100) + 25) * 65
    return 30 if not p >= 30 else round(p)
for p in sys.argv[1:3]:
    m = json.load(open(p))["match"]
    earlier = sum(points(r["ledger"]) for r in m["rounds"][:-1])
    assert m["matchPoints"] == earlier, (p, "earlier rounds", m["matchPoints"], earlier, m["rounds"])
    last = points(m["ledger"])
    assert m["points"] == last, (p, "last round", m["points"], last, m["ledger"], m["rounds"][-1])
PY
check "the master reports the online fight's start; each game its own result and one online battle" python3 - "$WORK" <<'PY'
import json, sys
starts = 0
for run in ("first", "second"):
    m = json.load(open(f"{sys.argv[1]}/{run}.json"))["match"]
    events = [json.loads(line)["eventId"] for line in open(f"{sys.argv[1]}/{run}-services/analytics.jsonl")
              if '"design"' in line]
    fights = [e.rsplit(":PVP:PVPRank_", 1)[0] for e in events if ":PVP:PVPRank_" in e]
    starts += fights.count("Fight: Start")
    won = m["result"]["result"] == "won"
    assert fights[-1] == ("Fight: Win" if won else "Fight: Loose"), (run, events)
    assert ("Wins PvP (Battles)" if won else "Loses PvP (Battles)") in events, (run, events)
    assert events.count("Battles played PvP") == 1, (run, events)
assert starts == 1, starts
PY
# Both players start with four rank stars: the winner ends with five, the loser with three, both
# still at rank 24, and each game's save holds its stars.
check "the online result moves both players' rank stars, and the saves keep them" python3 - "$WORK" \
  "$("$PROFILE_TOOL" "$WORK/first" --rank-stars)" "$("$PROFILE_TOOL" "$WORK/second" --rank-stars)" <<'PY'
import json, sys
for name, saved in zip(("first", "second"), sys.argv[2:4]):
    r = json.load(open(f"{sys.argv[1]}/{name}.json"))
    won = r["match"]["result"]["result"] == "won"
    a = r["screen"]["achievements"]
    assert a["rankStars"] == (5 if won else 3) and a["rank"] == 24, (name, won, a)
    assert int(saved) == a["rankStars"], (name, saved, a)
PY

fi

if [ "$CASE" = left ]; then
# A player who goes in the middle of a round: the other wins with "Player left".
game leaver 100000
LEAVER=$!
check "the leaving game is in a room" in_room leaver
game stayer 1000000
STAYER=$!
check "the staying game starts the first round" logged stayer "round 1 started"
# Both fighters stand in the arena once the leaving game has started the round too.
check "the leaving game starts the first round" logged leaver "round 1 started"
kill -9 "$LEAVER"
# The other player's going is noticed when its connection times out.
check "the staying game books the match's result" logged stayer "Match: the match is"
quit "$STAYER"; stayer_status=$?
check "the staying game exits 0" test "$stayer_status" -eq 0
check "the staying player wins the match with \"Player left\"" python3 - "$WORK/stayer.json" <<'PY'
import json, sys
m = json.load(open(sys.argv[1]))["match"]
assert m["rounds"] and m["rounds"][-1]["playerLeft"] and m["rounds"][-1]["result"] == "won", m["rounds"]
assert m["result"] == {"result": "won", "otherLeft": True, "rounds": 1}, m["result"]
assert m["status"] == "Player left", m["status"]
PY
fi
if [ "$CASE" = alone ]; then
# Until it is connected, and again once the search gives up and it leaves the room, the game runs
# unpaced: a budget of frames would pass in a moment of wall time, before a loaded machine's loopback
# answers. So it runs until the bot match's first round has started, and is then ended.
game alone 1000000
ALONE=$!
check "the lonely game starts a bot round" logged alone "Match: round 1 started"
quit "$ALONE"; alone_status=$?
check "the lonely game exits 0" test "$alone_status" -eq 0
check "a search that times out starts a bot match" python3 - "$WORK/alone.json" <<'PY'
import json, sys
m = json.load(open(sys.argv[1]))["match"]
assert "nobody came: bot match" in m["lobby"], m["lobby"]
# The run may end between two rounds, in the scene that reloads the arena: the lobby's log names
# the arena the bot match was loaded in.
assert any(line.startswith("loading Arena ") for line in m["lobby"]) and m["round"] >= 1, m
# Between two rounds the current ledger is empty; the round just played holds one then.
ledger = m["ledger"] or (m["rounds"][-1]["ledger"] if m["rounds"] else [])
assert sorted(e["type"] for e in ledger) == ["Bot", "Player"], (m["ledger"], m["rounds"])
PY
fi

if [ "$failures" -ne 0 ]; then
  for f in first second stayer alone; do [ -f "$WORK/$f.txt" ] && { echo "== $f"; grep -v Audio "$WORK/$f.txt" | tail -25; }; done
fi
exit "$failures"

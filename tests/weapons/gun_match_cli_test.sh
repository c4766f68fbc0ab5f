#!/usr/bin/env bash
# Guns in the match arenas: every arena and league level drops guns and pickups from its spawners (each item a
# template the level's pool holds) and may rain bombs in sudden death; in a whole deathmatch in the
# game executable, headless with the player doing nothing, the bots take the dropped guns and fire
# them, the run report books their shots and hits by kind, and the bots fetch shields, boosts and kits.
set -u
BRAWLER="$1"
ASSETS="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../lib/check.sh"

check "every arena drops guns its pool holds and may rain bombs" python3 - "$ASSETS" <<'PY'
import json, sys, os, glob
assets = sys.argv[1]
scenes = [p for p in glob.glob(os.path.join(assets, 'scenes', '*.json'))
          if os.path.basename(p).startswith(('Arena ', 'League ', 'Deathmatch '))]
assert len(scenes) >= 16, scenes
for path in scenes:
    objects = json.load(open(path))['objects']
    comps = [c for o in objects for c in o.get('components', [])]
    pooled = {i['pooledObject'] for c in comps if c['type'] == 'ObjectPooler' for i in c['itemsToPool']}
    spawners = [c for c in comps if c['type'] == 'GunSpawner']
    assert spawners, path
    for s in spawners:
        items = [i['gun'] for i in s['items'] if i['dropChance'] > 0]
        guns = [g for g in items if g.startswith('Gun_')]
        assert len(guns) == 10, (path, guns)
        # The pickups (shields, boosts, first aid) drop from the same spawners.
        assert any(g.startswith('Pickup_') for g in items), (path, items)
        for g in items:
            assert g in pooled, (path, g)
            assert os.path.exists(os.path.join(assets, 'prefabs', g + '.json')), g
    assert any(s['isDeathmatch'] == os.path.basename(path).startswith('Deathmatch') for s in spawners), path
    hazards = [h for c in comps if c['type'] == 'ResultsHandler' for h in c['suddenDeath']]
    assert any(h.startswith('BombRain') for h in hazards), (path, hazards)
PY

# Two seeded deathmatches: what the bots fetch depends on what drops where, so the pickups are counted
# over both.
for seed in 3 4; do
  "$BRAWLER" --headless --data-dir "$WORK/dm$seed" --session PVEDeathmatch --seed "$seed" --frames 12000 \
    --report "$WORK/dm$seed.json" 2>>"$WORK/err.txt"
  check "the bots of deathmatch $seed take the dropped guns and hit with them" python3 - "$WORK/dm$seed.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
guns = r["match"]["guns"]
assert sum(g["shots"] for g in guns.values()) > 0, guns
assert sum(g["hits"] for g in guns.values()) > 0, guns
assert all(g["damage"] >= 0 for g in guns.values()), guns
PY
done
check "the bots of the deathmatches fetch a shield, a boost and a kit" python3 - "$WORK/dm3.json" "$WORK/dm4.json" <<'PY'
import json, sys
reports = [json.load(open(path))["match"]["pickups"] for path in sys.argv[1:]]
def by_bots(kinds):
    return sum(n for t in reports for kind in kinds for taker, n in t.get(kind, {}).items() if taker.startswith("Bot_"))
assert by_bots(("basic", "shock", "thorns", "mirror")) >= 1, reports
assert by_bots(("jet", "ameba", "antiGrav")) >= 1, reports
assert by_bots(("firstAid",)) >= 1, reports
PY

if [ "$failures" -ne 0 ]; then grep -v Audio "$WORK/err.txt" | tail -40; fi
exit "$failures"

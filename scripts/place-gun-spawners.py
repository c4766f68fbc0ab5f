#!/usr/bin/env python3
# Puts the guns into every level of the level lists (online and bot arenas, deathmatch arenas, the
# story ladder): the pool of effects, projectiles, guns and bombs, the gun spawners of the level's
# layout (scripts/level_layouts.py) with their drop table, and the bomb rain among the round's
# sudden-death hazards. Run it again after changing a table here (scripts/make-levels.py runs it);
# it replaces only its own objects.
import json, os, sys
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import level_layouts
A = os.path.join(HERE, '..', 'assets')
S = os.path.join(A, 'scenes')

# Gun kinds and their weights: the pistol most often, the crab and dragon guns seldom.
DROPS = [('Pistol', 6), ('ShotGun', 4), ('MachineGun', 3), ('AcidGun', 3), ('FlareGun', 2), ('LaserGun', 2),
         ('SawGun', 2), ('GrenadeLauncher', 2), ('CrabGun', 1), ('DragonGun', 1)]
# The pickups drop from the same spawners: shields, boosts, the anti-gravity field and first aid.
PICKUPS = [('Pickup_ShieldBasic', 1), ('Pickup_ShieldShock', 1), ('Pickup_ShieldThorns', 1), ('Pickup_ShieldMirror', 1),
           ('Pickup_Jet', 1), ('Pickup_Ameba', 1), ('Pickup_AntiGrav', 1), ('Pickup_FirstAid', 2)]
# What the pickups make: the bubbles the shields give and the amebas.
WORN = [('Bubble_basic', 2), ('Bubble_shock', 2), ('Bubble_thorns', 2), ('Bubble_mirror', 2), ('Ameba', 2)]
EFFECTS = [('DamageEffect', 6), ('HealEffect', 2), ('PunchEffect', 6), ('BulletImpact', 12), ('BulletHole', 24), ('AcidSplash', 4),
           ('Explosion', 6), ('SawSparks', 4), ('Shell', 8)]
BULLETS = [('Bullet', 20), ('ShotPellet', 12), ('AcidBullet', 6), ('FlareRocket', 4), ('Grenade', 4), ('SawBlade', 4),
           ('LaserBeam', 4), ('DragonBullet', 16)]
# Projectiles that are room objects online (the master steers them and tells their end); they come
# last, since online the pool makes no local copies from the first networked entry on.
NETWORKED_BULLETS = [('CrabBullet', 6)]

# The hazards' projectiles, pooled in a level that has turrets or laser turrets.
HAZARD_BULLETS = {'Hazard_Turret': ('TurretBullet', 8), 'Hazard_LaserTurret': ('TurretLaserBeam', 2)}

def pool(hazards=()):
    items = [{'pooledObject': n, 'pooledAmount': k, 'isEffect': True} for n, k in EFFECTS]
    items.append({'pooledObject': 'HealthUI', 'pooledAmount': 3})
    items.append({'pooledObject': 'Bomb', 'pooledAmount': 6})
    # Online the guns are room objects, so both devices hold, fire and drop the same copy.
    items += [{'pooledObject': 'Gun_' + n, 'pooledAmount': 1, 'hasNetworkView': True} for n, _ in DROPS]
    items += [{'pooledObject': n, 'pooledAmount': 1, 'hasNetworkView': True} for n, _ in PICKUPS]
    items += [{'pooledObject': n, 'pooledAmount': k} for n, k in WORN]
    return {'name': 'Pool', 'components': [{'type': 'ObjectPooler', 'itemsToPool': items,
            'BulletsToPool': [{'pooledBullet': n, 'pooledAmount': k} for n, k in BULLETS] + hazard_bullets(hazards) +
                             [{'pooledBullet': n, 'pooledAmount': k, 'hasNetworkView': True} for n, k in NETWORKED_BULLETS]}]}

def hazard_bullets(hazards):
    counts = {}
    for h in hazards:
        if h['prefab'] in HAZARD_BULLETS:
            bullet, k = HAZARD_BULLETS[h['prefab']]
            counts[bullet] = counts.get(bullet, 0) + k
    return [{'pooledBullet': n, 'pooledAmount': k} for n, k in counts.items()]

def spawner(name, view, at, width, deathmatch=False, every=7):
    return {'name': name, 'position': at, 'components': [
        {'type': 'NetworkView', 'viewId': view},
        {'type': 'GunSpawner', 'isDeathmatch': deathmatch, 'spawnType': 1, 'boundingBox': [width, 0],
         'items': [{'gun': 'Gun_' + n, 'dropChance': w} for n, w in DROPS] +
                  [{'gun': n, 'dropChance': w} for n, w in PICKUPS],
         'dropDeltaTime': every, 'startDelay': 3, 'spawnEffect': name + '/Effect', 'effectSpawnDelay': 0.5}],
      'children': [{'name': 'Effect', 'components': [{'type': 'ParticleSystem', 'sortingOrder': 6,
         'main': {'duration': 0.5, 'looping': False, 'startLifetime': [0.3, 0.6], 'startSpeed': [0.5, 2.0],
                  'startSize': [0.06, 0.14], 'startColor': '#FFF3A0', 'maxParticles': 40, 'playOnAwake': False},
         'emission': {'enabled': True, 'rateOverTime': 0, 'bursts': [{'time': 0, 'count': 24}]},
         'shape': {'enabled': True, 'shapeType': 0, 'radius': 0.25}}]}]}

OURS = {'Pool', 'Guns', 'GunsLeft', 'GunsRight'}
# The bomb rains of the one-against-one arenas (scripts/make-gun-templates.py), narrowest first, with
# how wide each falls, and the deathmatch arenas' own.
DUEL_RAINS = [('BombRain', 16), ('BombRainBroad', 20)]
DEATHMATCH_RAIN = 'BombRainWide'
RAINS = [name for name, _ in DUEL_RAINS] + [DEATHMATCH_RAIN]
with open(os.path.join(A, 'Settings', 'LevelSettings.json')) as f: level_settings = json.load(f)
with open(os.path.join(A, 'Settings', 'Settings.json')) as f: settings = json.load(f)
for name in level_layouts.listed_levels(level_settings, settings):
    layout = level_layouts.LEVELS.get(name)
    if layout is None: sys.exit('place-gun-spawners: %s is listed but has no layout' % name)
    path = os.path.join(S, name + '.json')
    with open(path) as f: scene = json.load(f)
    objects = [o for o in scene['objects'] if o['name'] not in OURS]
    # Dropped onto the open floor, clear of platforms, crates and gaps, where every fighter can walk.
    deathmatch = layout.kind == 'deathmatch'
    placed = [spawner(d.name, 40 + i, [d.x, d.y], d.width, deathmatch, d.every) for i, d in enumerate(layout.drops)]
    at = next(i for i, o in enumerate(objects) if o['name'] == 'Match')
    objects[at:at] = [pool(layout.hazards)] + placed
    # A rain that falls to within 1.5 of the walls (a bomb's blast reaches 1.6): a fighter beyond it
    # would sit the sudden death out.
    rain = DEATHMATCH_RAIN if deathmatch else next((n for n, width in DUEL_RAINS if width >= 2 * layout.half - 3), None)
    if rain is None: sys.exit('place-gun-spawners: %s is wider than every bomb rain' % name)
    for o in objects:
        for c in o.get('components', []):
            if c.get('type') == 'ResultsHandler':
                hazards = [h for h in c.setdefault('suddenDeath', []) if h not in RAINS]
                c['suddenDeath'] = hazards + [rain]
    scene['objects'] = objects
    with open(path, 'w') as f:
        json.dump(scene, f, indent=1, ensure_ascii=False); f.write('\n')

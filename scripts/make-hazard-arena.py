#!/usr/bin/env python3
# Writes the hazard test arena (assets/scenes/HazardArena.json): the match parts of "Arena Docks" with
# one hazard of every kind, each networked one on a fixed scene view (100 and up), and the turrets'
# projectiles in the pool. Tests play it; docs/hazards.md points levels to it as an example. Run it
# after changing the hazards' templates or the docks' match parts.
import copy, json, os
A = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets')
scene = json.load(open(f'{A}/scenes/Arena Docks.json'))
# The docks' crate and side platforms make room for the hazards.
objects = [o for o in scene['objects'] if o.get('name') not in ('Crate', 'PlatformL', 'PlatformR')]
for o in objects:
    if o.get('name') == 'Pool':
        for c in o['components']:
            if c['type'] == 'ObjectPooler':
                c.setdefault('BulletsToPool', [])
                c['BulletsToPool'] += [{'pooledBullet': 'TurretBullet', 'pooledAmount': 8},
                                       {'pooledBullet': 'TurretLaserBeam', 'pooledAmount': 2}]

def view(i): return {'type': 'NetworkView', 'viewId': i}
def place(name, prefab, pos, components=None, children=None, rotation=None):
    o = {'name': name, 'prefab': prefab, 'position': pos}
    if rotation is not None: o['rotation'] = rotation
    if components: o['components'] = components
    if children: o['children'] = children
    return o
def extend(child, components): return {'name': child, 'extend': True, 'components': components}

# Laid out along the floor and low enough to stay in the match camera's view.
hazards = [
    place('Teleporter', 'Hazard_Teleporter', [-7.3, 0.8], [{'type': 'DoodleJump', 'enteringDirectionType': 'Left'}],
          children=[{'name': 'Exit', 'extend': True, 'position': [13.3, 3.0]}]),
    place('Plate', 'Hazard_Plate', [-5.4, 0.15]),
    place('Turret', 'Hazard_Turret', [-7.6, 2.6], rotation=-90, children=[extend('Barrel', [view(113)])]),
    place('Saw', 'Hazard_Saw', [-7.6, 4.8]),
    place('Lift', 'Hazard_MovingPlatform', [-6.2, 2.8], [view(111), {'type': 'WaypointMover', 'buttons': ['Plate']}],
          children=[{'name': 'B', 'extend': True, 'position': [3.4, 0]}]),
    place('Hoist', 'Hazard_PhysicsPlatform', [-4.2, 4.4], [view(112)],
          children=[{'name': 'B', 'extend': True, 'position': [2.6, 0]}]),
    place('Glass', 'Hazard_Glass', [-2.3, 1.2], [view(100)]),
    place('Trampoline', 'Hazard_Trampoline', [-1.1, 0.5]),
    place('Axe', 'Hazard_Axe', [0.4, 5.4], [view(110), {'type': 'AxeRotator', 'deltaY': 0.5, 'moveTimes': 5}]),
    place('Crate', 'Hazard_Crate', [1.7, 0.5], [view(101), {'type': 'ObjectHealth', 'isCustom': True}]),
    place('Chain', 'Hazard_Chain', [3.0, 5.6], children=[extend(f'Link{i}', [view(104 + i)]) for i in range(4)]),
    place('BarrelA', 'Hazard_Barrel', [3.9, 0.5], children=[extend('Barrel', [view(102)])]),
    place('BarrelB', 'Hazard_Barrel', [4.8, 0.5], children=[extend('Barrel', [view(103)])]),
    place('Torsion', 'Hazard_Torsion', [5.6, 3.0]),
    place('Laser', 'Hazard_LaserTurret', [6.5, 5.0], [view(114)], rotation=180),
    place('Slider', 'Hazard_Slider', [7.1, 0.6], [{'type': 'Mover', 'stopPoint': 3.4}]),
]
scene = {'objects': objects + hazards}
with open(f'{A}/scenes/HazardArena.json', 'w') as f:
    json.dump(scene, f, indent=1)
    f.write('\n')
names = json.load(open(f'{A}/Settings/SceneList.json'))
if 'HazardArena' not in names['scenes']:
    names['scenes'].append('HazardArena')
    with open(f'{A}/Settings/SceneList.json', 'w') as f:
        json.dump(names, f, indent=1)
        f.write('\n')

#!/usr/bin/env python3
# Writes the hazard test arena (assets/scenes/HazardArena.json): the match parts of "Arena Docks" with
# one hazard of every kind, each networked one on a fixed scene view (100 and up), and the turrets'
# projectiles in the pool. Tests play it; docs/hazards.md points levels to it as an example. Run it
# after changing the hazards' templates or the docks' match parts.
import copy, json, os
A = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets')
scene = json.load(open(f'{A}/scenes/Arena Docks.json'))
objects = [o for o in scene['objects'] if o.get('name') != 'Crate']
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

hazards = [
    place('Glass', 'Hazard_Glass', [-2.2, 1.2], [view(100)]),
    place('Crate', 'Hazard_Crate', [1.6, 0.5], [view(101), {'type': 'ObjectHealth', 'isCustom': True}]),
    place('BarrelA', 'Hazard_Barrel', [4.2, 0.5], children=[extend('Barrel', [view(102)])]),
    place('BarrelB', 'Hazard_Barrel', [5.2, 0.5], children=[extend('Barrel', [view(103)])]),
    place('Chain', 'Hazard_Chain', [2.8, 7.4], children=[extend(f'Link{i}', [view(104 + i)]) for i in range(4)]),
    place('Plate', 'Hazard_Plate', [-5.5, 0.15]),
    place('Teleporter', 'Hazard_Teleporter', [-7.3, 0.8], [{'type': 'DoodleJump', 'enteringDirectionType': 'Left'}],
          children=[{'name': 'Exit', 'position': [13.6, 3.4]}]),
    place('Axe', 'Hazard_Axe', [0, 9.2], [view(110), {'type': 'AxeRotator', 'deltaY': 0.5, 'moveTimes': 5}]),
    place('Slider', 'Hazard_Slider', [7.0, 0.6], [{'type': 'Mover', 'stopPoint': 3.4}]),
    place('Lift', 'Hazard_MovingPlatform', [-3, 4.6], [view(111), {'type': 'WaypointMover', 'buttons': ['Plate']}],
          children=[{'name': 'B', 'position': [6, 0]}]),
    place('Hoist', 'Hazard_PhysicsPlatform', [-6.6, 2.4], [view(112)]),
    place('Torsion', 'Hazard_Torsion', [0, 6.4]),
    place('Trampoline', 'Hazard_Trampoline', [-1.0, 0.15]),
    place('Saw', 'Hazard_Saw', [-7.7, 7.2]),
    place('Turret', 'Hazard_Turret', [-7.6, 5.4], rotation=-90, children=[extend('Barrel', [view(113)])]),
    place('Laser', 'Hazard_LaserTurret', [5.6, 9.0], [view(114)], rotation=180),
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

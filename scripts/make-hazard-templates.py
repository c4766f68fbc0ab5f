#!/usr/bin/env python3
# Writes the hazard templates (prefabs Hazard_<Kind>), the turrets' projectiles (TurretBullet,
# TurretLaserBeam) and their impact assets under assets/. docs/hazards.md lists them and how a level
# places them. Run it after changing a hazard here.
import json, os
A = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets')
def w(path, obj):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f: json.dump(obj, f, indent=1); f.write('\n')

BODY_LAYERS = ['body', 'enemyBody', 'body3', 'body4']
def rect(size, color, order=3, shape='Rectangle'):
    return {'type': 'SpriteRenderer', 'shape': shape, 'size': size, 'color': color, 'sortingOrder': order}
def picture(name, size, order=3, color='#FFFFFF'):
    return {'type': 'SpriteRenderer', 'shape': 'Image', 'sprite': f'sprites/Hazards/{name}.png', 'size': size,
            'color': color, 'sortingOrder': order}
def box(size, trigger=False, **more):
    c = {'type': 'BoxCollider2D', 'size': size}
    if trigger: c['isTrigger'] = True
    c.update(more)
    return c
def kinematic(): return {'type': 'Rigidbody2D', 'bodyType': 1}  # kinematic
def marker(name, pos, color='#FFFFFF40'):
    return {'name': name, 'position': pos, 'components': [rect([0.2, 0.2], color, 1, 'Circle')]}
def curve(points):
    return [{'time': t, 'value': v} for t, v in points]

T = {}
# Destructibles: glass breaks fast, a crate takes more; both stand on the ground and stop bullets.
T['Hazard_Glass'] = {'name': 'Hazard_Glass', 'layer': 'Ground', 'components': [
    box([0.25, 2.4]), picture('Glass', [0.3, 2.4]),
    {'type': 'ObjectHealth', 'health': 30, 'objectType': 'glass', 'percentToCrack': 50, 'deathEffect': 'BulletImpact',
     'normalSprite': 'sprites/Hazards/Glass.png', 'crackSprite': 'sprites/Hazards/GlassCracked.png'}]}
T['Hazard_Crate'] = {'name': 'Hazard_Crate', 'layer': 'Ground', 'components': [
    {'type': 'Rigidbody2D', 'mass': 3, 'angularDrag': 0.5}, box([1, 1]), picture('Crate', [1, 1]),
    {'type': 'ObjectHealth', 'health': 60, 'objectType': 'other', 'percentToCrack': 50, 'deathEffect': 'BulletImpact',
     'normalSprite': 'sprites/Hazards/Crate.png', 'crackSprite': 'sprites/Hazards/CrateCracked.png'}]}
# The barrel sits under its own root, which goes when the blast is over.
T['Hazard_Barrel'] = {'name': 'Hazard_Barrel', 'children': [
    {'name': 'Barrel', 'layer': 'Ground', 'components': [
        {'type': 'Rigidbody2D', 'mass': 2, 'angularDrag': 0.5}, box([0.7, 1]), picture('Barrel', [0.75, 1]),
        {'type': 'BarrelHealth', 'health': 20, 'objectType': 'other', 'percentToCrack': 50, 'deathEffect': 'Explosion',
         'explosionCol': 'Barrel/Blast', 'explosionTime': 0.2, 'damage': 35}],
     'children': [
        {'name': 'Blast', 'components': [{'type': 'CircleCollider2D', 'radius': 2.5, 'isTrigger': True, 'enabled': False}]}]}]}
# A chain of four links under a fixed anchor, swinging from a push, with a crate at its end.
links = []
for i in range(4):
    links.append({'name': f'Link{i}', 'position': [0, -0.6 * (i + 1)], 'layer': 'Ground', 'components': [
        {'type': 'Rigidbody2D', 'mass': 0.4, 'angularDrag': 0.3}, box([0.15, 0.55]), rect([0.15, 0.55], '#9AA3B5', 3, 'Capsule'),
        {'type': 'HingeJoint2D', 'connectedBody': 'Anchor' if i == 0 else f'Link{i - 1}', 'anchor': [0, 0.3]},
        dict({'type': 'ChainHealth', 'health': 15, 'objectType': 'other', 'upperJoint': f'Link{i}'},
             **({'lowerJoint': f'Link{i + 1}'} if i < 3 else {}))]})
links[0]['components'].append({'type': 'ChainImpulse', 'force': [2, 0]})
T['Hazard_Chain'] = {'name': 'Hazard_Chain', 'children': [
    {'name': 'Anchor', 'components': [{'type': 'Rigidbody2D', 'bodyType': 2}, rect([0.4, 0.2], '#433874', 3)]}] + links}
# A pressure plate: a thin trigger on the floor.
T['Hazard_Plate'] = {'name': 'Hazard_Plate', 'components': [
    box([1.6, 0.3], True), picture('PlateOff', [1.9, 0.24]),
    {'type': 'OnOffButton', 'onSprite': 'sprites/Hazards/PlateOn.png', 'offSprite': 'sprites/Hazards/PlateOff.png',
     'onColor': '#FFFFFF', 'offColor': '#FFFFFF'}]}
# A teleporter: its box pulls a fighter in and throws it out at "Exit" (placed by the level).
T['Hazard_Teleporter'] = {'name': 'Hazard_Teleporter', 'layer': 'Teleport', 'components': [
    box([0.8, 1.6], True), picture('Portal', [0.8, 1.6]),
    {'type': 'DoodleJump', 'enteringDirectionType': 'Right', 'destinationPoint': 'Exit', 'suckSteps': 20, 'forceAmount': 600}],
    'children': [{'name': 'Exit', 'position': [8, 0], 'components': [picture('Portal', [0.8, 1.6], 3, '#7FE3FF')]}]}
# A swinging axe: the arm swings from the pivot past the horizontal each way and sinks a little each
# time; its blade cuts like a saw.
T['Hazard_Axe'] = {'name': 'Hazard_Axe', 'components': [
    rect([0.3, 0.3], '#433874', 4, 'Circle'),
    {'type': 'AxeRotator', 'delay': 1, 'toRotate': 'Arm', 'curve': curve([(0, -1), (1, 1), (2, -1)]), 'timeMod': 0.6,
     'angleMod': 100, 'deltaY': 1.5, 'moveTimes': 5}],
    'children': [{'name': 'Arm', 'children': [
        {'name': 'Handle', 'position': [0, -1.2], 'components': [rect([0.1, 2.4], '#5A3F2A', 3)]},
        {'name': 'Blade', 'position': [0, -2.5], 'layer': 'Wall', 'components': [
            kinematic(), {'type': 'CircleCollider2D', 'radius': 0.45, 'isTrigger': True},
            rect([0.9, 0.6], '#C9BEE8', 4, 'RoundedRectangle'),
            {'type': 'NonBulletCon', 'effectsList': 'SawBlade', 'damageCooldown': 0.5}]}]}]}
# Moving parts.
T['Hazard_Slider'] = {'name': 'Hazard_Slider', 'layer': 'Ground', 'components': [
    kinematic(), box([2.5, 0.3]), rect([2.5, 0.3], '#5B4E9A', 3), {'type': 'MovingPlatform'},
    {'type': 'Mover', 'axis': 'vert', 'Speed': 1.2, 'stopAtPos': True, 'stopPoint': 3, 'backSpeed': -1.2}]}
T['Hazard_MovingPlatform'] = {'name': 'Hazard_MovingPlatform', 'components': [
    {'type': 'WaypointMover', 'platform': 'Platform', 'myWaypoints': ['A', 'B'], 'mode': 'pingPong', 'moveSpeed': 2,
     'waitAtWaypointTime': 1}],
    'children': [
        {'name': 'Platform', 'layer': 'Ground', 'components': [kinematic(), box([2.5, 0.3]), rect([2.5, 0.3], '#5B4E9A', 3),
                                                                {'type': 'MovingPlatform'}]},
        marker('A', [0, 0]), marker('B', [5, 0])]}
T['Hazard_PhysicsPlatform'] = {'name': 'Hazard_PhysicsPlatform', 'components': [
    {'type': 'WayPointPhysicsMover', 'platform': 'Platform', 'myWaypoints': ['A', 'B'], 'mode': 'pingPong',
     'moveSpeed': 2, 'waitAtWaypointTime': 1}],
    'children': [
        {'name': 'Platform', 'layer': 'Ground', 'components': [kinematic(), box([2.5, 0.3]), rect([2.5, 0.3], '#433874', 3)]},
        marker('A', [0, 0]), marker('B', [0, 3])]}
T['Hazard_Torsion'] = {'name': 'Hazard_Torsion', 'layer': 'Ground', 'components': [
    kinematic(), box([4, 0.3]), rect([4, 0.3], '#5B4E9A', 3),
    {'type': 'TorsionPlatform', 'torsionSpeed': 25, 'torsionDirectionType': 'negative'}]}
T['Hazard_Trampoline'] = {'name': 'Hazard_Trampoline', 'layer': 'Ground', 'components': [
    box([1.6, 0.3]), {'type': 'TrampAnim', 'nonPlayerVel': 8, 'playerVel': 14}],
    'children': [{'name': 'Look', 'position': [0, -0.2], 'components': [picture('Trampoline', [1.7, 0.64])]}]}
T['Hazard_Saw'] = {'name': 'Hazard_Saw', 'layer': 'Wall', 'components': [
    kinematic(), {'type': 'CircleCollider2D', 'radius': 0.6, 'isTrigger': True}, picture('Saw', [1.25, 1.25], 4),
    {'type': 'Rotator', 'rotSpeed': 360}, {'type': 'NonBulletCon', 'effectsList': 'SawBlade', 'damageCooldown': 0.5}]}
# Turrets: the barrel turns (the turret's own object), the base stays.
T['Hazard_Turret'] = {'name': 'Hazard_Turret', 'children': [
    {'name': 'Base', 'position': [0, -0.12], 'components': [picture('TurretBase', [1.0, 0.56], 5)]},
    {'name': 'Barrel', 'components': [
        {'type': 'Turret', 'turretType': 'freeShot', 'shootPoint': 'Barrel/Muzzle', 'shellPosition': 'Barrel',
         'curveDelay': 1, 'curve': curve([(0, 0), (2, 1), (4, 0), (6, -1), (8, 0)]), 'maxAngle': 35, 'curveSpeed': 1,
         'bulletPrefab': 'TurretBullet', 'fireRate': 1.2, 'bulletSpeed': 12}],
        'children': [{'name': 'Tube', 'position': [0, 0.32], 'components': [picture('TurretBarrel', [0.28, 0.9], 4)]},
                     {'name': 'Muzzle', 'position': [0, 0.8]}]}]}
T['Hazard_LaserTurret'] = {'name': 'Hazard_LaserTurret', 'layer': 'LaserSkip', 'components': [
    picture('LaserTurret', [0.7, 0.7]),
    {'type': 'LaserTurret', 'timeShooting': 1.5, 'timeRest': 2.5, 'bulletPrefab': 'TurretLaserBeam', 'lineForce': 4,
     'shootPoint': 'Muzzle'}],
    'children': [{'name': 'Muzzle', 'position': [0, 0.38]}]}
# The turrets' projectiles.
T['TurretBullet'] = {'name': 'TurretBullet', 'layer': 'turretBullet', 'components': [
    {'type': 'Rigidbody2D', 'mass': 0.03, 'gravityScale': 0, 'continuous': True},
    {'type': 'CircleCollider2D', 'radius': 0.06}, rect([0.14, 0.14], '#FF9F1C', 5, 'Circle'),
    {'type': 'CollisionEffectsController', 'effectsList': 'TurretBullet'}, {'type': 'BulletDestroy', 'disableType': 0, 'lifeTime': 3}]}
T['TurretLaserBeam'] = {'name': 'TurretLaserBeam', 'layer': 'turretBullet', 'components': [
    kinematic(), {'type': 'EdgeCollider2D', 'isTrigger': True, 'enabled': False, 'points': [[0, 0], [1, 0]]},
    {'type': 'LineRenderer', 'useWorldSpace': False, 'startWidth': 1, 'endWidth': 1, 'widthMultiplier': 0.1,
     'sortingOrder': 6,
     'colorGradient': {'colorKeys': [{'color': '#FF6A5C', 'time': 0}, {'color': '#FFFFFF', 'time': 1}]}},
    {'type': 'CollisionEffectsController', 'effectsList': 'TurretLaser', 'damageCooldown': 0.4},
    {'type': 'LaserLine', 'rayLenght': 14, 'maxSegmentLenght': 1, 'system': 'Sparks',
     'layersToHit': ['Ground', 'Wall'] + BODY_LAYERS,
     'thickMat': [{'name': 'TurretLaserGlow', 'color': '#E8443A70', 'floats': {'widthScale': 2.8}},
                  {'name': 'TurretLaserCore', 'color': '#FFFFFF'}]}],
    'children': [{'name': 'Sparks', 'components': [{'type': 'ParticleSystem', 'main': {'startLifetime': 0.3, 'startSpeed': 1.5,
        'startSize': 0.06, 'startColor': '#FFC83D'}, 'emission': {'rateOverTime': 30}, 'shape': {'shapeType': 2, 'radius': 1}}]}]}
for name, t in T.items():
    w(f'{A}/prefabs/{name}.json', t)
w(f'{A}/Weapons/Impacts/TurretBullet.json', {'damage': 8, 'deathForce': 15, 'wallImpact': 'BulletHole', 'bodyImpact': 'BulletImpact',
                                             'damagebleType': 0, 'type': 3, 'obstacleImpact': 'BulletImpact'})
w(f'{A}/Weapons/Impacts/TurretLaser.json', {'damage': 10, 'deathForce': 20, 'wallImpact': '', 'bodyImpact': 'BulletImpact',
                                            'damagebleType': 0, 'type': 2})

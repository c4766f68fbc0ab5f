#!/usr/bin/env python3
# Writes the gun templates (prefabs Gun_<Kind>), their projectiles and impact effects, and the
# guns' and impacts' data assets under assets/. Run it after changing a gun here.
import json, os, copy
A = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets')
def w(path, obj):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f: json.dump(obj, f, indent=1); f.write('\n')

KINDS = ['AcidGun','FlareGun','LaserGun','Pistol','SawGun','GrenadeLauncher','CrabGun','MachineGun','ShotGun','DragonGun']
# kind: (two hands, size, colour, asset fields, bullet)
G = {
 'AcidGun':        (False, [0.36,0.12], '#4E7A3A', dict(fireRate=0.5, bulletSpeed=9, halfSpreadAngle=4, aimLength=2.5), 'AcidBullet'),
 'FlareGun':       (False, [0.34,0.12], '#C4472B', dict(fireRate=0.8, bulletSpeed=11, halfSpreadAngle=1, aimLength=3), 'FlareRocket'),
 'LaserGun':       (True,  [0.62,0.13], '#3A5C8C', dict(shootType=1, shotsToCooldown=4, cooldownTime=1.5, fireRate=0.18, bulletType=1, lineForce=1.5, aimLength=4), 'LaserBeam'),
 'Pistol':         (False, [0.32,0.10], '#3B3B3F', dict(fireRate=0.35, bulletSpeed=18, halfSpreadAngle=2, aimLength=3), 'Bullet'),
 'SawGun':         (True,  [0.58,0.16], '#7A6A3A', dict(fireRate=0.8, bulletSpeed=9, halfSpreadAngle=2, aimLength=2.5), 'SawBlade'),
 'GrenadeLauncher':(True,  [0.60,0.16], '#4F5A34', dict(fireRate=1.0, bulletSpeed=9, halfSpreadAngle=2, aimLength=2.5), 'Grenade'),
 'CrabGun':        (False, [0.38,0.13], '#B25A2E', dict(fireRate=1.0, bulletSpeed=8, halfSpreadAngle=0, aimLength=3, shootType=1, shotsToCooldown=3, cooldownTime=2.0), 'CrabBullet'),
 'MachineGun':     (True,  [0.72,0.14], '#2E2E33', dict(fireRate=0.09, bulletSpeed=20, halfSpreadAngle=5, shootDelayTime=0.5, aimLength=3.5), 'Bullet'),
 'ShotGun':        (True,  [0.66,0.13], '#5A3F2A', dict(fireRate=0.9, bulletSpeed=16, halfSpreadAngle=12, burstAmount=6, aimLength=2.5), 'ShotPellet'),
 'DragonGun':      (True,  [0.64,0.16], '#8C2F3A', dict(fireRate=0.15, bulletSpeed=9, halfSpreadAngle=8, aimLength=3, shootType=1, shotsToCooldown=15, cooldownTime=2.4), 'DragonBullet'),
}
shell_kinds = {'Pistol','MachineGun','ShotGun','CrabGun','DragonGun'}
# How hard a shot of the player's own gun shakes the camera (world units): a small kick, heavier guns
# kick harder, the machine gun's rapid shots softly (they overlap). Over in about a fifth of a second.
SHAKE = {'AcidGun':0.04,'FlareGun':0.07,'LaserGun':0.05,'Pistol':0.04,'SawGun':0.05,'GrenadeLauncher':0.08,
         'CrabGun':0.04,'MachineGun':0.025,'ShotGun':0.09,'DragonGun':0.05}
for i,k in enumerate(KINDS):
    two, size, col, f, bullet = G[k]
    asset = dict(halfSpreadAngle=0, aimLength=3, weaponType=i, shootType=0, shotsToCooldown=1, cooldownTime=0,
                 shootDelayTime=0, burstAmount=1, bullet=bullet, bulletType=0, bulletSpeed=10, fireRate=0.3, lineForce=0)
    asset.update(f)
    if k in shell_kinds: asset['shellPrefab'] = 'Shell'
    w(f'{A}/Weapons/Guns/{k}.json', asset)
    L, H = size
    joint = ({'type':'DistanceJoint2D','enabled':False,'distance':0.02,'autoConfigureDistance':False,'anchor':[-L*0.15,0]} if two else
             {'type':'SpringJoint2D','enabled':False,'distance':0.0,'autoConfigureDistance':False,'frequency':9,'dampingRatio':0.8,'anchor':[-L*0.3,0]})
    gun = {
     'name': k, 'layer': 21, 'tag': 'twoHandGun' if two else 'Untagged',
     'components': [
       {'type':'NetworkView'},
       {'type':'Rigidbody2D','mass':0.4 if two else 0.25,'gravityScale':3,'angularDrag':1},
       {'type':'BoxCollider2D','size':[L,H],'material':{'friction':0.8}},
       {'type':'CircleCollider2D','isTrigger':True,'radius':max(0.3,L*0.55)},
       joint,
       {'type':'SpriteRenderer','shape':2,'size':[L,H],'color':col,'sortingOrder':3},
       {'type':'GunController','asset':k,'shootPoint':'Muzzle','shellPosition':'ShellPort','flash':'Muzzle/Flash',
        'notTakenEffect':'Glow','rotateFlash':True,'rotationType':0},
       {'type':'ImpulseSource','defaultVelocity':[0,-SHAKE[k]],'frequency':20,'attackTime':0,'sustainTime':0.03,
        'decayTime':0.15}
     ] + ([{'type':'AudioSource','clip':'spin_up','loop':True,'playOnAwake':False,'volume':0,'output':'Effects'}]
          if asset['shootDelayTime'] > 0 else []),
     'children': [
       {'name':'Grip','position':[-L*0.25,-H*0.9],'components':[{'type':'SpriteRenderer','shape':2,'size':[H*0.7,H*1.2],'color':col,'sortingOrder':3}]},
       {'name':'Barrel','position':[L*0.5,H*0.1],'components':[{'type':'SpriteRenderer','shape':1,'size':[L*0.25,H*0.45],'color':'#1E1E22','sortingOrder':4}]},
       {'name':'ShellPort','position':[0,H*0.5]},
       {'name':'Muzzle','position':[L*0.66,H*0.1],'children':[
          {'name':'Flash','components':[{'type':'ParticleSystem','sortingOrder':7,
             'main':{'duration':0.08,'looping':False,'startLifetime':[0.04,0.08],'startSpeed':[0.5,1.5],'startSize':[0.08,0.16],
                     'startColor':'#FFD75E','maxParticles':12,'playOnAwake':False},
             'emission':{'enabled':True,'rateOverTime':0,'bursts':[{'time':0,'count':8}]},
             'shape':{'enabled':True,'shapeType':0,'radius':0.03}}]}]},
       {'name':'Glow','components':[{'type':'ParticleSystem','sortingOrder':2,
             'main':{'duration':1.0,'looping':True,'startLifetime':[0.5,0.9],'startSpeed':[0.1,0.4],'startSize':[0.04,0.08],
                     'startColor':'#FFF3A0','maxParticles':30,'playOnAwake':True},
             'emission':{'enabled':True,'rateOverTime':10},
             'shape':{'enabled':True,'shapeType':0,'radius':L*0.5}}]}
     ]}
    if k == 'DragonGun':
        # The dragon breathes: its clip's event puffs embers from its jaws every 2.4 s.
        gun['components'] += [{'type':'Animator','controller':'animators/DragonGun.json'},
                              {'type':'GunsAnimationEvent','systemsForDragonGun':['Muzzle/Embers']}]
        gun['children'][3]['children'].append({'name':'Embers','components':[{'type':'ParticleSystem','sortingOrder':6,
           'main':{'duration':0.4,'looping':False,'startLifetime':[0.4,0.8],'startSpeed':[0.2,0.6],'startSize':[0.03,0.07],
                   'startColor':'#FF8A3A','gravityModifier':-0.1,'maxParticles':16,'playOnAwake':False},
           'emission':{'enabled':True,'rateOverTime':0,'bursts':[{'time':0,'count':6}]},
           'shape':{'enabled':True,'shapeType':0,'radius':0.03}}]})
    w(f'{A}/prefabs/Gun_{k}.json', gun)

# Projectiles
def bullet(name, radius, color, controller, destroy=None, gravity=0, mass=0.03, extra=None, bounce=0.0):
    comps = [{'type':'Rigidbody2D','mass':mass,'gravityScale':gravity,'continuous':True,'angularDrag':0.5},
             {'type':'CircleCollider2D','radius':radius,'material':{'friction':0.2,'bounciness':bounce}},
             {'type':'SpriteRenderer','shape':3,'size':[radius*2.4,radius*2.4],'color':color,'sortingOrder':5},
             controller]
    if destroy: comps.append(destroy)
    o = {'name':name,'layer':12,'components':comps}
    if extra: o['children'] = extra
    w(f'{A}/prefabs/{name}.json', o)

cec = lambda n, **kw: dict({'type':'CollisionEffectsController','effectsList':n}, **kw)
bullet('Bullet', 0.04, '#FFE08A', cec('Bullet'), {'type':'BulletDestroy','disableType':0,'lifeTime':2})
bullet('ShotPellet', 0.035, '#FFD070', cec('ShotPellet'), {'type':'BulletDestroy','disableType':3,'lifeTime':0.6})
bullet('AcidBullet', 0.07, '#7CFF4E', cec('AcidBullet'), {'type':'BulletDestroy','disableType':0,'lifeTime':3}, gravity=0.6)
blast = lambda r: [{'name':'Blast','components':[{'type':'CircleCollider2D','isTrigger':True,'radius':r,'enabled':False}]}]
bullet('FlareRocket', 0.06, '#FF7A3A', {'type':'ExplosionCon','effectsList':'FlareRocket','explosionCol':'Blast','explosionTime':0.1},
       {'type':'BulletDestroy','disableType':0,'lifeTime':3}, extra=blast(0.9))
bullet('Grenade', 0.08, '#556B2F', {'type':'ExplosionCon','effectsList':'Grenade','grenadeBodyTime':True,'timeToExplosion':1.5,
       'explosionCol':'Blast','explosionTime':0.1}, None, gravity=1.0, mass=0.1, extra=blast(1.4), bounce=0.5)
bullet('SawBlade', 0.12, '#C8C8C8', {'type':'NonBulletCon','effectsList':'SawBlade','damageCooldown':0.3,'startDamageDelay':0.04,
       'nonBulletImpactForce':3}, {'type':'BulletDestroy','disableType':2,'lifeTime':3}, gravity=0.3, mass=0.08, bounce=0.8)
# The laser beam: a line with an edge trigger
w(f'{A}/prefabs/LaserBeam.json', {'name':'LaserBeam','layer':12,'components':[
   {'type':'Rigidbody2D','bodyType':1},
   {'type':'EdgeCollider2D','isTrigger':True,'enabled':False},
   # The width lives in the multiplier (world units), which the beam switches between thin and thick.
   {'type':'LineRenderer','startWidth':1,'endWidth':1,'widthMultiplier':0.08,'sortingOrder':6,
    'colorGradient':{'colorKeys':[{'color':'#7FE3FF','time':0},{'color':'#FFFFFF','time':1}]}},
   {'type':'CollisionEffectsController','effectsList':'LaserBeam','damageCooldown':0},
   # Thin: a pale aiming thread. Thick: a wide soft blue glow under a white-hot core.
   {'type':'LineDrawer','thinWidth':0.02,'thinTime':0.05,'fadeTime':0.2,'rayLenght':12,'maxSegmentLenght':1,
    'thinGrad':{'colorKeys':[{'color':'#FFFFFF','time':0}]},
    'thinLineMat':{'name':'LaserThin','color':'#D8F6FFB0'},
    'thickMat':[{'name':'LaserGlow','color':'#3FB8FF70','floats':{'widthScale':2.8}},
                {'name':'LaserCore','color':'#FFFFFF'}]}]})

# Effects
def burst(name, color, count, speed, size, life, radius=0.05):
    w(f'{A}/prefabs/{name}.json', {'name':name,'components':[{'type':'ParticleSystem','sortingOrder':6,
      'main':{'duration':0.3,'looping':False,'startLifetime':life,'startSpeed':speed,'startSize':size,'startColor':color,
              'maxParticles':60,'stopAction':1,'playOnAwake':True},
      'emission':{'enabled':True,'rateOverTime':0,'bursts':[{'time':0,'count':count}]},
      'shape':{'enabled':True,'shapeType':0,'radius':radius}}]})
burst('BulletImpact', '#FFE9A8', 8, [1.0,3.0], [0.04,0.09], [0.1,0.25])
# A bullet's mark on a wall or floor: the sparks of its impact and a hole (one of three pictures, sunk
# a little into the surface along the contact normal) that fades after a while. The sparks' system
# runs as long as the hole lives, so its stop sends the effect back to the pool.
HOLE_DELAY, HOLE_FADE = 2.5, 1.0
hole = json.load(open(f'{A}/prefabs/BulletImpact.json'))
hole['name'] = 'BulletHole'
hole['components'][0]['main'].update(duration=HOLE_DELAY + HOLE_FADE + 0.1, stopAction=3)
hole['components'].append({'type':'EffectParent'})
holes = [f'sprites/Weapons/BulletHole{i}.png' for i in (1, 2, 3)]
hole['children'] = [{'name':'Hole','position':[-0.045,0],'components':[
   {'type':'SpriteRenderer','shape':0,'sprite':holes[0],'pixelsPerUnit':240,'color':'#FFFFFFE6','sortingOrder':1},
   {'type':'BulletHole','spr':holes,'delay':HOLE_DELAY,'fadeTime':HOLE_FADE}]}]
w(f'{A}/prefabs/BulletHole.json', hole)
burst('AcidSplash', '#8CFF5A', 12, [0.5,2.5], [0.06,0.12], [0.2,0.4])
burst('Explosion', '#FF9A3A', 40, [2.0,6.0], [0.12,0.3], [0.25,0.5], radius=0.3)
burst('SawSparks', '#FFFFFF', 10, [2.0,4.0], [0.03,0.06], [0.1,0.2])
burst('Shell', '#D9A441', 1, [1.0,2.0], [0.05,0.06], [0.6,0.8], radius=0.01)
# Shells fall, bounce off the ground and clink once.
shell = json.load(open(f'{A}/prefabs/Shell.json'))
shell['components'][0]['main'].update(gravityModifier=1, simulationSpace=1)
shell['components'][0]['collision'] = {'enabled':True,'bounce':0.4,'lifetimeLoss':0}
shell['components'] += [{'type':'AudioSource','playOnAwake':False,'output':'Effects'},
                        {'type':'ShellCollisionAudio','soundToPlay':1}]
w(f'{A}/prefabs/Shell.json', shell)

imp = lambda **kw: dict(dict(damage=10, deathForce=20, wallImpact='BulletImpact', bodyImpact='BulletImpact', damagebleType=0, type=10), **kw)
# Bullets and pellets hole walls and floors; on crates and trampolines they only spark.
holing = dict(wallImpact='BulletHole', obstacleImpact='BulletImpact')
w(f'{A}/Weapons/Impacts/Bullet.json', imp(damage=12, type=3, **holing))
w(f'{A}/Weapons/Impacts/ShotPellet.json', imp(damage=7, type=8, **holing))
w(f'{A}/Weapons/Impacts/AcidBullet.json', imp(damage=14, type=0, wallImpact='AcidSplash', bodyImpact='AcidSplash'))
w(f'{A}/Weapons/Impacts/FlareRocket.json', imp(damage=22, deathForce=40, type=1, bodyImpact='Explosion', wallImpact='Explosion'))
w(f'{A}/Weapons/Impacts/Grenade.json', imp(damage=35, deathForce=60, type=5, bodyImpact='Explosion', wallImpact=''))
w(f'{A}/Weapons/Impacts/SawBlade.json', imp(damage=15, deathForce=30, type=4, bodyImpact='SawSparks', wallImpact='SawSparks'))
w(f'{A}/Weapons/Impacts/LaserBeam.json', imp(damage=9, type=2, bodyImpact='BulletImpact', wallImpact=''))
w(f'{A}/Weapons/Impacts/Bomb.json', imp(damage=30, deathForce=60, damagebleType=2, trapsType=3, bodyImpact='Explosion', wallImpact=''))

# The sudden-death bomb rain and its bomb
w(f'{A}/prefabs/Bomb.json', {'name':'Bomb','components':[
   {'type':'Rigidbody2D','mass':0.5,'gravityScale':1.2,'angularDrag':0.5},
   {'type':'CircleCollider2D','radius':0.18,'material':{'friction':0.5,'bounciness':0.3}},
   {'type':'SpriteRenderer','shape':3,'size':[0.4,0.4],'color':'#26262B','sortingOrder':5},
   {'type':'Bomb','timeBeforeTheExplosion':1.5,'explosionTime':0.1,'effectsList':'Bomb','explosionCol':'Blast',
    'layerToExplode':['body','enemyBody','body3','body4']}],
 'children':[
   {'name':'Fuse','position':[0.1,0.2],'components':[{'type':'SpriteRenderer','shape':1,'size':[0.05,0.12],'color':'#FF9A3A','sortingOrder':6}]},
   {'name':'Blast','components':[{'type':'CircleCollider2D','isTrigger':True,'radius':1.6,'enabled':False}]}]})
# The hazard is switched on at the level's origin: the area is placed by spawnStart, above the floor.
# One rain for the arenas up to 9.5 from the middle to a wall (16 wide between their walls), one for the
# broader arenas (up to 11: 20 wide, as dense) and a wider and denser one for the deathmatch arenas.
for name, width, every in (('BombRain', 16, 0.7), ('BombRainBroad', 20, 0.56), ('BombRainWide', 28, 0.4)):
    w(f'{A}/prefabs/{name}.json', {'name':name,'components':[
       {'type':'NetworkView','viewId':50},
       {'type':'EndBombsSpawner','delay':1.0,'spawnSize':[width,0],'spawnStart':[0,9],'bombPrefab':'Bomb','spawnDelay':every,'maxXForce':1.5}]})

/*
 * Runs a gun from lying free, through being held and fired, to being knocked loose or fading away.
 * A touch leads to CollisionControl or its network form, which records the holder; from then on
 * FixedUpdate reads that holder's trigger and passes shots to Fire, Bullet and ShootBullet. Online
 * these steps travel as messages carrying the aim and a random seed. ResetGun makes the gun free
 * again, and `canShoot`, `canBeTaken` and the holder decide which of these steps may run.
 */
#include "weapons/GunController.h"

#include <cmath>

#include "bots/EventManager.h"
#include "fighters/FoundationServices.h"
#include "fighters/Health.h"
#include "fighters/NetworkAuthority.h"
#include "fighters/Target.h"
#include "foundation/AudioManager.h"
#include "foundation/ObjectPooler.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/RemoteCalls.h"
#include "match/HealthDamageManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkClient.h"
#include "platform/os/Vibration.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ImpulseSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "progression/UpgradesData.h"
#include "weapons/AimController.h"
#include "weapons/CollisionEffectsController.h"
#include "weapons/ExplosionCon.h"
#include "weapons/GunObject.h"
#include "weapons/GunRandom.h"
#include "weapons/LineDrawer.h"
#include "weapons/WeaponReport.h"

namespace Brawler::Weapons {

namespace {
using Events = ArtificialIntelligence::Events::EventManager;
constexpr const char* kFighterTag = "Player";
constexpr float kFreeGunGravity = 3.0f;
// Particle start rotations are in radians while the rest of this code works in degrees, so the
// flash angle is converted on reading and on writing: 90 degrees is written as about 1.57.
constexpr float kDeg2Rad = 0.017453292f;
constexpr float kRad2Deg = 57.29578f;

bool IsZero(engine::Vector2 v) { return v.x == 0 && v.y == 0; }
bool Finite(engine::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// The range test comes first because shifting by a negative number or by 32 and more is undefined.
bool OnLayer(uint32_t mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0; }
// Degrees from -180 to 180, counted from the right: (0, 1) gives 90 and (-1, 0) gives 180.
float AngleOf(engine::Vector2 v) { return std::atan2(v.y, v.x) * kRad2Deg; }

// Looks at the object and its direct parent; a part nested deeper under the tagged fighter is not
// recognised.
bool FighterPart(engine::GameObject* go) {
  if (!go) return false;
  engine::Transform* parent = go->transform()->parent();
  return go->CompareTag(kFighterTag) || (parent && parent->gameObject()->CompareTag(kFighterTag));
}
}  // namespace

// Acts only while DisableGun has armed `onCallback`. The glow also stops when a gun is taken, and
// there StopFadeOut has disarmed it first, so the gun stays on.
void DisableGunEffect::OnParticleSystemStopped() {
  if (!onCallback || !gun) return;
  onCallback = false;
  gun->SetActive(false);
}

// --- Waking ---

void GunController::Awake() {
  // A missing asset does not end the waking: the rest is still set up, and the firing code tests
  // `asset_` before it uses it.
  asset_ = GunObject::Get(asset);
  if (!asset_) engine::Log::Error("Gun " + gameObject()->name() + ": no gun asset \"" + asset + "\"; it cannot fire");
  if (auto* s = GetComponent<engine::AudioSource>()) {
    s->setVolume(0);
    source = s;
  }
  rend = GetComponent<engine::SpriteRenderer>();
  for (auto* c : GetComponents<engine::Collider2D>()) colliders.emplace_back(c);
  rb = GetComponent<engine::Rigidbody2D>();
  pView = GetComponent<engine::NetworkView>();
  impulse = GetComponent<engine::ImpulseSource>();
  if (engine::ParticleSystem* effect = notTakenEffect.get()) {
    auto* d = effect->GetComponent<DisableGunEffect>();
    if (!d) d = effect->gameObject()->AddComponent<DisableGunEffect>();
    d->gun = gameObject();
    disableGunEffect = d;
    // The callback keeps a Ref and tests it on each call, so a stop that comes after the listener
    // is gone does nothing.
    engine::Ref<DisableGunEffect> listener = d;
    effect->onStopped = [listener] {
      if (DisableGunEffect* l = listener.get()) l->OnParticleSystemStopped();
    };
  }
  auto* a = GetComponent<AimController>();
  if (!a) a = gameObject()->AddComponent<AimController>();
  a->gun = this;
  aim = a;
  // The flash: a gun may turn another particle system than the one it plays; either way it shows
  // its flash when it has one.
  engine::ParticleSystem* rotated = flashParticleToRotate ? flashParticleToRotate.get() : flash.get();
  _hasFlash = static_cast<bool>(flash) || static_cast<bool>(flashParticleToRotate);
  // Saved once here, because Flash overwrites the particle's start rotation and needs the original
  // angle for its formulas.
  if (rotated) flashStartRot = rotated->main().startRotation.constant() * kRad2Deg;
  if (AudioManager* audio = AudioManager::instance; audio && audio->audioFiles && asset_)
    if (const GunAudioFiles* row = audio->audioFiles->GetAudioByEnum(asset_->weaponType)) shootAudio = row->shootAudio;
}

// Upgrades come before the reset, since ResetGun fills `time` from ShotInterval, which includes
// the upgrade rate. Offline the id 1 stands for the side that is not local.
void GunController::OnEnable() {
  SetUpgrades(1);
  ResetGun();
  // Switched on again (a pooled gun reappearing): takeable at once.
  SetColliders(true);
  canBeTaken = true;
}

// Stopping the coroutines can cut a burst short while `canShoot` is false; the ResetGun of the
// next OnEnable sets it again.
void GunController::OnDisable() {
  StopAllCoroutines();
  StopFadeOut();
  if (aim) aim->active = false;
}

void GunController::SetColliders(bool on) {
  for (auto& c : colliders)
    if (c) c->setEnabled(on);
}

// --- Upgrades ---

void GunController::SetUpgrades(int id) {
  // Offline 0 means the local player and other ids do not; in a room the id is an actor number and
  // is compared with this device's own.
  bool isLocal = id == 0;
  if (engine::NetworkClient* room = NetworkAuthority::Room()) isLocal = id == room->LocalActorNumber();
  // Cleared before the lookup, so a gun without a record does not keep the upgrades of its
  // previous holder.
  upgrades = Upgrades::WeaponUpgradeData{};
  hasUpgrades = false;
  if (Upgrades::UpgradesData* data = Upgrades::UpgradesData::Instance(); data && asset_)
    if (const Upgrades::WeaponUpgradeData* record = data->GetUpgradeData(asset_->weaponType, isLocal)) {
      upgrades = *record;
      hasUpgrades = true;
    }
}

// Seconds between shots, as a plain sum: a rate of 0.2 with an upgrade of -0.05 gives 0.15.
float GunController::ShotInterval() const { return (asset_ ? asset_->fireRate : 0.0f) + upgrades.rate; }
float GunController::BurstRest() const { return (asset_ ? asset_->cooldownTime : 0.0f) + upgrades.cooldown; }
// A fractional upgrade is rounded down here, so 3 shots with 1.5 extra make 4. BulletsPerShot
// rounds up instead: 1 bullet with 0.5 extra makes 2.
int GunController::ShotsPerBurst() const {
  return (asset_ ? asset_->shotsToCooldown : 0) + static_cast<int>(std::floor(upgrades.extraShot));
}
int GunController::BulletsPerShot() const {
  return (asset_ ? asset_->burstAmount : 0) + static_cast<int>(std::ceil(upgrades.extraBurst));
}
// The upgrade is given for the whole cone, the asset for half of it: 5 with an upgrade of -4 gives
// 3 degrees to each side.
float GunController::HalfSpread() const { return (asset_ ? asset_->halfSpreadAngle : 0.0f) + upgrades.spread / 2; }

WeaponType GunController::Kind() const { return asset_ ? asset_->weaponType : WeaponType::None; }

// Without an impact asset the result is the upgrade part alone, the same amount that
// SetBulletProps hands to the bullet as extra damage.
float GunController::BulletDamage() const {
  if (!asset_) return 0;
  // The bullet's impact asset is named after its template.
  if (auto impact = ImpactEffectsList::Get(asset_->bullet.name)) return impact->damage + upgrades.damage;
  return upgrades.damage;
}

// Two separate locks: `time` counts from the last trigger pull that fired, and `canShoot` stays
// false through a burst and its rest.
bool GunController::IsShootCooldown() const { return time < ShotInterval() || !canShoot; }

void GunController::SetAim(bool b) {
  if (aim) aim->active = b;
}

// --- The firing loop ---

void GunController::FixedUpdate() {
  GunPosition* holder = gp.get();
  if (!holder || !asset_) return;
  const bool shown = !rend || rend->enabled();
  if (aim) aim->active = shown;
  // A hidden gun returns before `time` advances, so its cooldown stands still until it is shown
  // again.
  if (!shown) return;
  // Online only the device that owns the holder reads the trigger; the others act on the messages
  // it sends.
  if (NetworkAuthority::IsNetworked(holder->networkView.get()) && !NetworkAuthority::IsOurs(holder->networkView.get()))
    return;
  const float step = engine::Time::fixedDeltaTime();
  time += step;
  const bool pressed = holder->FirePressed();
  // The holder must be holding this very gun, matched by its body.
  if (!IsShootCooldown() && pressed && holder->hasGun && holder->gunRB.get() == rb.get() && holder->enabled()) {
    shootDelay += step;
    SpinUpSound(true, step);
    // The trigger must be held for longer than the spin-up time. With steps of 0.02 and a delay of
    // 0.05 the sums are 0.02, 0.04 and 0.06, so the third step fires. Firing does not reset
    // `shootDelay`, so while the trigger stays down later shots wait for the cooldown alone.
    if (shootDelay <= asset_->shootDelayTime) return;
    // A number from 0 to 999 that goes out with the shot, so that each device can start its spread
    // from the same seed.
    const int seed = static_cast<int>(seeds_() % 1000u);
    if (NetworkAuthority::IsNetworked(pView.get()))
      pView->Send(RemoteCalls::Fire, holder->joystick, seed);
    else
      Fire(holder->joystick, seed);
    // Restarted here and not when the message arrives, otherwise the following steps would send
    // more shots in the meantime.
    time = 0;
  }
  if (!pressed) {
    SpinUpSound(false, step);
    shootDelay = 0;
  }
}

// Raises the spin-up sound while the trigger is held and winds it down after release. FixedUpdate
// passes its own step, so the volume follows the physics clock.
void GunController::SpinUpSound(bool held, float step) {
  engine::AudioSource* s = source.get();
  if (!s) return;
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (profile && !profile->sound) {
    if (s->volume() != 0) s->setVolume(0);
    return;
  }
  const float spin = asset_ ? asset_->shootDelayTime : 0.0f;
  if (held) {
    // The sound ends shortly after the spin-up is complete, with 0.03 seconds of margin. The
    // volume is left as it was, which lets the release branch start the sound again and fade it.
    if (shootDelay > spin + 0.03f) {
      if (s->isPlaying()) s->Stop();
      return;
    }
    s->setPitch(1);
    if (!s->isPlaying()) s->Play();
    // No spin-up time: full volume at once.
    const float rise = spin > 0 ? step / spin : 1.0f;
    // The volume climbs in step with the spin-up: with a spin-up of 1 second and steps of 0.02 it
    // is full after about 50 steps.
    s->setVolume(std::clamp(s->volume() + rise, 0.0f, 1.0f));
  } else {
    if (s->volume() > 0 && !s->isPlaying()) s->Play();
    s->setPitch(0.7f);
    // Winding down takes up to one second from full volume, whatever the spin-up time is.
    s->setVolume(std::clamp(s->volume() - step, 0.0f, 1.0f));
    if (s->volume() <= 0 && s->isPlaying()) s->Stop();
  }
}

// A gun without cooldown fires a single shot with the aim and seed it was given. A burst gun uses
// neither: BurstFire reads the aim and draws a seed for each of its shots.
void GunController::Fire(engine::Vector2 joystick, int seed) {
  if (!asset_) return;
  switch (asset_->shootType) {
    case GunObject::type::noCooldown:
      Shell();
      Flash();
      Bullet(joystick, seed);
      break;
    case GunObject::type::hasCooldown:
      if (gameObject()->activeInHierarchy()) burstFire_ = StartCoroutine(BurstFire());
      break;
  }
}

// Fires the shots one interval apart and then rests. With 3 shots, an interval of 0.1 and a rest
// of 1, the last shot falls at 0.2 and the gun is ready at 1.2 seconds.
engine::Routine GunController::BurstFire() {
  canShoot = false;
  const int shots = ShotsPerBurst();
  for (int i = 0; i < shots; ++i) {
    GunPosition* holder = gp.get();
    if (!holder) {
      // The gun was lost during the burst. The lock must be lifted before leaving, as the line at
      // the end is not reached.
      canShoot = true;
      co_return;
    }
    Shell();
    Flash();
    // Read again for each shot, so the burst follows the holder's aim as it moves.
    const engine::Vector2 joystick = holder->joystick;
    const int seed = static_cast<int>(seeds_() % 1000u);
    if (!NetworkAuthority::IsNetworked(pView.get()))
      Bullet(joystick, seed);
    else if (NetworkAuthority::IsMasterClient())
      pView->Send(RemoteCalls::Bullet, joystick, seed);
    // There is no interval after the last shot, as the rest follows directly.
    if (i < shots - 1) co_await engine::Seconds(ShotInterval());
  }
  if (Kind() == WeaponType::LaserGun)
    if (AudioManager* audio = AudioManager::instance; audio && audio->audioFiles)
      audio->PlayOneShotEffectsMixer(audio->audioFiles->laserOverload);
  co_await engine::Seconds(BurstRest());
  canShoot = true;
}

// Offline both the holder and its target record must be of the player type; online, ownership of
// the holder's view decides. Without a holder the answer is no.
bool GunController::HolderIsLocal() const {
  const GunPosition* holder = gp.get();
  if (!holder) return false;
  if (NetworkAuthority::IsNetworked(holder->networkView.get()))
    return NetworkAuthority::IsOurs(holder->networkView.get());
  return holder->type == GunPosition::CharacterType::Player && holder->user &&
         holder->user->type == Targets::TargetType::Player;
}

void GunController::Bullet(engine::Vector2 joystick, int seed) {
  ++shotsFired;
  WeaponReport::Shot(Kind());
  if (AudioManager* audio = AudioManager::instance) audio->PlayOneShotShootMixer(shootAudio);
  // The camera impulse and the vibration are felt only by the one who fires, so shots of other
  // fighters leave the device still.
  if (impulse && HolderIsLocal()) {
    impulse->GenerateImpulse();
    const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
    if (profile && profile->vibro) engine::Vibration::Vibrate(kShotVibrationMs);
  }
  // Must come before ShootBullet, because the spread is drawn from this generator when the bullet
  // gets its properties.
  GunRandom::InitState(static_cast<uint32_t>(seed));
  if (gameObject()->activeInHierarchy()) shootBullet_ = StartCoroutine(ShootBullet(joystick));
}

engine::Vector2 GunController::MuzzlePosition() const {
  return shootPoint ? shootPoint->position() : transform()->position();
}

// A gun facing left is mirrored by a negative scale, which its rotation does not show. At rotation
// 0 with a scale of -1 the result is (-1, 0).
engine::Vector2 GunController::MuzzleDirection() const {
  const engine::Vector2 right = transform()->right();
  return transform()->lossyScale().x < 0 ? right * -1.0f : right;
}

engine::Vector2 GunController::Aim(engine::Vector2 joystick) const {
  // A tap with no target (a zero aim) or a broken vector keeps the gun's current direction.
  if (IsZero(joystick) || !Finite(joystick)) return MuzzleDirection();
  // Only the direction counts, not how far the stick is pushed: (3, 4) becomes (0.6, 0.8).
  return joystick.normalized();
}

// Releases one bullet per frame, so a shot of four is spread over four frames. The aim and muzzle
// are worked out again for each bullet, and losing the gun in between ends the rest.
engine::Routine GunController::ShootBullet(engine::Vector2 joystick) {
  const int bullets = BulletsPerShot();
  for (int i = 0; i < bullets; ++i) {
    const engine::Vector2 aimAt = Aim(joystick);
    ObjectPooler* pool = ObjectPooler::instance;
    if (!pool || !asset_) co_return;
    auto [bullet, networked] = pool->GetPooledBullet(asset_->bullet, MuzzlePosition(), AngleOf(aimAt));
    if (!bullet || !gp) co_return;
    auto* controller = bullet->GetComponent<CollisionEffectsController>();
    if (!controller) {
      engine::Log::Error("Bullet " + bullet->name() + " has no collision effects; not fired");
      co_return;
    }
    auto* view = bullet->GetComponent<engine::NetworkView>();
    // A networked bullet is named by its view id, so that the receiver of the message can find its
    // own copy and set that up.
    if (networked && view)
      pView->Send(RemoteCalls::SetBulletPropsNet, view->ViewId(), aimAt);
    else
      SetBulletProps(*controller, aimAt);
    co_await engine::NextFrame();
  }
}

void GunController::SetBulletPropsNet(int id, engine::Vector2 joystick) {
  engine::NetworkView* view = NetworkAuthority::FindView(id);
  auto* bullet = view ? view->GetComponent<CollisionEffectsController>() : nullptr;
  if (!bullet) {
    engine::Log::Warning("SetBulletPropsNet: no bullet with view id " + std::to_string(id) + "; ignored");
    return;
  }
  SetBulletProps(*bullet, joystick);
}

// Gives the bullet the layer that belongs to its shooter's side. A holder on some other layer
// leaves the bullet's layer unchanged.
int GunController::BulletLayer(int holderLayer, int bulletLayer) {
  const LayerSetup& l = FoundationServices::Settings().layerMask;
  if (holderLayer == l.bodyLayer) return l.playerBulletLayer;
  if (holderLayer == l.enemyBodyLayer) return l.enemyBulletLayer;
  if (holderLayer == l.secondBodyLayer) return l.secondPlayerBulletLayer;
  if (holderLayer == l.secondEnemyBodyLayer) return l.secondEnemyBulletLayer;
  return bulletLayer;
}

// Turns a pooled object into this gun's shot. The order matters: place and upgrades first, then
// switching on, then the layer and the spread, and the launch last, as it uses both.
void GunController::SetBulletProps(CollisionEffectsController& bullet, engine::Vector2 joystick) {
  GunPosition* holder = gp.get();
  const engine::Vector2 aimAt = Aim(joystick);
  engine::GameObject* go = bullet.gameObject();
  go->transform()->setPosition(MuzzlePosition());
  go->transform()->setRotation(AngleOf(aimAt));
  // Written before SetActive, so code that runs on enabling can read them; a grenade's fuse, for
  // example, adds `lifeTimeMod` to its time.
  bullet.extraDamage = upgrades.damage;
  bullet.lifeTimeMod = upgrades.bulletLifeTime;
  bullet.crabSpeedMod = upgrades.crabSpeed;
  bullet.firedBy = Kind();
  go->SetActive(true);
  // A reused bullet still carries the targets of its last flight. Without a ledger the list stays
  // empty.
  bullet.targetTransform.clear();
  if (HealthSystem::IHealthDamageManager* ledger =
          HealthSystem::Health::LedgerOf(holder ? holder->user.get() : nullptr))
    for (Targets::Target* t : ledger->Targets()) bullet.targetTransform.emplace_back(t);
  bullet.shootedUnit = holder ? holder->user.get() : nullptr;
  const auto* blast = go->GetComponent<ExplosionCon>();
  // A blast that spares nobody keeps its own layer and does not take that of a side.
  if (holder && !(blast && blast->explodeAllBodies))
    go->setLayer(BulletLayer(holder->gameObject()->layer(), go->layer()));
  IgnoreOwnShield(bullet);
  const float half = HalfSpread();
  // With a half spread of 5 and an aim of 90 degrees the bullet leaves between 85 and 95.
  const float spread = GunRandom::Range(-half, half);
  const float angle = AngleOf(aimAt) + spread;
  go->transform()->setRotation(angle);
  if (auto* body = go->GetComponent<engine::Rigidbody2D>()) body->setRotation(angle);
  if (asset_ && asset_->bulletType == GunObject::btype::line) {
    if (LineDrawer* beam = go->GetComponent<LineDrawer>()) {
      beam->lineForce = asset_->lineForce;
      // The beam is drawn with the layer just assigned, so this must stay below the layer change.
      beam->DrawLine(go->layer());
    }
  } else if (auto* body = go->GetComponent<engine::Rigidbody2D>()) {
    body->setPosition(MuzzlePosition());
    // The transform has already been turned by the spread, so its right side is the flight
    // direction. A speed of 20 with a distance upgrade of 5 gives 25.
    body->setVelocity(go->transform()->right() * ((asset_ ? asset_->bulletSpeed : 0.0f) + upgrades.distance));
  }
}

// Lets the shot pass the shield its own holder has raised, which it would otherwise meet right at
// the muzzle.
void GunController::IgnoreOwnShield(CollisionEffectsController& bullet) {
  GunPosition* holder = gp.get();
  HealthSystem::Health* health = holder ? holder->GetHealth() : nullptr;
  engine::Collider2D* shield = health && health->hashedShield ? health->hashedShieldCol.get() : nullptr;
  if (shield && bullet.col) engine::Physics2D::IgnoreCollision(shield, bullet.col.get(), true);
}

void GunController::Shell() {
  if (!asset_ || asset_->shellPrefab.empty() || !shellPosition) return;
  if (engine::GameObject* shell =
          FoundationServices::SpawnPooled(asset_->shellPrefab, shellPosition->position(), shellPosition->rotation()))
    shell->SetActive(true);
}

// All angles are in degrees. With z at 30 and a start rotation of 10, type1 gives -30, or 150 when
// mirrored; type2 gives 40, or 200; type3 gives -30, or 200.
float GunController::FlashRotation(rotType type, float z, bool mirrored, float startRot) {
  switch (type) {
    case rotType::type1:
      return mirrored ? 180 - z : -z;
    case rotType::type2:
      return mirrored ? 180 - startRot + z : startRot + z;
    case rotType::type3:
      return mirrored ? 180 - startRot + z : -z;
  }
  return 0;
}

void GunController::Flash() {
  GunPosition* holder = gp.get();
  if (!holder || !holder->hasGun || !_hasFlash) return;
  engine::Rigidbody2D* held = holder->gunRB.get();
  if (rotateFlash && held) {
    engine::ParticleSystem* turned = flashParticleToRotate ? flashParticleToRotate.get() : flash.get();
    const float z = held->transform()->rotation();
    // Mirroring is recognised by a scale of exactly -1, so another negative scale counts as not
    // mirrored.
    const bool mirrored = held->transform()->localScale().x == -1;
    if (turned) turned->main().startRotation = FlashRotation(rotationType, z, mirrored, flashStartRot) * kDeg2Rad;
  }
  if (engine::ParticleSystem* f = flash.get()) {
    // A flash still running from the previous shot is cleared first, so that quick fire shows a
    // fresh flash each time.
    if (f->isPlaying()) {
      f->Stop();
      f->Clear();
    }
    f->Play();
  }
}

// --- Taking the gun ---

void GunController::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other) return;
  if (rend && !rend->enabled()) return;
  const LayerSetup& layers = FoundationServices::Settings().layerMask;
  const int otherLayer = other->gameObject()->layer();
  // Announces the gun when it lands on walkable ground or touches something on its own layer. The
  // method then goes on, since the same contact is still tested for a taker.
  if (OnLayer(layers.walkableLayer, otherLayer) || otherLayer == gameObject()->layer()) Events::OnSpawnGun(this);
  // Only a body can take the gun, and only while it has no holder and its take cooldown has
  // passed.
  if (!OnLayer(layers.bodyLayerMask, otherLayer) || gp || !canBeTaken) return;
  Events::OnRaisedGun(this);
  if (aim) aim->active = true;
  // A touched gun is being taken (online the take is still on its way): its glow going out must not
  // switch it off as a fading gun's does.
  StopFadeOut();
  if (engine::ParticleSystem* effect = notTakenEffect.get()) {
    effect->main().simulationSpeed = 1.5f;
    effect->Stop();
  }
  if (!NetworkAuthority::IsNetworked(pView.get())) {
    CollisionControl(other);
    return;
  }
  engine::GameObject* part = other->gameObject();
  engine::NetworkView* fighterView = nullptr;
  if (part->CompareTag(kFighterTag))
    fighterView = part->GetComponent<engine::NetworkView>();
  else if (engine::Transform* parent = part->transform()->parent();
           parent && parent->gameObject()->CompareTag(kFighterTag))
    fighterView = parent->gameObject()->GetComponent<engine::NetworkView>();
  // A fighter part (a fist) may carry its own view: the fighter is the holder's object.
  if (fighterView && !fighterView->GetComponent<GunPosition>())
    if (auto* holder = part->GetComponentInParent<GunPosition>()) fighterView = holder->networkView.get();
  // Every device may see this touch, but only the fighter's owner claims the gun, so a single
  // request goes out.
  if (!fighterView || !fighterView->IsMine()) return;
  pView->Send(RemoteCalls::CollisionControlNetwork, fighterView->ViewId());
}

void GunController::CollisionControl(engine::Collider2D* other) {
  engine::GameObject* part = other ? other->gameObject() : nullptr;
  GunPosition* holder = FighterPart(part) ? part->GetComponentInParent<GunPosition>() : nullptr;
  // A fighter with the hammer out cannot take a gun, and nothing about the gun has been changed up
  // to this point.
  if (!holder || !holder->enabled() || holder->HammerOut()) return;
  // The holder is set before GunTaken is raised, so listeners already find it in place.
  gp = holder;
  GunTaken.Invoke();
  StopFadeOut();
  canBeTaken = false;
  // A held gun has no colliders, so it triggers no further pickups.
  SetColliders(false);
  SetUpgrades(holder->type == GunPosition::CharacterType::Bot ? 1 : 0);
  holder->GetGun(rb.get());
  Events::OnTargetGetGun(this, holder->GetHealth() ? holder->GetHealth()->current.get() : nullptr);
}

// The online twin of CollisionControl. It tests the holder again because two claims can be under
// way at once: the first to arrive wins and the later one is dropped.
void GunController::CollisionControlNetwork(int id) {
  engine::NetworkView* view = NetworkAuthority::FindView(id);
  GunPosition* holder = view ? view->GetComponent<GunPosition>() : nullptr;
  if (!holder) {
    engine::Log::Warning("CollisionControlNetwork: no fighter with view id " + std::to_string(id) + "; ignored");
    return;
  }
  if (!holder->enabled() || gp || holder->HammerOut()) return;
  gp = holder;
  GunTaken.Invoke();
  StopFadeOut();
  canBeTaken = false;
  SetColliders(false);
  SetUpgrades(view->OwnerActorNumber());
  // Only the owner passes the gun on to the fighter, so the request is not repeated by each
  // device.
  if (view->IsMine()) view->Send(RemoteCalls::GetGun, pView ? pView->ViewId() : 0);
  Events::OnTargetGetGun(this, holder->user.get());
}

// Each handler checks who sent the message and what it carries before it acts. Shots come from the
// holder's controller, bullets and their properties from the master, and a claim from the
// controller of the fighter it names.
void GunController::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  rpcs.Add(RemoteCalls::Fire, [this](engine::Vector2 joystick, int seed, const engine::RpcInfo& info) {
    GunPosition* holder = gp.get();
    if (holder && !NetworkAuthority::FromController(holder->networkView.get(), info, RemoteCalls::Fire.name)) return;
    if (!NetworkAuthority::Fits(joystick, 10.0f))
      return NetworkAuthority::Refuse(info, RemoteCalls::Fire.name, "aim out of range");
    Fire(joystick, seed);
  });
  rpcs.Add(RemoteCalls::Bullet, [this](engine::Vector2 joystick, int seed, const engine::RpcInfo& info) {
    if (!NetworkAuthority::FromMaster(info, RemoteCalls::Bullet.name)) return;
    if (!NetworkAuthority::Fits(joystick, 10.0f))
      return NetworkAuthority::Refuse(info, RemoteCalls::Bullet.name, "aim out of range");
    Bullet(joystick, seed);
  });
  rpcs.Add(RemoteCalls::SetBulletPropsNet, [this](int id, engine::Vector2 joystick, const engine::RpcInfo& info) {
    if (!NetworkAuthority::FromMaster(info, RemoteCalls::SetBulletPropsNet.name)) return;
    if (!NetworkAuthority::Fits(joystick, 10.0f))
      return NetworkAuthority::Refuse(info, RemoteCalls::SetBulletPropsNet.name, "aim out of range");
    SetBulletPropsNet(id, joystick);
  });
  rpcs.Add(RemoteCalls::CollisionControlNetwork, [this](int id, const engine::RpcInfo& info) {
    engine::NetworkView* view = NetworkAuthority::FindView(id);
    // The view is looked up first, because the sender can only be compared with the controller of
    // a fighter that exists.
    if (!view || !view->GetComponent<GunPosition>()) {
      NetworkAuthority::Refuse(info, RemoteCalls::CollisionControlNetwork.name, "no fighter with that view id");
      return;
    }
    if (!NetworkAuthority::FromController(view, info, RemoteCalls::CollisionControlNetwork.name)) return;
    CollisionControlNetwork(id);
  });
}

// --- Knocked loose, reset and fading out ---

void GunController::SetAfterPunchState(bool release) {
  // Raised before the reset, while the holder is still known to listeners.
  AfterPunchDrop.Invoke();
  ResetGun();
  // Set after ResetGun, and kept until NewTake has finished, so the gun cannot be taken back while
  // it is being thrown.
  canBeTaken = false;
  const engine::Vector2 force = FoundationServices::Settings().dropGunForce;
  // Thrown up by a fixed amount and sideways at random. A force of (3, 5) gives between -3 and 3
  // across and 5 up; a release halves both.
  engine::Vector2 push{GunRandom::Range(-force.x, force.x), force.y};
  if (release) push = push * 0.5f;
  if (rb) rb->AddForce(push, engine::ForceMode2D::Impulse);
  if (gameObject()->activeInHierarchy()) newTake_ = StartCoroutine(NewTake());
}

// Two waits in a row: first the gun touches nothing and gets clear of the fighter, then it can
// land but not yet be taken. It is free after the sum of both times.
engine::Routine GunController::NewTake() {
  SetColliders(false);
  co_await engine::Seconds(kTakeCooldown1);
  SetColliders(true);
  co_await engine::Seconds(FoundationServices::Settings().takeCooldown);
  canBeTaken = true;
}

// Brings the gun back to lying free, whatever state it was in: visible, detached, falling, silent
// and without a holder. It leaves `canBeTaken` alone, so its callers decide that afterwards.
void GunController::ResetGun() {
  canShoot = true;
  if (rb) rb->setIsKinematic(false);
  if (disableGunEffect) disableGunEffect->onCallback = false;
  if (rend) rend->setEnabled(true);
  gp = nullptr;
  if (aim) aim->active = false;
  if (engine::ParticleSystem* effect = notTakenEffect.get()) {
    effect->main().simulationSpeed = 1;
    // Makes the effect report when it has stopped; the fade-out relies on that report to switch
    // the gun off.
    effect->main().stopAction = engine::ParticleStopAction::Callback;
    effect->Play();
  }
  // The old fade-out has to end before a new one starts, as only the latest handle is kept and an
  // earlier one could no longer be stopped.
  StopFadeOut();
  if (disableAfterSpawn && gameObject()->activeInHierarchy()) disableGun_ = StartCoroutine(DisableGun());
  transform()->setLocalScale({1, 1});
  transform()->SetParent(nullptr);
  if (rb) rb->setGravityScale(kFreeGunGravity);
  if (engine::AudioSource* s = source.get()) {
    s->setVolume(0);
    s->Stop();
  }
  setEnabled(true);
  // Counts as a full interval already waited, so the next holder can fire without a cooldown.
  time = ShotInterval();
}

engine::Routine GunController::DisableGun() {
  // Armed for the whole wait, so if the glow stops by itself earlier, the gun is switched off at
  // that moment.
  if (disableGunEffect) disableGunEffect->onCallback = true;
  co_await engine::Seconds(FoundationServices::Settings().disableGunTime);
  canBeTaken = false;
  // The colliders go off next, and a body still under gravity would then fall through the ground
  // during the fade.
  if (rb) rb->setIsKinematic(true);
  SetColliders(false);
  if (engine::ParticleSystem* effect = notTakenEffect.get()) {
    effect->main().simulationSpeed = 1.5f;
    effect->Stop();
  }
  float fade = 0;
  while (fade < 1) {
    co_await engine::NextFrame();
    // The fade lasts 0.2 seconds: a frame of 0.02 adds 0.1, so ten such frames make the gun
    // invisible.
    fade = std::min(1.0f, fade + engine::Time::deltaTime() / 0.2f);
    for (auto* r : GetComponentsInChildren<engine::SpriteRenderer>()) {
      engine::Color c = r->color();
      c.a = 1 - fade;
      r->setColor(c);
    }
  }
  // With a glow, the gun is switched off when the effect reports that it has stopped; without one,
  // nobody would report it, so it happens here.
  if (!notTakenEffect) gameObject()->SetActive(false);
}

// Harmless when no fade is running. It ends the coroutine, disarms the glow's report and makes all
// sprites opaque again, since a fade cut short leaves them half transparent.
void GunController::StopFadeOut() {
  if (disableGun_) StopCoroutine(disableGun_);
  disableGun_ = {};
  if (disableGunEffect) disableGunEffect->onCallback = false;
  for (auto* r : GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    engine::Color c = r->color();
    c.a = 1;
    r->setColor(c);
  }
}

// A gun that has dropped below the level is switched off and reported as raised, the same event
// that a pickup sends.
void GunController::Update() {
  if (transform()->position().y < kFallOutY) {
    gameObject()->SetActive(false);
    Events::OnRaisedGun(this);
  }
}

}  // namespace Brawler::Weapons

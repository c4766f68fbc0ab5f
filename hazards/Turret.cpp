/*
 * Update() on the deciding device reads the plates, runs the turret's clock, poses the barrel from
 * its curve and calls Shoot() when a shot is due. Shoot() hands Fire() to Hazards::Decide together
 * with the TurretFire call, and the handler for that call runs the same Fire(), so shell, flash
 * and bullet come from one path on either side. The barrel's angle travels separately through
 * OnSerializeNetworkView(). Arming lives in the match flags behind Bools(), while clocks, key
 * index and sound state belong to the turret. Start() must run first, as it sets the barrel, its
 * rest angle and the curve's keys.
 */
#include "hazards/Turret.h"

#include <algorithm>

#include "fighters/FoundationServices.h"
#include "fighters/Health.h"
#include "foundation/AudioManager.h"
#include "hazards/HazardProjectile.h"
#include "hazards/HazardReport.h"
#include "hazards/HazardRules.h"
#include "hazards/OnOffButton.h"
#include "match/GameplayBools.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkStream.h"
#include "platform/physics/Rigidbody2D.h"
#include "weapons/CollisionEffectsController.h"

namespace Brawler::Guns {

namespace {
/// The flags of a turret outside a match: the round counts as started.
Matches::GameplayBools& LooseBools() {
  // Built once on first use and then shared by every turret that has no match flags, so arming one
  // of them arms the others too.
  static Matches::GameplayBools bools = [] {
    Matches::GameplayBools b;
    b.startSpawn = true;
    return b;
  }();
  return bools;
}
}  // namespace

Matches::GameplayBools& Turret::Bools() { return gpBools ? *gpBools : LooseBools(); }

void Turret::Start() {
  gun = transform();
  startZ = transform()->localRotation();  // the barrel turns about its own mount
  networkView = GetComponent<engine::NetworkView>();
  // Without plates the turret is armed at once; with plates it waits for CheckButtons().
  Bools().turretStartFire = buttons.empty();
  keyframes = curve.keys();
  completeCurveTime = keyframes.empty() ? 0.0f : keyframes.back().value;
  // Radians to degrees, so that Flash() can subtract the barrel's rotation, which is in degrees,
  // before converting back.
  if (systemToRotate) startRot = systemToRotate->main().startRotation.min * 57.29578f;
  Hazards::HazardReport::Of(*this, "Turret");
}

void Turret::Update() {
  Matches::GameplayBools& b = Bools();
  // A device that does not decide stops here: its clock stands still and its barrel turns only
  // through OnSerializeNetworkView().
  if (!b.startSpawn || b.turretEnd || !Hazards::Decides()) return;
  CheckButtons();
  const float dt = engine::Time::deltaTime();
  // The clock runs only while armed, so a turret that is released and pressed again resumes its
  // swing where it stopped.
  if (b.turretStartFire) mainTime += dt;
  if (mainTime >= curveDelay && b.turretStartFire) {
    if (type == TurretType::atKeys) {
      FireAtKeys();
    } else {
      curveTime = mainTime - curveDelay;
      if (mainTime >= time) {
        Shoot();
        // The next shot keeps to the rate's schedule: counted from this frame, each shot would come
        // up to a frame late and the rate would slow with the frame length.
        const float due = std::max(time, curveDelay) + fireRate;
        // With fireRate 1 and no delay, a shot at 1.01 s that was due at 1 sets the next to 2, not
        // 2.01. If a long frame ends at 3.5 s with the shot still due at 1, the schedule's 2 has
        // already passed, so the next is set to 4.5 and the missed shots are dropped instead of
        // fired in a burst.
        time = due > mainTime ? due : mainTime + fireRate;
      }
    }
  }
  TurnBarrel(curveTime);
}

float Turret::BarrelAngle(float atCurveTime) const {
  return startZ + curve.Evaluate(curveSpeed * (atCurveTime + completeCurveTime * completeCurveMod)) * maxAngle;
}

void Turret::TurnBarrel(float atCurveTime) {
  if (!gun) return;
  // A turret waiting for its plates holds its angle: its barrel is not moved (and its pictures not
  // placed again) every frame.
  const float angle = BarrelAngle(atCurveTime);
  if (gun->localRotation() != angle) gun->setLocalRotation(angle);
}

void Turret::CheckButtons() {
  Matches::GameplayBools& b = Bools();
  if (b.turretEnd || buttons.empty()) return;
  // One pressed plate is enough, and empty references in the list are passed over.
  const bool pressed = std::any_of(buttons.begin(), buttons.end(), [](const auto& p) { return p && p->isOn; });
  AudioManager* audio = AudioManager::instance;
  const auto activated = [audio] {
    if (audio && audio->audioFiles) audio->PlayOneShotEffectsMixer(audio->audioFiles->activateTurret);
  };
  if (moveWhilePressed) {
    b.turretStartFire = pressed;
    // turretActivation remembers the last state this turret saw, so the sound plays when the
    // plates go down and not on every frame they are held.
    if (pressed != turretActivation) {
      if (pressed) activated();
      turretActivation = pressed;
    }
  } else if (pressed && !b.turretStartFire) {
    activated();
    b.turretStartFire = true;
  }
}

// Waits for the current key's time, then fires and moves to the next key. Unlike freeShot,
// curveTime is summed up here frame by frame and starts again from 0 after the last key.
void Turret::FireAtKeys() {
  if (keyframes.empty()) return;
  if (thisFrame >= static_cast<int>(keyframes.size())) thisFrame = 0;
  const engine::Keyframe& k = keyframes[static_cast<size_t>(thisFrame)];
  const float dt = engine::Time::deltaTime();
  if (curveTime < k.time) {
    curveTime += dt;
    return;
  }
  // Drops the part of the frame that ran past the key, so the shot is aimed for the key's own
  // time.
  curveTime = k.time;
  thisFrame += 1;
  // The last key only closes the cycle: keys at 0, 1 and 2 s fire at 0 and 1, and reaching 2
  // restarts the count. A curve with a single key therefore never fires.
  if (thisFrame >= static_cast<int>(keyframes.size())) {
    thisFrame = 0;
    completeCurveMod += 1;
    curveTime = 0;
    return;
  }
  // Must come before Shoot(), since Bullet() takes its position and direction from the barrel as
  // it stands.
  TurnBarrel(k.time);
  Shoot();
  curveTime += dt;
}

void Turret::Shoot() {
  Hazards::Decide(networkView.get(), RemoteCalls::TurretFire, [this] { Fire(); });
}

void Turret::Fire() {
  Shell();
  Flash();
  Bullet();
}

void Turret::Shell() {
  if (shellPrefab.empty() || !shellPosition) return;
  if (engine::GameObject* shell = FoundationServices::SpawnPooled(shellPrefab, shellPosition->position(), 0.0f))
    shell->SetActive(true);
}

void Turret::Flash() {
  engine::ParticleSystem* f = flash.get();
  if (!f) return;
  // A flash still running from the last shot is stopped and emptied first, so that each shot shows
  // a whole one.
  if (f->isPlaying()) {
    f->Stop();
    f->Clear();
  }
  // Both angles are in degrees and the particle system takes radians: startRot 90 with the barrel
  // at 30 gives 60 degrees, about 1.047.
  if (systemToRotate && gun) systemToRotate->main().startRotation = (startRot - gun->rotation()) * 0.017453292f;
  f->Play();
}

void Turret::Bullet() {
  const engine::Transform* muzzle = shootPoint ? shootPoint.get() : transform();
  const engine::Vector2 up = muzzle->up().normalized();
  // The projectile flies along the muzzle's up axis, and its rotation is measured from the x axis:
  // a muzzle pointing straight up gives 90 degrees.
  const float degrees = engine::Vector2::SignedAngle({1, 0}, up);
  Weapons::CollisionEffectsController* bullet = Hazards::TakeProjectile(bulletPrefab, muzzle->position(), degrees);
  if (!bullet) {
    ++skipped;  // no free projectile: this shot is skipped
    return;
  }
  AudioManager* audio = AudioManager::instance;
  // The sound is looked up once, with the first projectile obtained, because the effect type is
  // known only from the projectile. A clip found there replaces the configured shootAudio;
  // otherwise that one stays.
  if (!shootAudioChecked_) {
    shootAudioChecked_ = true;
    if (bullet->effects && bullet->effects->playAudio && audio && audio->audioFiles)
      if (const GunAudioFiles* record = audio->audioFiles->GetAudioByEnum(bullet->effects->type))
        if (record->shootAudio) shootAudio = record->shootAudio;
  }
  if (audio && shootAudio) audio->PlayOneShotShootMixer(shootAudio);
  engine::GameObject* go = bullet->gameObject();
  // Set before activation, so the projectile is already on the turret's layer when it becomes
  // active.
  go->setLayer(FoundationServices::Settings().layerMask.turretBulletLayer);
  go->SetActive(true);
  if (auto* body = go->GetComponent<engine::Rigidbody2D>()) {
    body->setPosition(muzzle->position());
    body->setRotation(degrees);
    body->setVelocity(up * bulletSpeed);
  }
  ++shots;
  Hazards::HazardReport::Of(*this, "Turret").shots += 1;
}

void Turret::OnSerializeNetworkView(engine::NetworkStream& stream, const engine::RpcInfo& info) {
  if (stream.IsWriting()) {
    // A value is written even without a barrel, because the reader accepts only a state of exactly
    // one float.
    stream.SendNext(gun ? gun->localRotation() : 0.0f);
    return;
  }
  const engine::NetValues& values = stream.Values();
  if (values.size() != 1 || !std::holds_alternative<float>(values[0])) {
    // Reports the 1st, 501st, 1001st misfit and so on, so a stream of bad states does not flood
    // the report.
    if (droppedStates_++ % 500 == 0) NetworkAuthority::Refuse(info, "a turret's barrel", "it does not fit a turret");
    return;
  }
  const float angle = stream.ReceiveNext<float>();
  if (!NetworkAuthority::FromMaster(info, "a turret's barrel") ||
      !NetworkAuthority::Fits(angle, HealthSystem::Health::kMaxNetworkCoordinate))
    return;
  if (gun) gun->setLocalRotation(angle);
}

void Turret::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  // Calls Fire() and not Shoot(): the decision was already made by the master, and this side only
  // carries it out.
  rpcs.Add(RemoteCalls::TurretFire, [this](const engine::RpcInfo& info) {
    if (!NetworkAuthority::FromMaster(info, RemoteCalls::TurretFire.name)) return;
    Fire();
  });
}

}  // namespace Brawler::Guns

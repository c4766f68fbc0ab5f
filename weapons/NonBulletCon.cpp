/*
 * Pushes and damages what a blade touches. CollisionVirtual pushes first and then applies damage
 * if it is allowed at that moment. Without a networked view the push lands on the spot; with one,
 * only the master sends it as a remote call, and the receiver finds the body by its view id and
 * applies the same impulse.
 */
#include "weapons/NonBulletCon.h"

#include "fighters/NetworkAuthority.h"
#include "foundation/AudioFiles.h"
#include "foundation/AudioManager.h"
#include "foundation/RemoteCalls.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "weapons/GunRandom.h"

namespace Brawler::Weapons {

void NonBulletCon::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  rpcs.Add(RemoteCalls::NonBulletForceNetwork,
           [this](int id, engine::Vector2 normal, engine::Vector2 point, const engine::RpcInfo& info) {
             if (!NetworkAuthority::FromMaster(info, RemoteCalls::NonBulletForceNetwork.name)) return;
             // What ImpactPush sends fits easily: a unit normal plus at most 0.5 of scatter is no
             // longer than 1.5.
             if (!NetworkAuthority::Fits(normal, 10.0f) || !NetworkAuthority::Fits(point, 10000.0f)) {
               NetworkAuthority::Refuse(info, RemoteCalls::NonBulletForceNetwork.name, "numbers out of range");
               return;
             }
             NonBulletForceNetwork(id, normal, point);
           });
}

void NonBulletCon::NonBulletForceNetwork(int id, engine::Vector2 normal, engine::Vector2 point) {
  engine::NetworkView* view = NetworkAuthority::FindView(id);
  auto* body = view ? view->GetComponent<engine::Rigidbody2D>() : nullptr;
  if (!body) {
    engine::Log::Warning("NonBulletForceNetwork: no body with view id " + std::to_string(id) + "; ignored");
    return;
  }
  // The minus sign turns the normal around, so the body is driven away from the blade: normal (0,
  // 1) with force 5 gives the impulse (0, -5).
  body->AddForceAtPosition(normal * -nonBulletImpactForce, point, engine::ForceMode2D::Impulse);
}

void NonBulletCon::CollisionVirtual(const engine::Collision2D& other) {
  ImpactPush(other);
  if (canDamage) ApplyDamage(other);
  // With a cooldown of 0 or less the flag is raised again after the contact, so the next one hurts
  // too; with a positive one this method leaves it alone.
  if (damageCooldown <= 0) canDamage = true;
}

void NonBulletCon::ImpactPush(const engine::Collision2D& other) {
  // The saw's clip comes before the early exits below, so it also plays on a device that does not
  // send the push.
  if (effects && effects->damagebleType == DamagebleType::Traps && effects->trapsType == TrapsType::Saw)
    if (AudioManager* audio = AudioManager::instance; audio && audio->audioFiles)
      if (const TrapAudioFiles* row = audio->audioFiles->GetTrapAudioByEnum(TrapsType::Saw))
        audio->PlayOneShotShootMixer(row->damageClip);
  if (other.contactCount() == 0) return;
  const engine::Vector2 normal = other.contacts[0].normal + GunRandom::InsideUnitCircle() * 0.5f;
  const engine::Vector2 point = other.contacts[0].point;
  // The master sends the scattered normal it drew, so receivers apply that one instead of drawing
  // their own.
  if (NetworkAuthority::IsNetworked(networkView.get())) {
    if (!NetworkAuthority::IsMasterClient() || !other.gameObject) return;
    engine::NetworkView* otherView = other.gameObject->GetComponent<engine::NetworkView>();
    if (NetworkAuthority::IsNetworked(otherView))
      networkView->Send(RemoteCalls::NonBulletForceNetwork, otherView->ViewId(), normal, point);
    return;
  }
  if (other.rigidbody)
    other.rigidbody->AddForceAtPosition(normal * -nonBulletImpactForce, point, engine::ForceMode2D::Impulse);
}

}  // namespace Brawler::Weapons

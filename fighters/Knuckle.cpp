/*
 * Turns a knuckle's contact into damage and a punch. OnCollisionEnter2D filters the contact and
 * calls ApplyDamage; Punch then does the knock-back and side effects, directly when the knuckle is
 * not networked, otherwise on arrival of the message that the master client sends with the
 * victim's view id. Punch starts the cooldown that blocks further contacts, and Update ends it.
 */
#include "fighters/Knuckle.h"

#include "fighters/DamageEntry.h"
#include "fighters/FoundationServices.h"
#include "fighters/GunPosition.h"
#include "fighters/Health.h"
#include "fighters/Hit.h"
#include "fighters/NetworkAuthority.h"
#include "fighters/Player.h"
#include "fighters/Target.h"
#include "foundation/RemoteCalls.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brawler {

namespace {

constexpr const char* kFighterTag = "Player";

/// The gun holder of the fighter a touched object belongs to (the object or its parent is tagged
/// as a fighter's part), or null.
GunPosition* VictimOf(engine::GameObject* touched) {
  if (!touched) return nullptr;
  engine::Transform* parent = touched->transform()->parent();
  // The tag may sit on the touched object or one level above; the holder itself is then searched
  // for further up.
  const bool tagged = touched->CompareTag(kFighterTag) || (parent && parent->gameObject()->CompareTag(kFighterTag));
  return tagged ? touched->GetComponentInParent<GunPosition>() : nullptr;
}

}  // namespace

void Knuckle::Awake() {
  if (started_) return;
  started_ = true;
  // Seeding by instance id lets knuckles with different ids draw different sequences in DropGun.
  dice_.seed(static_cast<unsigned>(GetInstanceID()) + 1u);
  hdm = engine::FindObjectOfType<HealthSystem::IHealthDamageManager>();
  networkView = GetComponent<engine::NetworkView>();
  engine::Transform* parent = transform()->parent();
  engine::Transform* grandparent = parent ? parent->parent() : nullptr;
  if (grandparent) gp = grandparent->gameObject()->GetComponent<GunPosition>();
  if (gp) shootedUnit = gp->GetComponent<Targets::Target>();
  // The knuckle takes its parent's layer, so layer-based collision rules treat both alike.
  if (parent) gameObject()->setLayer(parent->gameObject()->layer());
  // A collider assigned beforehand is kept; the circle is only a fallback.
  if (!punchCollider) {
    auto* circle = gameObject()->AddComponent<engine::CircleCollider2D>();
    circle->setRadius(FoundationServices::Settings().knuckleRadius);
    punchCollider = circle;
  }
}

void Knuckle::Update() {
  if (!cooldown) return;
  time += engine::Time::deltaTime();
  if (time >= FoundationServices::Settings().meleeCooldown) {
    cooldown = false;
    // Time counts only during a cooldown, so it must be back at zero for the next one to run its
    // full length.
    time = 0;
  }
}

void Knuckle::OnCollisionEnter2D(const engine::Collision2D& col) {
  GunPosition* puncher = gp.get();
  if (cooldown || !puncher) return;
  // Punch uses this same vector as the push direction, so a centred stick would stop the victim's
  // chest instead of pushing it.
  if (puncher->joystick.x == 0 && puncher->joystick.y == 0) return;
  GunPosition* victim = VictimOf(col.gameObject);
  if (!victim) return;
  // The result is not used: a contact that deals no damage, such as one with the puncher's own
  // fighter, still goes on to the knock-back.
  ApplyDamage(col);
  if (!NetworkAuthority::IsNetworked(networkView.get())) {
    Punch(*victim, victim == puncher);
  } else if (NetworkAuthority::IsMasterClient()) {
    // A view id of zero counts as no view, and nothing is sent, as receivers could not look the
    // victim up.
    if (const int victimView = NetworkAuthority::ViewIdOf(victim))
      networkView->Send(RemoteCalls::PunchNetwork, victimView);
  }
}

void Knuckle::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  rpcs.Add(RemoteCalls::PunchNetwork, [this](int viewID, const engine::RpcInfo& info) {
    // A call that fails the master check is dropped before its id is looked up.
    if (NetworkAuthority::FromMaster(info, RemoteCalls::PunchNetwork.name)) PunchNetwork(viewID);
  });
}

void Knuckle::PunchNetwork(int viewID) {
  engine::NetworkView* view = NetworkAuthority::FindView(viewID);
  GunPosition* victim = view ? view->GetComponent<GunPosition>() : nullptr;
  if (!victim) {
    engine::Log::Info("PunchNetwork: no fighter has view " + std::to_string(viewID) + " here");
    return;
  }
  Punch(*victim, victim == gp.get());
}

bool Knuckle::CheckBody(const engine::GameObject* go) const {
  const auto mask = static_cast<int>(FoundationServices::Settings().layerMask.bodyLayerMask);
  return go && engine::LayerMask::Contains(mask, go->layer());
}

bool Knuckle::ApplyDamage(const engine::Collision2D& other) {
  // The search goes up through the parents, so a hit on a limb reaches the damageable of the whole
  // fighter.
  auto* damageable = other.gameObject ? other.gameObject->GetComponentInParent<HealthSystem::IDamageable>() : nullptr;
  if (!damageable) return false;
  if (damageable->CurrentHealthUser() == shootedUnit.get()) return false;  // its own fighter
  const auto& tuning = FoundationServices::Settings();
  return HealthSystem::DamageEntry::Apply({.dealer = shootedUnit.get(),
                                           .victim = damageable,
                                           .damage = tuning.punchDamage,
                                           .collision = &other,
                                           .deathForce = tuning.punchDeathForce,
                                           .onBody = CheckBody(other.gameObject)});
}

void Knuckle::Punch(GunPosition& otherGp, bool ownFighter) {
  const GunPosition* puncher = gp.get();
  const engine::Vector2 aim = puncher ? puncher->joystick : engine::Vector2{};
  if (auto* body = dynamic_cast<Person::Player*>(otherGp.GetHealth())) {
    if (engine::Rigidbody2D* chest = body->ChestRB())
      chest->setVelocity(aim * FoundationServices::Settings().punchForce);
    body->AfterPunch();
  }
  EffectSound();
  DropGun(otherGp);
  if (!ownFighter) SetBuff(otherGp);
  // Online this runs with the message, so each device starts its own rest when the punch reaches
  // it.
  cooldown = true;
}

void Knuckle::EffectSound() {
  FoundationServices::Play(FighterSound::randomPunch);
  const auto& tuning = FoundationServices::Settings();
  if (engine::GameObject* effect = FoundationServices::SpawnPooled(tuning.punchEffect, transform()->position(), 0.0f))
    effect->SetActive(true);
}

void Knuckle::DropGun(GunPosition& otherGp) {
  std::uniform_int_distribution<int> draw(0, 100);
  // The draw is a whole number from 0 to 100: a chance of 30 drops the gun on draws 0 to 29, and a
  // chance of 0 never does.
  if (FoundationServices::Settings().dropChance <= static_cast<float>(draw(dice_))) return;
  engine::NetworkView* victimView = otherGp.networkView.get();
  if (!NetworkAuthority::IsNetworked(victimView))
    otherGp.DropGunOnPunch(false);
  else if (NetworkAuthority::IsMasterClient())
    victimView->Send(RemoteCalls::DropGunOnPunch, false);
}

void Knuckle::SetBuff(GunPosition& otherGp) {
  const GunPosition* puncher = gp.get();
  const HealthSystem::Health* mine = puncher ? puncher->GetHealth() : nullptr;
  if (!mine || !mine->specials || mine->specials->Kind() != HealthSystem::SpecialKind::PoisonIvy) return;
  HealthSystem::Health* victim = otherGp.GetHealth();
  // A victim already poisoned keeps its present poison; another punch doesn't set it anew.
  if (victim && !victim->IsPoisoned()) victim->SetPoison(buffEffect);
}

}  // namespace Brawler

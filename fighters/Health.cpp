#include "fighters/Health.h"

#include <algorithm>
#include <cmath>

#include "fighters/FoundationServices.h"
#include "fighters/IHealingNumbers.h"
#include "fighters/Itrampoline.h"
#include "fighters/NetworkAuthority.h"
#include "fighters/Target.h"
#include "foundation/RemoteCalls.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brawler::HealthSystem {

namespace {

bool InProtectedTutorial() {
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  return scene && scene->name() == Health::kProtectedTutorialScene;
}

/// A uniformly random point inside a circle of `radius` around the origin.
engine::Vector2 RandomInCircle(std::minstd_rand& random, float radius) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float angle = unit(random) * 2.0f * engine::Mathf::PI;
  const float r = radius * std::sqrt(unit(random));
  return {r * std::cos(angle), r * std::sin(angle)};
}

/// Rounds to the nearest whole number, halves to even.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

/// Gives a pooled number effect its number and switches it on.
void ShowNumber(engine::GameObject* effect, int number) {
  if (!effect) return;
  if (auto* numbers = effect->GetComponentInChildren<IHealingNumbers>(true)) numbers->SetNumbers(number);
  effect->SetActive(true);
}

}  // namespace

void Health::Awake() {
  if (!networkView) networkView = GetComponent<engine::NetworkView>();
  OnValidate();
}

void Health::OnValidate() {
  if (!current) current = GetComponent<Targets::Target>();
  if (!bodyRB.empty()) return;
  if (auto* own = GetComponent<engine::Rigidbody2D>()) bodyRB.emplace_back(own);
  for (engine::Transform* child : transform()->children())
    if (auto* rb = child->gameObject()->GetComponent<engine::Rigidbody2D>()) bodyRB.emplace_back(rb);
}

std::vector<engine::Rigidbody2D*> Health::BodyRB() const {
  std::vector<engine::Rigidbody2D*> out;
  out.reserve(bodyRB.size());
  for (const auto& rb : bodyRB)
    if (rb) out.push_back(rb.get());
  return out;
}

void Health::TakeDamage(float damageTaken, const engine::Collision2D* /*col*/, float /*deathForce*/) {
  TakeDamageBase(damageTaken);
}

void Health::TakeDamageNetwork(float damageTaken, engine::Vector2 /*hitPoint*/, engine::Vector2 /*normal*/,
                               float /*deathForce*/, int /*bodyRBid*/) {
  TakeDamageBase(damageTaken);
}

void Health::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  rpcs.Add(RemoteCalls::TakeDamageNetwork, this, &Health::TakeDamageNetworkCall);
}

void Health::TakeDamageNetworkCall(float damageTaken, engine::Vector2 hitPoint, engine::Vector2 normal,
                                   float deathForce, int bodyRBid, const engine::RpcInfo& info) {
  if (damageTaken < 0) {
    // A hit never heals, whoever sends it, the master client included.
    NetworkAuthority::Refuse(info, RemoteCalls::TakeDamageNetwork.name, "negative damage would heal the fighter");
    return;
  }
  if (!NetworkAuthority::FromMaster(info, RemoteCalls::TakeDamageNetwork.name)) return;
  if (!NetworkAuthority::Fits(damageTaken, kMaxNetworkDamage) ||
      !NetworkAuthority::Fits(deathForce, kMaxNetworkDamage) ||
      !NetworkAuthority::Fits(hitPoint, kMaxNetworkCoordinate) || !NetworkAuthority::Fits(normal, 2.0f)) {
    NetworkAuthority::Refuse(info, RemoteCalls::TakeDamageNetwork.name, "its numbers are out of range");
    return;
  }
  TakeDamageNetwork(damageTaken, hitPoint, normal, deathForce, bodyRBid);
}

void Health::TakeDamageBase(float damageTaken) {
  float d = damageTaken;
  // 1. Hero specials may lower or drop the hit.
  if (ISpecials* s = specials.get()) {
    d = s->AquaMan(damageTaken);
    if (s->WitcherShieldUp()) return;
    if (s->IsRickTeleporting()) return;
    if (s->WonderShieldUp()) {
      s->DisableWonderShield();
      return;
    }
    s->WonderWomanShield();
  }
  // 2. A picked-up shield takes its share of the hit.
  if (shieldHealth > 0) {
    const float absorbed = d * shieldAbsorbPercent / 100.0f;
    shieldHealth -= absorbed;
    d -= absorbed;
    if (IShield* shield = hashedShield.get()) {
      if (shieldHealth > 0) {
        if (!shield->IsHitPlaying()) shield->PlayHit();
      } else if (!shield->IsEndPlaying()) {
        shield->PlayEnd();
      }
    }
  }
  // 3.-5. The tutorial floor, the damage number and the subtraction.
  lastDamage = d;
  Targets::Target* target = current.get();
  const bool floor = InProtectedTutorial() && health - d < 1 && target && target->type == Targets::TargetType::Player;
  if (!floor) {
    ShowDamageNumber(d);
    health -= d;
    onHealthSet.Invoke(health);
  }
  // 6. The specials' health thresholds.
  if (ISpecials* s = specials.get()) {
    if (health <= 20 && !s->RickTeleported()) s->RickTeleport();
    if (s->Kind() == SpecialKind::Aquaman && !s->AquaManShieldMade() &&
        health <= FoundationServices::Settings().specials.healthToEnable)
      s->SetAquaManShield();
    // 7. A dead Deadpool heals no more.
    if (health <= 0 && s->Kind() == SpecialKind::Deadpool) s->CancelDeadpoolHeal();
  }
  // 8. Bookkeeping and 9. listeners.
  if (alive && target) {
    if (IHealthDamageManager* ledger = GetHDM()) ledger->UpdateHealth(target);
  }
  onHealthChanged.Invoke();
}

void Health::ShowDamageNumber(float d) {
  if (!pl && !bot) return;
  if (d == 0) return;
  float shown = d;
  if (d > health) {
    if (health <= 0) return;
    shown = health;
  }
  if (shown < 0) return;  // a negative hit is no damage to show
  const engine::Vector2 at = transform()->position() + RandomInCircle(random_, 1.5f);
  engine::GameObject* effect = FoundationServices::SpawnPooled(FoundationServices::Settings().damageEffect, at, 0.0f);
  ShowNumber(effect, RoundHalfEven(shown));
}

void Health::AddHealth(float amount) {
  FoundationServices::Play(FighterSound::firstAidPickUp);
  // The fighter records its start health when it starts. A heal that comes before it (a bonus on a
  // fighter spawned this frame) is capped at the health it has, not at 0, which would take it all.
  const float cap = startHealth > 0 ? startHealth : std::max(health, 0.0f);
  const float before = health;
  health += amount;
  if (ISpecials* s = specials.get()) {
    if (health > 20) s->SetRickTeleported(false);
  }
  if (health > cap) health = cap;
  // The number shows what the heal gave: a kit taken at full health shows none.
  const int healed = RoundHalfEven(health - before);
  if (healed > 0) {
    engine::GameObject* effect = FoundationServices::SpawnPooled(
        FoundationServices::Settings().healEffect, transform()->position(), transform()->rotation(), transform());
    ShowNumber(effect, healed);
  }
  onHealthSet.Invoke(health);
}

void Health::SetHealth(float amount) {
  health = amount;
  onHealthSet.Invoke(health);
}

engine::Rigidbody2D* Health::ChestRb() const {
  Targets::Target* target = current.get();
  if (!target) return nullptr;
  auto* fighter = dynamic_cast<Interfaces::Itrampoline*>(OwnerBody());
  return fighter ? fighter->ChestRB() : nullptr;
}

void Health::SetShield(const BoostData& data, const Upgrades::ShieldUpgradeData& upgrade, engine::GameObject* shield,
                       Upgrades::ShieldType type) {
  DisableShields();
  if (IShield* held = hashedShield.get()) {
    if (auto* heldObject = dynamic_cast<engine::Component*>(held)) {
      heldObject->transform()->SetParent(nullptr);
      heldObject->gameObject()->SetActive(false);
    }
  }
  hashedShield = shield ? shield->GetComponent<IShield>() : nullptr;
  hashedShieldCol = shield ? shield->GetComponent<engine::Collider2D>() : nullptr;
  FoundationServices::Play(FighterSound::shieldPickUp);
  BoostData::ShieldBlock block;
  if (!data.Shield(type, block)) return;
  shieldHealth = block.hp + upgrade.hp;
  shieldAbsorbPercent = block.absorb + upgrade.resistance;
  if (IShield* fresh = hashedShield.get()) fresh->ActivateShield(data, upgrade, *this, block.workTime);
}

void Health::DisableShields() {
  if (ISpecials* s = specials.get()) s->DisableWaterShield();
}

void Health::SetPoison(const engine::PrefabRef& effect) {
  if (poisonEffect || !current) return;
  engine::GameObject* place = deathEffect.get();
  const engine::Vector2 at = place ? place->transform()->position() : transform()->position();
  engine::GameObject* made = FoundationServices::SpawnPooled(effect, at, 0.0f, transform());
  // Without an effect template the poison still runs; an empty object marks it.
  if (!made) made = engine::GameObject::Create("Poison", transform());
  made->SetActive(true);
  poisonEffect = made;
  StartCoroutine(PoisonRoutine());
}

Health* Health::OwnerBody() const {
  Targets::Target* target = current.get();
  return target && target->type == Targets::TargetType::Bot ? bot.get() : pl.get();
}

engine::Routine Health::PoisonRoutine() {
  const auto& tuning = FoundationServices::Settings().specials;
  float t = 0;
  while (true) {
    if (t >= tuning.timeEnabled) {
      poisonEffect = nullptr;
      co_return;
    }
    t += tuning.rate;
    Health* victim = OwnerBody();
    (victim ? victim : this)->TakeDamage(tuning.damage, nullptr, 0.0f);
    if (tuning.rate <= 0) {  // a broken tuning asset must not poison forever
      engine::Log::Warning("Poison: specials.rate is not above 0; the poison ends after one tick");
      poisonEffect = nullptr;
      co_return;
    }
    co_await engine::Seconds(tuning.rate);
  }
}

IHealthDamageManager* Health::LedgerOf(const Targets::Target* fighter) {
  Health* health = fighter ? fighter->GetHealth() : nullptr;
  return health ? health->GetHDM() : nullptr;
}

IHealthDamageManager* Health::GetHDM() {
  if (IHealthDamageManager* cached = hm.get()) return cached;
  // Once per scene without one, and again only when the one found went away.
  if (hmLookedUp_ && !hmFound_) return nullptr;
  hmLookedUp_ = true;
  hm = engine::FindObjectOfType<IHealthDamageManager>();
  hmFound_ = hm.get() != nullptr;
  return hm.get();
}

}  // namespace Brawler::HealthSystem

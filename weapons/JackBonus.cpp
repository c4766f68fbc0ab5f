/*
 * Fires bullets at intervals from around the fighter at a chosen target, reusing a fixed set of
 * bullet objects. Start does the setup only for the matching special type and schedules the moment
 * shooting may begin. From then on Update, on the owning device or offline, draws a start offset
 * and passes it to JackShoot, online through a remote call. Each device that accepts the call
 * picks target and bullet itself, since only the offset is sent.
 */
#include "weapons/JackBonus.h"

#include <cmath>
#include <random>

#include "fighters/FoundationServices.h"
#include "fighters/GunPosition.h"
#include "fighters/Health.h"
#include "fighters/NetworkAuthority.h"
#include "fighters/Target.h"
#include "foundation/LevelSettings.h"
#include "foundation/RemoteCalls.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "weapons/CollisionEffectsController.h"
#include "weapons/SpecialsCon.h"

namespace Brawler::Weapons {

namespace {
/// How far from the origin a peer's shot start may lie (it is drawn inside the unit circle).
constexpr float kMaxSpawnPoint = 1.01f;
}  // namespace

void JackBonus::Start() {
  if (!specials) specials = GetComponentInParent<SpecialsCon>();
  if (!gun) gun = GetComponentInParent<GunPosition>();
  if (!body) body = transform();
  // For other specials isJack stays false, which keeps Update idle, and no bullets are prepared.
  if (!specials || specials->specialType != SpecialType::JackSparrow) return;
  isJack = true;
  // Bullets are made only when none were assigned, and never more than 16 whatever bulletCount
  // says.
  if (bullets.empty() && !bulletPrefab.name.empty())
    for (int i = 0; i < bulletCount && i < 16; ++i)
      if (engine::GameObject* made = bulletPrefab.Instantiate(transform()))
        if (auto* c = made->GetComponent<CollisionEffectsController>()) bullets.emplace_back(c);
  for (auto& b : bullets)
    if (CollisionEffectsController* c = b.get()) {
      c->gameObject()->setLayer(body->gameObject()->layer());
      c->gameObject()->SetActive(false);
    }
  pView = GetComponentInParent<engine::NetworkView>();
  Invoke("StartShoot", FoundationServices::Settings().specials.jackStartDelay, [this] { StartShoot(); });
}

void JackBonus::Update() {
  if (!isJack || !startShoot) return;
  const bool online = NetworkAuthority::IsNetworked(pView.get());
  // The other devices do not count time or draw; their shots come only through the remote call.
  if (online && !pView->IsMine()) return;
  time += engine::Time::deltaTime();
  if (time < FoundationServices::Settings().specials.jackShootDelay) return;
  time = 0;
  std::minstd_rand random(draws_++);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // The root spreads starts evenly over the disc and keeps them within radius 1, inside the limit
  // the receiver checks, which leaves a little room for rounding.
  const float angle = unit(random) * 2.0f * engine::Mathf::PI, r = std::sqrt(unit(random));
  const engine::Vector2 spawnPoint{r * std::cos(angle), r * std::sin(angle)};
  if (online)
    pView->Send(RemoteCalls::JackShoot, spawnPoint);
  else
    JackShoot(spawnPoint);
}

void JackBonus::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  rpcs.Add(RemoteCalls::JackShoot, [this](engine::Vector2 spawnPoint, const engine::RpcInfo& info) {
    if (!NetworkAuthority::FromController(pView.get(), info, RemoteCalls::JackShoot.name)) return;
    if (!NetworkAuthority::Fits(spawnPoint, kMaxSpawnPoint))
      return NetworkAuthority::Refuse(info, RemoteCalls::JackShoot.name, "the shot's start is out of range");
    JackShoot(spawnPoint);
  });
}

void JackBonus::JackShoot(engine::Vector2 spawnPoint) {
  GunPosition* gp = gun.get();
  Targets::Target* user = gp ? gp->user.get() : nullptr;
  HealthSystem::IHealthDamageManager* ledger = HealthSystem::Health::LedgerOf(user);
  // Without a ledger for this fighter the targets are searched for in the whole scene.
  std::vector<Targets::Target*> targets = ledger ? ledger->Targets() : engine::FindObjectsOfType<Targets::Target>();
  Targets::Target* aim = GunPosition::AimTarget(aimTarget, user, targets);
  if (!aim || !body) return;
  const engine::Vector2 direction = (aim->transform()->position() - body->position()).normalized();
  CollisionEffectsController* bullet = nullptr;
  for (auto& b : bullets)
    if (b && !b->gameObject()->activeSelf()) {
      bullet = b.get();
      break;
    }
  if (!bullet) return;
  engine::GameObject* go = bullet->gameObject();
  // Detached so that the bullet does not move along with the fighter; the position and rotation
  // set next are world values.
  go->transform()->SetParent(nullptr);
  // The offset is doubled, so an offset of (0.5, 0) starts the bullet one unit to the right of the
  // body and none starts more than about two units away.
  go->transform()->setPosition(body->position() + spawnPoint * 2.0f);
  // Turns the bullet's right side along the direction, for example (0, 1) to 90 degrees; the
  // velocity below is taken from that side.
  go->transform()->setRotation(std::atan2(direction.y, direction.x) * engine::Mathf::Rad2Deg);
  go->transform()->setLocalScale({bulletScale, bulletScale});
  go->SetActive(true);
  bullet->shootedUnit = user;
  // A reused bullet still holds the targets of its last flight, so the list is rebuilt for each
  // shot.
  bullet->targetTransform.clear();
  for (Targets::Target* t : targets) bullet->targetTransform.emplace_back(t);
  if (auto* rb = go->GetComponent<engine::Rigidbody2D>()) {
    // Gives the physics body the same pose as the transform before it gets its velocity.
    rb->setPosition(go->transform()->position());
    rb->setRotation(go->transform()->rotation());
    rb->setVelocity(go->transform()->right() * FoundationServices::Settings().specials.jackShootSpeed);
  }
  ++shots;
}

}  // namespace Brawler::Weapons

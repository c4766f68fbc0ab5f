/*
 * Runs a fighter's hero special, chosen by specialType: taking a share of damage, raising a
 * shield, healing over time or moving the fighter through a portal. Awake stores the component in
 * the fighter's Health, and most methods then act when called through that interface, while
 * Deadpool's heal runs on a repeating timer. The Witcher and Wonder Woman shields are pooled
 * objects hung on the fighter; SpecialsCon keeps a reference to the latest one, and the shield's
 * own component switches it off and detaches it. A teleport starts with a place search by the
 * owner, passes a checked remote call when online, and ends in a coroutine that moves the bodies.
 */
#include "weapons/SpecialsCon.h"

#include <limits>

#include "fighters/FoundationServices.h"
#include "fighters/GunPosition.h"
#include "fighters/InputManager.h"
#include "fighters/NetworkAuthority.h"
#include "fighters/Player.h"
#include "foundation/LevelSettings.h"
#include "foundation/RemoteCalls.h"
#include "match/SpawnInLevelBounds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "weapons/BulletDestroy.h"

namespace Brawler::Weapons {

namespace {

// Looked up at every use, so nothing here keeps its own copy of a tuning number.
const SpecialSetup& Tuning() { return FoundationServices::Settings().specials; }

/// The largest distance from the origin a peer's teleport target may lie at.
constexpr float kMaxTeleport = 10000.0f;

}  // namespace

// Both are defined here because the header only forward-declares SpawnInLevelBounds, and the
// unique_ptr member needs the complete type to destroy it.
SpecialsCon::SpecialsCon() = default;
SpecialsCon::~SpecialsCon() = default;

void SpecialsCon::Awake() {
  if (!health) health = GetComponentInParent<HealthSystem::Health>();
  // This back reference is how HeraltBonus finds the component from a Health; OnDestroy takes it
  // out again.
  if (HealthSystem::Health* h = health.get()) h->specials = this;
  if (auto* gp = GetComponentInParent<GunPosition>()) gp->specialType = specialType;
}

void SpecialsCon::Start() {
  if (specialType == SpecialType::Deadpool) {
    // The first heal comes one full interval after Start. The timer's name must stay
    // "DeadpoolHeal", because CancelDeadpoolHeal stops it by that string.
    const float every = Tuning().healDeltaTime;
    if (every > 0)
      InvokeRepeating("DeadpoolHeal", every, every, [this] { DeadpoolHeal(); });
    else
      engine::Log::Warning("SpecialsCon: specials.healDeltaTime is not above 0; Deadpool does not heal");
  }
  if (specialType == SpecialType::Rick) {
    HealthSystem::Health* h = health.get();
    engine::NetworkView* view = h ? h->networkView.get() : nullptr;
    // A fighter without a networked view counts as this device's own, so offline play gets the
    // owner's behaviour.
    const bool isMine = !NetworkAuthority::IsNetworked(view) || view->IsMine();
    spawnInLevelBounds = std::make_unique<Matches::SpawnInLevelBounds>(this, isMine, true);
  }
}

void SpecialsCon::OnDestroy() {
  // Cleared only while it still points here; if another component has registered since, its entry
  // must survive.
  if (HealthSystem::Health* h = health.get(); h && h->specials.get() == this) h->specials = nullptr;
}

void SpecialsCon::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  rpcs.Add(RemoteCalls::Teleport, this, &SpecialsCon::TeleportCall);
}

// Witcher, Wonder Woman and Rick all come out as Other; their work is reached through their own
// ISpecials methods, which check specialType themselves.
HealthSystem::SpecialKind SpecialsCon::Kind() const {
  switch (specialType) {
    case SpecialType::none:
      return HealthSystem::SpecialKind::None;
    case SpecialType::Aquaman:
      return HealthSystem::SpecialKind::Aquaman;
    case SpecialType::Deadpool:
      return HealthSystem::SpecialKind::Deadpool;
    case SpecialType::PoisonIvy:
      return HealthSystem::SpecialKind::PoisonIvy;
    default:
      return HealthSystem::SpecialKind::Other;
  }
}

// Both the flag and the number must agree, and a missing Health counts as dead.
bool SpecialsCon::IsAlive() const {
  const HealthSystem::Health* h = health.get();
  return h && h->alive && h->health > 0;
}

// Uses the deathEffect object's position when there is one, else the Health object's own. It does
// not activate the copy, so the caller can store its reference first, and it returns null without
// a Health.
engine::GameObject* SpecialsCon::SpawnOnFighter(const engine::PrefabRef& prefab, bool parent) {
  HealthSystem::Health* h = health.get();
  if (!h) return nullptr;
  engine::GameObject* anchor = h->deathEffect.get();
  const engine::Vector2 at = anchor ? anchor->transform()->position() : h->transform()->position();
  return FoundationServices::SpawnPooled(prefab, at, h->transform()->rotation(), parent ? h->transform() : nullptr);
}

// --- Aquaman ---

float SpecialsCon::AquaMan(float damageTaken) {
  float damage = damageTaken;
  engine::GameObject* water = aquaShield.get();
  if (specialType != SpecialType::Aquaman || !water || !water->activeInHierarchy()) return damage;
  if (aquaManShieldHealth > 0 && IsAlive()) {
    // With 40 damage and shieldAbsorb at 25, a is 10: the shield loses 10 and 30 is returned. The
    // share is not capped by what the shield has left, so its health may drop below zero, which
    // the check below treats as spent.
    const float a = damage * Tuning().shieldAbsorb / 100.0f;
    aquaManShieldHealth -= a;
    damage -= a;
    if (engine::GameObject* hit = SpawnOnFighter(Tuning().shieldHit, false)) hit->SetActive(true);
  }
  if (aquaManShieldHealth <= 0) DisableWaterShield();
  return damage;
}

// aquaShield stays set after the shield is spent, so AquaManShieldMade keeps answering true while
// that object exists.
void SpecialsCon::SetAquaManShield() {
  aquaManShieldHealth = Tuning().shieldHealth;
  engine::GameObject* water = SpawnOnFighter(Tuning().shield, true);
  // Without a template the shield still works; an empty object stands for it.
  if (!water && health) water = engine::GameObject::Create("WaterShield", health->transform());
  // Reached only without a Health, since both ways of making the object need one.
  if (!water) return;
  water->SetActive(true);
  aquaShield = water;
  ++acts;
}

// The object is not switched off here. AquaMan may therefore still find it active, and it is the
// zeroed shield health that lets later hits through whole.
void SpecialsCon::DisableWaterShield() {
  engine::GameObject* water = aquaShield.get();
  if (!water || !water->activeInHierarchy()) return;
  if (!aquaShieldPs) aquaShieldPs = water->GetComponentInChildren<engine::ParticleSystem>(true);
  if (engine::ParticleSystem* ps = aquaShieldPs.get()) ps->Stop();
  // The shield is spent: its absorption ends with its look.
  aquaManShieldHealth = 0;
}

// --- Witcher ---

bool SpecialsCon::WitcherShieldUp() const { return witcherShield && witcherShield->Up(); }

void SpecialsCon::WitcherShield() {
  if (specialType != SpecialType::Witcher || WitcherShieldUp()) return;
  engine::GameObject* made = SpawnOnFighter(Tuning().witcherShieldPrefab, true);
  if (!made) return;
  // The latest one taken is the one that counts (a spent one went back to the pool).
  if (auto* shield = made->GetComponent<class WitcherShield>()) witcherShield = shield;
  // Activation comes last because it triggers OnEnable, which turns the collider on and starts the
  // timer.
  made->SetActive(true);
  ++acts;
}

// Every path returns 1, so a caller multiplying by it changes nothing; the bonus is the side
// effect. Health is added even when a shield is already up, in which case WitcherShield() returns
// early.
float WitcherBonusMultiplicator::HeraltBonus(HealthSystem::Health* health) {
  if (!health || !LevelSettings::Active()) return 1;
  auto* specials = dynamic_cast<SpecialsCon*>(health->specials.get());
  if (!specials || specials->specialType != SpecialType::Witcher) return 1;
  health->AddHealth(Tuning().witcherHealthBonus);
  specials->WitcherShield();
  return 1;
}

void WitcherShield::Awake() {
  if (!ps) ps = GetComponentInChildren<engine::ParticleSystem>(true);
  col = GetComponent<engine::Collider2D>();
}

// A pooled copy comes back with its collider off from the last DisableShield, so it is turned on
// again. Cancelling first keeps a leftover timer from ending the new run early.
void WitcherShield::OnEnable() {
  if (ps) ps->Play();
  if (col) col->setEnabled(true);
  CancelInvoke("DisableShield");
  Invoke("DisableShield", Tuning().witcherShieldTime, [this] { DisableShield(); });
}

void WitcherShield::OnCollisionEnter2D(const engine::Collision2D& collision) { Touched(collision.gameObject); }

void WitcherShield::OnTriggerEnter2D(engine::Collider2D* other) {
  // The shield is parented to the fighter, so anything under the same root is the wearer's own and
  // must not count as a touch.
  if (other && !other->isTrigger() && !other->transform()->IsChildOf(transform()->root())) Touched(other->gameObject());
}

void WitcherShield::Touched(engine::GameObject* other) {
  // Stopping and clearing before playing restarts the effect from its beginning when touches come
  // close together. It plays for any touch, bullet or not.
  if (hitPS) {
    hitPS->Stop();
    hitPS->Clear();
    hitPS->Play();
  }
  if (!other || !other->activeInHierarchy()) return;
  if (auto* bullet = other->GetComponent<BulletDestroy>()) bullet->ObjectControlDelay();
}

// Up() turns false as soon as the collider is off. The timer is cancelled too, since this method
// is public and may be called before the time runs out.
void WitcherShield::DisableShield() {
  if (col) col->setEnabled(false);
  if (ps) ps->Stop();
  CancelInvoke("DisableShield");
  // Off the fighter and back to the pool.
  transform()->SetParent(nullptr);
  gameObject()->SetActive(false);
}

// --- Wonder Woman ---

bool SpecialsCon::WonderShieldUp() const { return wwShield && wwShield->Up(); }

void SpecialsCon::DisableWonderShield() {
  if (WonderShield* shield = wwShield.get()) shield->DisableShield();
  // Forgetting the shield matters because it is pooled: the same object could later be active on
  // another fighter and make WonderShieldUp answer true here.
  wwShield = nullptr;
}

void SpecialsCon::WonderWomanShield() {
  if (specialType != SpecialType::WonderWoman) return;
  // With hitsToBlock at 5, calls one to four only count; the fifth resets the counter and raises
  // the shield. The counter restarts even if no copy can be spawned.
  if (++damageCounter < Tuning().hitsToBlock) return;
  damageCounter = 0;
  engine::GameObject* made = SpawnOnFighter(Tuning().wwShield, true);
  if (!made) return;
  if (auto* shield = made->GetComponent<WonderShield>()) wwShield = shield;
  made->SetActive(true);
  ++acts;
}

void WonderShield::Awake() {
  if (!ps) ps = GetComponentInChildren<engine::ParticleSystem>(true);
  col = GetComponent<engine::Collider2D>();
}

void WonderShield::OnEnable() {
  // These marks and the hit counter belong to one wearing, so a reused copy must start from
  // nothing.
  nextReturn = returned = false;
  if (ps) ps->Play();
  if (col) col->setEnabled(true);
  hitCounter = 0;
}

void WonderShield::OnCollisionEnter2D(const engine::Collision2D& collision) { Touched(collision.gameObject); }

void WonderShield::OnTriggerEnter2D(engine::Collider2D* other) {
  if (other && !other->isTrigger() && !other->transform()->IsChildOf(transform()->root())) Touched(other->gameObject());
}

void WonderShield::Touched(engine::GameObject* other) {
  auto* bullet = other ? other->GetComponent<BulletDestroy>() : nullptr;
  const bool uncounted = !bullet || bullet->type == BulletDestroy::disableType::lifeTime;
  nextReturn = uncounted;
  // Only the first uncounted contact is free; later ones fall through and count like bullets. With
  // hitsToDisable at 3, a wall and then three bullets end the shield on the fourth contact, and so
  // do two walls and two bullets.
  if (uncounted && !returned) {
    returned = true;
    return;
  }
  if (++hitCounter >= hitsToDisable) DisableShield();
}

void WonderShield::DisableShield() {
  if (col) col->setEnabled(false);
  if (ps) ps->Stop();
  transform()->SetParent(nullptr);
  gameObject()->SetActive(false);
}

// --- Rick ---

void SpecialsCon::RickTeleport() {
  if (specialType != SpecialType::Rick || !IsAlive()) return;
  HealthSystem::Health* h = health.get();
  engine::NetworkView* view = h ? h->networkView.get() : nullptr;
  const bool online = NetworkAuthority::IsNetworked(view);
  // Other devices do not choose a place of their own; they wait for the owner's call.
  if (online && !view->IsMine()) return;
  if (!spawnInLevelBounds) return;
  const engine::Vector2 free = spawnInLevelBounds->GetFreePosition(spawnInLevelBounds->foundPositions);
  // Both coordinates at the largest float mean that no free place was found, so Rick stays where
  // he is.
  if (free.x == std::numeric_limits<float>::max() && free.y == std::numeric_limits<float>::max()) return;
  if (online)
    view->Send(RemoteCalls::Teleport, free);
  else
    Teleport(free);
}

// Checks run from sender to value: the call must come from the fighter's controller, then the
// point must be finite and in range, and only then is it tested against the level outline.
void SpecialsCon::TeleportCall(engine::Vector2 newPos, const engine::RpcInfo& info) {
  HealthSystem::Health* h = health.get();
  if (!NetworkAuthority::FromController(h ? h->networkView.get() : nullptr, info, RemoteCalls::Teleport.name)) return;
  if (!NetworkAuthority::Fits(newPos, kMaxTeleport))
    return NetworkAuthority::Refuse(info, RemoteCalls::Teleport.name, "the place is not finite or out of range");
  if (!InsideLevel(newPos))
    return NetworkAuthority::Refuse(info, RemoteCalls::Teleport.name, "the place lies outside the level");
  Teleport(newPos);
}

bool SpecialsCon::InsideLevel(engine::Vector2 p) const {
  // The level's bounding shape is a switched-off collider: its outline is read, not the world's.
  engine::GameObject* bounds = engine::GameObject::FindWithTag("levelBounds");
  auto* shape = bounds ? bounds->GetComponent<engine::PolygonCollider2D>() : nullptr;
  // Fewer than three points enclose no area, so the level counts as having no bounds.
  if (!shape || shape->points().size() < 3) return true;
  std::vector<engine::Vector2> outline;
  for (engine::Vector2 local : shape->points())
    outline.push_back(shape->transform()->TransformPoint(local + shape->offset()));
  bool inside = false;
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const engine::Vector2 a = outline[i], b = outline[j];
    // Counts the edges crossed by a ray going right from p; an odd count means inside. In a square
    // from (0,0) to (10,10), the point (5,5) crosses only the edge at x = 10, while (15,5) crosses
    // none. The first test also rules out level edges, so b.y - a.y is never zero in the division.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

void SpecialsCon::Teleport(engine::Vector2 newPos) {
  // A second call during a pull is dropped, so two routines never move the same bodies.
  if (!IsAlive() || isRickTeleporting) return;
  StartCoroutine(TeleportRoutine(newPos));
}

engine::Routine SpecialsCon::TeleportRoutine(engine::Vector2 newPos) {
  // isRickTeleporting covers just the pull, while rickTeleported stays set until SetRickTeleported
  // clears it.
  rickTeleported = isRickTeleporting = true;
  auto* fighter = dynamic_cast<Person::Player*>(health.get());
  // Held as a Ref and asked again after each wait, because the body may be gone by the next frame.
  engine::Ref<engine::Rigidbody2D> chest = fighter ? fighter->ChestRB() : nullptr;
  engine::GameObject* anchor = health && health->deathEffect ? health->deathEffect.get() : nullptr;
  const engine::Vector2 from =
      (anchor ? anchor->transform()->position() : transform()->position()) + engine::Vector2{kPortalOffsetX, 0};
  engine::Ref<engine::GameObject> portal = FoundationServices::SpawnPooled(Tuning().teleport, from, 0.0f);
  if (portal) portal->SetActive(true);
  Managers::InputManager* input = fighter && fighter->current && fighter->current->type == Targets::TargetType::Player
                                      ? fighter->inputManager.get()
                                      : nullptr;
  // A kinematic body is not moved by gravity or forces, which would otherwise work against the
  // positions set in the loop.
  if (engine::Rigidbody2D* c = chest.get()) {
    c->setVelocity({0, 0});
    c->setAngularVelocity(0);
    c->setBodyType(engine::RigidbodyType2D::Kinematic);
  }
  if (input) input->disableControls = true;
  const engine::Vector2 start = chest ? chest->position() : transform()->position();
  const engine::Vector2 end = portal ? portal->transform()->position() : from;
  const float moveTime = Tuning().rickMoveTime;
  float t = 0;
  while (t < 1) {
    // With rickMoveTime at 0.5 and frames of 0.2 seconds, t goes 0.4, 0.8, 1.2, and the last is
    // clamped to 1 so the chest stops exactly at the portal. A time of zero or less finishes in
    // one step.
    t += moveTime > 0 ? engine::Time::deltaTime() / moveTime : 1.0f;
    if (engine::Rigidbody2D* c = chest.get()) c->setPosition(start + (end - start) * std::min(t, 1.0f));
    co_await engine::NextFrame();
  }
  if (engine::GameObject* p = portal.get()) {
    if (auto* ps = p->GetComponentInChildren<engine::ParticleSystem>(true)) ps->Stop();
    if (engine::GameObject* closing =
            FoundationServices::SpawnPooled(Tuning().portalExpl, p->transform()->position(), 0))
      closing->SetActive(true);
  }
  // Done before the check for death, so a Rick killed on the way gets a falling body again and
  // does not stay marked as teleporting.
  if (engine::Rigidbody2D* c = chest.get()) c->setBodyType(engine::RigidbodyType2D::Dynamic);
  isRickTeleporting = false;
  // A Rick killed during the pull stays where he fell, his controls off.
  if (!IsAlive() || !fighter) co_return;
  // One offset for all bodies keeps the pose. With the chest at (2,1) and newPos at (10,4) it is
  // (8,3), so a hand at (3,1) lands at (11,4).
  const engine::Vector2 offset = newPos - (chest ? chest->position() : fighter->transform()->position());
  for (engine::Rigidbody2D* body : fighter->BodyRB()) {
    body->setPosition(body->position() + offset);
    body->setVelocity({0, 0});
    body->setAngularVelocity(0);
  }
  if (chest) chest->setRotation(0);
  if (GunPosition* gp = fighter->gunPos.get())
    if (engine::Rigidbody2D* gun = gp->gunRB.get()) gun->setPosition(newPos);
  if (input) input->disableControls = false;
  lastTeleport = newPos;
  ++teleports;
  ++acts;
}

// --- Deadpool ---

void SpecialsCon::DeadpoolHeal() {
  HealthSystem::Health* h = health.get();
  if (!h || !IsAlive()) return;
  const float before = h->health;
  h->AddHealth(Tuning().hpToHeal);
  // At full health the amount does not rise, and the heal is not counted as an act.
  if (h->health > before) ++acts;
}

}  // namespace Brawler::Weapons

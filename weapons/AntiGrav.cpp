#include "weapons/AntiGrav.h"

#include "fighters/FoundationServices.h"
#include "fighters/Health.h"
#include "fighters/Player.h"
#include "fighters/Target.h"
#include "foundation/LevelSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision2D.h"
#include "weapons/BoostDataHolder.h"
#include "weapons/PickupRules.h"
#include "weapons/SpecialsCon.h"
#include "weapons/WeaponReport.h"

namespace Brawler::Boosts {

namespace {

bool OnBody(const engine::GameObject& go) {
  return Weapons::Pickups::OnLayer(FoundationServices::Settings().layerMask.bodyLayerMask, go.layer());
}

/// The fighter of a body part: from the object upward when it has a parent, else on the object.
template <class T>
T* FighterOf(engine::GameObject* go) {
  return go->transform()->parent() ? go->GetComponentInParent<T>() : go->GetComponent<T>();
}

/// The gravity a body has of its own: a part of a fighter flying on a jet has its fighter's resting
/// gravity, not the none the jet gives it for the flight, or the field would hand that none back and
/// leave the fighter floating for good.
float OwnGravity(engine::Rigidbody2D& body) {
  if (OnBody(*body.gameObject()))
    if (auto* flyer = FighterOf<Person::Player>(body.gameObject()); flyer && flyer->isDjetBoost)
      if (auto it = flyer->gravityHash.find(body.gameObject()->name()); it != flyer->gravityHash.end())
        return it->second;
  return body.gravityScale();
}

/// The fields at work, in the order they started. Only a working field holds bodies, so a field
/// asks these (usually none or one) about a body instead of searching the scene for fields: in a
/// deathmatch where pickups drop all the time the scene's fields come and go every few frames, and
/// each search walked every object of the scene.
std::vector<AntiGrav*>& WorkingFields() {
  static std::vector<AntiGrav*> fields;
  return fields;
}

}  // namespace

AntiGrav::~AntiGrav() { SetWorking(false); }

void AntiGrav::SetWorking(bool working) {
  std::vector<AntiGrav*>& fields = WorkingFields();
  std::erase(fields, this);
  if (working) fields.push_back(this);
  isWorking = working;
}

void AntiGrav::Awake() {
  if (!trigger) trigger = GetComponent<engine::CircleCollider2D>();
  if (!col) col = GetComponentInChildren<engine::BoxCollider2D>(true);
  if (!rb) rb = GetComponent<engine::Rigidbody2D>();
  if (!sRenderer) sRenderer = GetComponent<engine::SpriteRenderer>();
  if (!effect) effect = GetComponentInChildren<engine::ParticleSystem>(true);
  if (trigger) {
    trigger->setIsTrigger(true);
    trigger->setRadius(radius);
  }
  tuning_ = BoostDataHolder::Asset(data);
}

const BoostData& AntiGrav::Tuning() const {
  static const BoostData fresh;
  return tuning_ ? *tuning_ : fresh;
}

void AntiGrav::Reset() {
  if (sRenderer) sRenderer->setEnabled(true);
  if (trigger) trigger->setEnabled(false);
  if (col) col->setEnabled(true);
  if (effect) effect->Stop();
  if (rb) {
    rb->setBodyType(engine::RigidbodyType2D::Dynamic);
    rb->setUseFullKinematicContacts(false);
  }
}

void AntiGrav::OnDisable() {
  StopAllCoroutines();
  // A field switched off in the middle of its work lets its bodies go.
  RestoreAll();
  SetWorking(false);
  timeLeft = 0;
  Reset();
}

void AntiGrav::OnCollisionEnter2D(const engine::Collision2D& collision) {
  engine::GameObject* other = collision.gameObject;
  if (!other || !OnBody(*other) || isWorking || (trigger && trigger->enabled())) return;
  if (trigger) trigger->setEnabled(true);
  if (sRenderer) sRenderer->setEnabled(false);
  if (rb) {
    rb->setBodyType(engine::RigidbodyType2D::Kinematic);
    rb->setUseFullKinematicContacts(true);
  }
  if (col) col->setEnabled(false);
  if (effect) effect->Play();
  StartCoroutine(Field(other));
}

engine::Routine AntiGrav::Field(engine::Ref<engine::GameObject> toucher) {
  engine::GameObject* who = toucher.get();
  auto* target = who ? who->GetComponentInParent<Targets::Target>() : nullptr;
  // Without a fighter behind the touch the field stays on but works on nothing.
  if (!target) co_return;
  HealthSystem::Health* health = target->GetHealth();
  Weapons::WitcherBonusMultiplicator::HeraltBonus(health);
  const bool isLocal = target->type == Targets::TargetType::Player;
  float remaining =
      Tuning().antigravityWorkTime + Weapons::Pickups::BonusUpgrade(Upgrades::BonusType::antiGrav, isLocal).time;
  Weapons::WeaponReport::PickupTaken("antiGrav", target);
  SetWorking(true);
  while (remaining > 0) {
    timeLeft = remaining;
    if (rb) {
      rb->setVelocity({0, 0});
      rb->setBodyType(engine::RigidbodyType2D::Kinematic);
    }
    co_await engine::NextFixedStep();
    remaining -= engine::Time::fixedDeltaTime();
  }
  timeLeft = 0;
  if (rb) rb->setBodyType(engine::RigidbodyType2D::Dynamic);
  co_await engine::NextFixedStep();
  if (trigger) trigger->setEnabled(false);
  RestoreAll();
  if (effect) effect->Stop();
  SetWorking(false);
  gameObject()->SetActive(false);
}

bool AntiGrav::Holds(const engine::Rigidbody2D* body) const {
  for (const Held& h : gravityHash)
    if (h.body.get() == body) return true;
  return false;
}

void AntiGrav::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!isWorking || !other) return;
  engine::Rigidbody2D* body = other->attachedRigidbody();
  if (!body || body == rb.get() || Holds(body)) return;
  if (OnBody(*other->gameObject()))
    if (auto* fighter = FighterOf<Person::Player>(other->gameObject())) fighter->GravityPack();
  // A body already floating in another field keeps the gravity and mass it had before the first
  // field took it: remembering the floating values here would leave it floating for good (a pickup
  // drifting up out of the arena) once the other field let it go first.
  const Held* floating = HeldElsewhere(body);
  gravityHash.push_back({body, floating ? floating->former : Pair<float, float>(OwnGravity(*body), body->mass())});
  body->setGravityScale(Tuning().gravity);
  if (!body->useAutoMass()) body->setMass(mass);
  body->AddForce(engine::Vector2{0, impulseForce}, engine::ForceMode2D::Impulse);
}

const AntiGrav::Held* AntiGrav::HeldElsewhere(const engine::Rigidbody2D* body) const {
  for (const AntiGrav* field : WorkingFields()) {
    if (field == this) continue;
    for (const Held& h : field->gravityHash)
      if (h.body.get() == body) return &h;
  }
  return nullptr;
}

void AntiGrav::Restore(Held& held) {
  engine::Rigidbody2D* body = held.body.get();
  // Still inside another working field: it floats on until that one lets it go.
  if (!body || HeldElsewhere(body)) return;
  body->setGravityScale(held.former.Gravity());
  if (!body->useAutoMass()) body->setMass(held.former.Mass());
  if (OnBody(*body->gameObject()))
    if (auto* fighter = FighterOf<Person::Player>(body->gameObject())) fighter->GravityPackEnd();
}

void AntiGrav::RestoreAll() {
  std::vector<Held> held = std::move(gravityHash);
  gravityHash.clear();
  for (Held& h : held) Restore(h);
}

void AntiGrav::OnTriggerExit2D(engine::Collider2D* other) {
  engine::Rigidbody2D* body = other ? other->attachedRigidbody() : nullptr;
  if (!body) return;
  for (size_t i = 0; i < gravityHash.size(); ++i)
    if (gravityHash[i].body.get() == body) {
      Held held = gravityHash[i];
      gravityHash.erase(gravityHash.begin() + static_cast<long>(i));
      Restore(held);
      return;
    }
}

}  // namespace Brawler::Boosts

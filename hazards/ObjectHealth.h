#pragma once
// A destructible object (glass, ice, crates): it cracks at a share of its starting health and
// breaks at 0, once, with the sound of its kind and a pooled effect. An object that takes part in
// the bots' path grid (`isCustom`) records the node triggers it covers and frees their nodes when it
// breaks. Online it takes "TakeDamageNetwork" from the master client only, with checked numbers, as a
// fighter does (Health's handler).
#include <string>
#include <vector>

#include "fighters/Health.h"
#include "foundation/EnumNames.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/physics/Joint2D.h"
#include "platform/render/SpriteRenderer.h"

namespace Brawler::ArtificialIntelligence::Path {
class NodeTrigger;
}

namespace Brawler::Obstacle {

class ObjectHealth : public HealthSystem::Health {
 public:
  enum class ObjectType : int { glass = 0, ice = 1, other = 2 };

  ObjectType type = ObjectType::glass;
  std::string normalSprite;
  std::string crackSprite;
  float percentToCrack = 50;
  bool isCustom = false;
  /// The effect taken from the pool where the object breaks (or blasts).
  engine::PrefabRef deathEffectPrefab;

  // --- Run time ---
  engine::Ref<engine::SpriteRenderer> rend;
  float startingHealth = 100;
  std::vector<engine::Ref<ArtificialIntelligence::Path::NodeTrigger>> triggers;
  /// The crack sprite is shown.
  bool cracked = false;

  template <class V>
  void Fields(V& v) {
    v("health", health);
    v("objectType", type);  // "type" names the component in data
    v("normalSprite", normalSprite);
    v("crackSprite", crackSprite);
    v("percentToCrack", percentToCrack);
    v("isCustom", isCustom);
    v("deathEffect", deathEffectPrefab);
  }

  void Awake() override;
  void OnEnable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void TakeDamage(float damageTaken, const engine::Collision2D* col, float deathForce) override;
  void TakeDamageNetwork(float damageTaken, engine::Vector2 hitPoint, engine::Vector2 normal, float deathForce,
                         int bodyRBid) override;

  void Death();
  void DeathObject();
  void SetObjectDestroyStatistic();
  /// The kind the report names.
  virtual const char* Kind() const { return "ObjectHealth"; }

 protected:
  virtual void AwakeVirtual() {}
  virtual void DeathCustom() { DeathObject(); }
  /// The pooled effect at the object's position, when one is set.
  void PlaceDeathEffect();
};

/// A chain link: it breaks like any object and lets go of the links above and below.
class ChainHealth : public ObjectHealth {
 public:
  engine::Ref<engine::Joint2D> upperJoint;
  engine::Ref<engine::Joint2D> lowerJoint;

  template <class V>
  void Fields(V& v) {
    ObjectHealth::Fields(v);
    v("upperJoint", upperJoint);
    v("lowerJoint", lowerJoint);
  }
  const char* Kind() const override { return "ChainHealth"; }

 protected:
  void DeathCustom() override;
};

}  // namespace Brawler::Obstacle

template <>
struct Brawler::EnumNames<Brawler::Obstacle::ObjectHealth::ObjectType> {
  static constexpr std::array<const char*, 3> names = {"glass", "ice", "other"};
};

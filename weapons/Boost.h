#pragma once
// The boost pickup: a jet pack (the fighter flies for a while, steered by its stick, wearing the jet
// on its chest) or an ameba (weapons/SuperAmeba.h) released where the boost lay, hunting an opponent.
// Each device claims a boost for the fighter that touched it in its own simulation; a boost uses the
// stored tuning "BData" (weapons/BoostDataHolder.h). Also the pair of a body's former gravity scale
// and mass that an anti-gravity field keeps.
#include <array>
#include <string>

#include "foundation/BoostData.h"
#include "foundation/EnumNames.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/CircleCollider2D.h"

namespace Brawler::Person {
class Player;
}

namespace Brawler::Boosts {

enum class BoostType : int { Jet = 0, Ameba = 1 };

class SuperAmeba;

/// What a boost makes: the jet's picture on the chest (placed by local position and scale) and the
/// ameba's template.
struct BoostsPropertyes {
  engine::PrefabRef JetSpritePrefab;
  engine::Vector2 JetSpritePrefabLocalPosition{0, 0};
  engine::Vector2 JetSpritePrefabScale{1, 1};
  engine::PrefabRef amoeba;

  template <class V>
  void Fields(V& v) {
    v("JetSpritePrefab", JetSpritePrefab);
    v("JetSpritePrefabLocalPosition", JetSpritePrefabLocalPosition);
    v("JetSpritePrefabScale", JetSpritePrefabScale);
    v("amoeba", amoeba);
  }
};

template <class TFirst, class TSecond>
class Pair {
 public:
  Pair(TFirst first, TSecond second) : first_(first), second_(second) {}
  TFirst Gravity() const { return first_; }
  TSecond Mass() const { return second_; }
  bool operator==(const Pair& o) const { return first_ == o.first_ && second_ == o.second_; }
  size_t Hash() const { return std::hash<TFirst>{}(first_)*37 + std::hash<TSecond>{}(second_); }

 private:
  TFirst first_;
  TSecond second_;
};

class Boost : public engine::Component {
 public:
  BoostType type = BoostType::Jet;
  /// The designer record: only its anti-gravity time, gravity and jet time reach the stored copy,
  /// and only when there is none yet.
  std::string boostData = BoostData::AssetPath;
  BoostData upgradableData;
  BoostsPropertyes propertyes;
  engine::Ref<engine::CircleCollider2D> trigger;
  engine::Ref<engine::GameObject> hashedRectTransform;
  engine::Ref<SuperAmeba> hashedAmeba;

  template <class V>
  void Fields(V& v) {
    v("boostType", type);  // "type" names the component in data
    v("boostData", boostData);
    v("propertyes", propertyes);
    v("trigger", trigger);
  }

  void Awake() override;
  void OnEnable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

  /// The jet flight's length for that fighter: the tuning's plus its side's jet-pack upgrade.
  float JetTime(const Person::Player& fighter) const;
  void JetActivation(Person::Player& fighter);
  void AmebaActivation(Person::Player& fighter);
};

}  // namespace Brawler::Boosts

template <>
struct Brawler::EnumNames<Brawler::Boosts::BoostType> {
  static constexpr std::array<const char*, 2> names = {"Jet", "Ameba"};
};

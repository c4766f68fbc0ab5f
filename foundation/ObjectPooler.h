#pragma once

#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace Brawler {

/// One template of general objects (effects, pickups, health marks) and its copies.
struct ObjectPoolItem {
  engine::PrefabRef pooledObject;
  int pooledAmount = 5;
  bool hasNetworkView = false;
  bool isEffect = false;
  std::vector<engine::Ref<engine::GameObject>> pooledObjects;
  std::vector<engine::Ref<engine::GameObject>> networkPool;
  engine::Vector2 templateScale{1, 1};  // the local scale a fresh copy has

  template <class V>
  void Fields(V& v) {
    v("pooledObject", pooledObject);
    v("pooledAmount", pooledAmount);
    v("hasNetworkView", hasNetworkView);
    v("isEffect", isEffect);
  }
};

/// One projectile template and its copies.
struct BulletsPoolItem {
  engine::PrefabRef pooledBullet;
  int pooledAmount = 5;
  bool hasNetworkView = false;
  std::vector<engine::Ref<engine::GameObject>> pooledBullets;
  std::vector<engine::Ref<engine::GameObject>> networkPool;
  engine::Vector2 templateScale{1, 1};

  template <class V>
  void Fields(V& v) {
    v("pooledBullet", pooledBullet);
    v("pooledAmount", pooledAmount);
    v("hasNetworkView", hasNetworkView);
  }
};

/// Ready-made, switched-off copies of a level's effects, pickups and projectiles. Online, templates
/// with a networked view come from the room service instead and are reused from a network list.
class ObjectPooler : public engine::Component {
 public:
  static inline ObjectPooler* instance = nullptr;

  engine::Ref<engine::Transform> pooledObjectParent;
  std::vector<ObjectPoolItem> itemsToPool;
  engine::Ref<engine::Transform> BulletParent;
  std::vector<BulletsPoolItem> BulletsToPool;
  std::vector<std::string> hasNetwork;
  int activeEffects = 0;

  /// A switched-off copy placed at `pos` and `rot` (the caller switches it on), or null.
  engine::GameObject* GetPooledObject(const engine::PrefabRef& go, engine::Vector2 pos, float rot);
  /// A projectile copy, and whether it is a networked copy.
  std::pair<engine::GameObject*, bool> GetPooledBullet(const engine::PrefabRef& bd, engine::Vector2 pos, float rot);
  /// Whether the pool has copies of this template (general objects or projectiles).
  bool Holds(const engine::PrefabRef& prefab) const;
  void CreateObjects();
  void EnableEffect();
  /// Called with the number of active effects each time one more is switched on (start-up takes its
  /// effect screenshots from it).
  static inline std::function<void(int activeEffects)> onEffectEnabled;
  void DisableEffect() { --activeEffects; }
  /// The level is about to be played again from its start (a match's next round, offline): when its
  /// scene is unloaded, the copies that were never taken from the pool outlive it, and the level's
  /// next pooler starts with them instead of making them anew. Copies taken once stay with the scene.
  void KeepForNextRound();
  void GenerateReport(bool /*win*/) {}

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  template <class V>
  void Fields(V& v) {
    v("pooledObjectParent", pooledObjectParent);
    v("itemsToPool", itemsToPool);
    v("BulletParent", BulletParent);
    v("BulletsToPool", BulletsToPool);
  }

 private:
  engine::GameObject* MakeCopy(const engine::PrefabRef& prefab, engine::Transform* parent, bool isEffect,
                               engine::Vector2& templateScale);
  void CreateBullets();
  engine::GameObject* ObjectFromPool(const engine::PrefabRef& go);
  engine::GameObject* ExpandPool(const engine::PrefabRef& go);
  engine::GameObject* BulletFromPool(const engine::PrefabRef& bd);
  engine::GameObject* ExpandBulletPool(const engine::PrefabRef& bd);
  engine::GameObject* FromNetworkPool(const engine::PrefabRef& go, engine::Vector2 pos, float rot, bool bullet);
  bool IsNetworked(const engine::PrefabRef& prefab) const;
  /// A copy for the start: one kept from the round before, or a fresh one.
  engine::GameObject* StartCopy(const engine::PrefabRef& prefab, engine::Transform* parent, bool isEffect,
                                engine::Vector2& templateScale);
  engine::GameObject* Taken(engine::GameObject* copy);
  void OnSceneUnloading(engine::Scene& scene);

  std::unordered_set<const engine::GameObject*> taken_;  // copies handed out at least once
  bool keepForNextRound_ = false;
};

/// Marks a copy of an effect template: it counts the active effects as it is switched on and off.
class OnDisablePoolerMessage : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Brawler

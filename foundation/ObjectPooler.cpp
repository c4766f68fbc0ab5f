/*
 * Hands out reusable copies of templates, matched by name. Start prepares inactive copies; a
 * request takes the first one not active in the hierarchy, and a list with none free grows by one.
 * There is no call to give a copy back: switching it off makes it free again. In a room, networked
 * templates use a separate list per item, filled through the network client. A static store
 * carries untouched copies over a reload: the scene's unloading fills it, and the next pooler's
 * Start draws from it and destroys what is left.
 */
#include "foundation/ObjectPooler.h"

#include <algorithm>

#include "foundation/FaderToLevel.h"
#include "foundation/GameLog.h"
#include "foundation/Online.h"
#include "foundation/Screenshot.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkModule.h"
#include "platform/net/NetworkView.h"

namespace Brawler {

namespace {

// The first copy of the list that is not active in the hierarchy, detached and back at the
// template's scale.
engine::GameObject* TakeFree(std::vector<engine::Ref<engine::GameObject>>& copies, engine::Vector2 templateScale) {
  for (auto& copy : copies) {
    // An empty reference is passed over but keeps its place in the list. A copy under a
    // switched-off parent counts as free, even if it is itself switched on.
    if (!copy || copy->activeInHierarchy()) continue;
    // Without a parent the local scale is also the world scale, so the copy has its template's
    // size whatever its last user did to it.
    if (copy->transform()->parent()) copy->transform()->SetParent(nullptr);
    copy->transform()->setLocalScale(templateScale);
    return copy.get();
  }
  return nullptr;
}

// The copies a level's pooler kept through the reload for the level's next round: never taken from
// the pool, so as they were made (woken, switched off, in no one's hands). The level's next pooler
// starts with them; any other scene that comes in first lets them go.
struct KeptCopy {
  std::string templateName;
  engine::Ref<engine::GameObject> copy;
  // Travels with the copy because the next pooler, when it reuses one, has no fresh copy to
  // measure.
  engine::Vector2 templateScale{1, 1};
  bool taken = false;  // handed to the level's next pooler
};
struct KeptCopies {
  engine::Engine* engine = nullptr;  // they belong to this engine's objects
  std::string scene;                 // the level they were made for
  std::vector<KeptCopy> copies;
  // The first copy not yet handed on: the next pooler asks for its copies in the order they were
  // kept, so the one it asks for is mostly here.
  std::size_t firstUntaken = 0;
  // Zero means that no watcher is registered.
  engine::Event<engine::Scene&, engine::LoadSceneMode>::Id watch = 0;
};
KeptCopies& Kept() {
  static KeptCopies kept;
  return kept;
}

// Copies already handed on are spared, since StartCopy empties their reference. If another engine
// is current, the references are forgotten without destroying anything. The final reset also
// clears the watcher's id, so a second call does nothing.
void DropKept() {
  KeptCopies& kept = Kept();
  if (kept.watch) engine::SceneManager::sceneLoaded.Remove(kept.watch);
  if (kept.engine && kept.engine == engine::Engine::Current())
    for (KeptCopy& k : kept.copies)
      if (engine::GameObject* copy = k.copy.get()) kept.engine->DestroyImmediate(copy);
  kept = KeptCopies{};
}

}  // namespace

void ObjectPooler::Awake() { instance = this; }

void ObjectPooler::OnDestroy() {
  engine::SceneManager::sceneUnloading.RemoveAll(this);
  // A newer pooler may have put itself here already, and destroying the older one must not clear
  // it.
  if (instance == this) instance = nullptr;
}

void ObjectPooler::KeepForNextRound() {
  // The flag keeps a repeated call from subscribing twice.
  if (keepForNextRound_ || Online::InRoom()) return;
  keepForNextRound_ = true;
  engine::SceneManager::sceneUnloading.Add(this, &ObjectPooler::OnSceneUnloading);
}

void ObjectPooler::OnSceneUnloading(engine::Scene& scene) {
  if (!keepForNextRound_ || &scene != gameObject()->scene()) return;
  keepForNextRound_ = false;
  // What an earlier round left over goes first, so the store holds copies of one scene and one
  // engine.
  DropKept();
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return;
  KeptCopies& kept = Kept();
  kept.engine = engine;
  kept.scene = scene.name();
  auto keep = [&](const engine::PrefabRef& prefab, std::vector<engine::Ref<engine::GameObject>>& copies,
                  engine::Transform* parent, engine::Vector2 templateScale) {
    for (auto& ref : copies) {
      engine::GameObject* copy = ref.get();
      // Only copies still in their starting state qualify: alive, switched off, never handed out
      // and still under the pool's node. One that was used may carry changes from play, so it is
      // left to the scene.
      if (!copy || copy->IsDestroyRequested() || copy->activeSelf() || taken_.count(copy) ||
          copy->transform()->parent() != parent)
        continue;
      // Detached first, so that the copy does not go down with the pool's node.
      copy->transform()->SetParent(nullptr);
      engine->DontDestroyOnLoad(copy);
      kept.copies.push_back({prefab.name, copy, templateScale});
    }
  };
  // Objects come before bullets, the order in which Start asks for them, so the search in
  // StartCopy mostly hits at its first step.
  for (auto& item : itemsToPool)
    keep(item.pooledObject, item.pooledObjects, pooledObjectParent.get(), item.templateScale);
  for (auto& item : BulletsToPool) keep(item.pooledBullet, item.pooledBullets, BulletParent.get(), item.templateScale);
  // The way to the next round passes through the reload's stand-in scene; any other scene ends it.
  kept.watch = engine::SceneManager::sceneLoaded.Add([](engine::Scene& loaded, engine::LoadSceneMode) {
    if (loaded.name() != FaderToLevel::multiReset && loaded.name() != Kept().scene) DropKept();
  });
}

// Serves a start-up request from the store if it was filled by this engine for a scene of the same
// name, and otherwise makes a copy. Either way the template's scale comes back through
// `templateScale`.
engine::GameObject* ObjectPooler::StartCopy(const engine::PrefabRef& prefab, engine::Transform* parent, bool isEffect,
                                            engine::Vector2& templateScale) {
  KeptCopies& kept = Kept();
  if (kept.firstUntaken < kept.copies.size() && kept.engine == engine::Engine::Current() &&
      kept.scene == gameObject()->scene()->name()) {
    // With spark, spark, coin kept, a request for coin takes index 2 and `firstUntaken` stays 0.
    // The first spark moves it to 1, the second moves it past the taken coin to 3, and later
    // requests skip the search.
    for (std::size_t i = kept.firstUntaken; i < kept.copies.size(); ++i) {
      KeptCopy& k = kept.copies[i];
      if (k.taken || k.templateName != prefab.name) continue;
      engine::GameObject* copy = k.copy.get();
      const engine::Vector2 scale = k.templateScale;
      k.taken = true;
      // Ownership passes to this pooler; with the reference left in place, DropKept at the end of
      // Start would destroy the copy.
      k.copy = nullptr;
      while (kept.firstUntaken < kept.copies.size() && kept.copies[kept.firstUntaken].taken) ++kept.firstUntaken;
      // A kept copy that died on the way is used up, and a fresh one is made in its place.
      if (!copy || copy->IsDestroyRequested()) break;
      // Placed as a fresh copy is: at the origin under the pool's node, at its template's scale.
      if (parent)
        copy->transform()->SetParent(parent);
      else
        engine::SceneManager::MoveGameObjectToScene(copy, gameObject()->scene());
      copy->transform()->setPosition({});
      copy->transform()->setRotation(0.0f);
      copy->transform()->setLocalScale(scale);
      templateScale = scale;
      return copy;
    }
  }
  return MakeCopy(prefab, parent, isEffect, templateScale);
}

// Records that a copy has been in someone's hands, which bars it from being kept for the next
// round. Null passes through unrecorded.
engine::GameObject* ObjectPooler::Taken(engine::GameObject* copy) {
  if (copy) taken_.insert(copy);
  return copy;
}

void ObjectPooler::Start() {
  // Collected by name, so a template flagged in one item counts as networked wherever that name is
  // requested.
  hasNetwork.clear();
  for (const auto& item : BulletsToPool)
    if (item.hasNetworkView) hasNetwork.push_back(item.pooledBullet.name);
  for (const auto& item : itemsToPool)
    if (item.hasNetworkView) hasNetwork.push_back(item.pooledObject.name);
  CreateObjects();
  CreateBullets();
  // Kept copies this level's lists no longer ask for go.
  DropKept();
}

engine::GameObject* ObjectPooler::MakeCopy(const engine::PrefabRef& prefab, engine::Transform* parent, bool isEffect,
                                           engine::Vector2& templateScale) {
  engine::GameObject* copy = engine::Prefabs::Instantiate(prefab.name, {}, 0.0f, parent);
  if (!copy) return nullptr;
  templateScale = copy->transform()->localScale();
  copy->SetActive(false);
  // Added after the switch-off, so switching off the new copy is not counted as an effect ending.
  if (isEffect) copy->AddComponent<OnDisablePoolerMessage>();
  return copy;
}

// Looks for the template's name in the lists, not for copies: an item whose amount is 0 still
// counts.
bool ObjectPooler::Holds(const engine::PrefabRef& prefab) const {
  for (const auto& item : itemsToPool)
    if (item.pooledObject.name == prefab.name) return true;
  for (const auto& item : BulletsToPool)
    if (item.pooledBullet.name == prefab.name) return true;
  return false;
}

void ObjectPooler::CreateObjects() {
  const bool online = Online::InRoom();
  for (auto& item : itemsToPool) {
    for (int i = 0; i < item.pooledAmount; ++i) {
      if (item.pooledObject.empty()) continue;
      if (item.hasNetworkView && online) return;
      // A template that yields no copy adds nothing to the list.
      if (engine::GameObject* copy =
              StartCopy(item.pooledObject, pooledObjectParent.get(), item.isEffect, item.templateScale))
        item.pooledObjects.emplace_back(copy);
    }
  }
}

void ObjectPooler::CreateBullets() {
  const bool online = Online::InRoom();
  for (auto& item : BulletsToPool) {
    for (int i = 0; i < item.pooledAmount; ++i) {
      if (item.pooledBullet.empty()) continue;
      if (item.hasNetworkView && online) return;
      if (engine::GameObject* copy = StartCopy(item.pooledBullet, BulletParent.get(), false, item.templateScale))
        item.pooledBullets.emplace_back(copy);
    }
  }
}

bool ObjectPooler::IsNetworked(const engine::PrefabRef& prefab) const {
  return std::find(hasNetwork.begin(), hasNetwork.end(), prefab.name) != hasNetwork.end();
}

// The copy stays free until the caller switches it on, so a second request for the same template
// before that returns the same copy.
engine::GameObject* ObjectPooler::GetPooledObject(const engine::PrefabRef& go, engine::Vector2 pos, float rot) {
  if (Online::InRoom() && IsNetworked(go)) return FromNetworkPool(go, pos, rot, false);
  engine::GameObject* copy = ObjectFromPool(go);
  if (copy) {
    copy->transform()->setPosition(pos);
    copy->transform()->setRotation(rot);
  }
  return copy;
}

std::pair<engine::GameObject*, bool> ObjectPooler::GetPooledBullet(const engine::PrefabRef& bd, engine::Vector2 pos,
                                                                   float rot) {
  if (Online::InRoom() && IsNetworked(bd)) {
    engine::GameObject* networked = FromNetworkPool(bd, pos, rot, true);
    return {networked, networked != nullptr};
  }
  engine::GameObject* bullet = BulletFromPool(bd);
  // Unlike ObjectFromPool, BulletFromPool does not grow the list itself, so growing is a separate
  // step here, and the error is logged only when both fail.
  if (!bullet) bullet = ExpandBulletPool(bd);
  if (!bullet) {
    GameLog::LogError("No " + bd.name + " object in pool. Returning null");
    return {nullptr, false};
  }
  bullet->transform()->setPosition(pos);
  bullet->transform()->setRotation(rot);
  return {bullet, false};
}

engine::GameObject* ObjectPooler::ObjectFromPool(const engine::PrefabRef& go) {
  for (auto& item : itemsToPool) {
    if (item.pooledObject.name != go.name) continue;
    // A template may stand in several items; all their lists are searched before one is grown.
    if (engine::GameObject* copy = TakeFree(item.pooledObjects, item.templateScale)) return Taken(copy);
  }
  return ExpandPool(go);
}

engine::GameObject* ObjectPooler::ExpandPool(const engine::PrefabRef& go) {
  for (auto& item : itemsToPool) {
    if (item.pooledObject.empty() || item.pooledObject.name != go.name) continue;
    engine::GameObject* copy = MakeCopy(item.pooledObject, pooledObjectParent.get(), item.isEffect, item.templateScale);
    if (!copy) break;
    item.pooledObjects.emplace_back(copy);
    // The new copy is inactive, so this second search succeeds and the two methods do not call
    // each other endlessly. It also detaches, scales and records the copy like any other.
    return ObjectFromPool(go);
  }
  GameLog::LogError("No " + go.name + " object in pool. Returning null");
  return nullptr;
}

engine::GameObject* ObjectPooler::BulletFromPool(const engine::PrefabRef& bd) {
  for (auto& item : BulletsToPool) {
    if (item.pooledBullet.name != bd.name) continue;
    if (engine::GameObject* copy = TakeFree(item.pooledBullets, item.templateScale)) return Taken(copy);
  }
  return nullptr;
}

engine::GameObject* ObjectPooler::ExpandBulletPool(const engine::PrefabRef& bd) {
  for (auto& item : BulletsToPool) {
    if (item.pooledBullet.empty() || item.pooledBullet.name != bd.name) continue;
    engine::GameObject* copy = MakeCopy(item.pooledBullet, BulletParent.get(), false, item.templateScale);
    if (!copy) return nullptr;
    item.pooledBullets.emplace_back(copy);
    return BulletFromPool(bd);
  }
  return nullptr;
}

engine::GameObject* ObjectPooler::FromNetworkPool(const engine::PrefabRef& go, engine::Vector2 pos, float rot,
                                                  bool bullet) {
  // Differs from TakeFree in leaving parent and scale alone, and these copies are not recorded as
  // taken.
  auto takeFrom = [&](std::vector<engine::Ref<engine::GameObject>>& pool) -> engine::GameObject* {
    for (auto& copy : pool) {
      if (!copy || copy->activeInHierarchy()) continue;
      copy->transform()->setPosition(pos);
      copy->transform()->setRotation(rot);
      return copy.get();
    }
    return nullptr;
  };
  // A new copy goes into the first matching item's list. If no item has the name this stays null,
  // and nothing is created.
  std::vector<engine::Ref<engine::GameObject>>* firstPool = nullptr;
  if (bullet) {
    for (auto& item : BulletsToPool) {
      if (item.pooledBullet.name != go.name) continue;
      if (!firstPool) firstPool = &item.networkPool;
      if (engine::GameObject* copy = takeFrom(item.networkPool)) return copy;
    }
  } else {
    for (auto& item : itemsToPool) {
      if (item.pooledObject.name != go.name) continue;
      if (!firstPool) firstPool = &item.networkPool;
      if (engine::GameObject* copy = takeFrom(item.networkPool)) return copy;
    }
  }
  // Only the master client may create room objects; the other device gets nothing here and sees
  // the master's copies through the room service.
  engine::NetworkClient* client = Online::Client();
  engine::NetworkModule* module = engine::NetworkModule::Get();
  if (!client || !module || !firstPool) return nullptr;
  const std::int32_t objectId = client->InstantiateRoomObject(go.name, {pos.x, pos.y}, rot);
  // An id of 0 is treated as no object created, so no view is looked up.
  engine::NetworkView* view = objectId ? module->FindView(objectId) : nullptr;
  if (!view) return nullptr;
  // The object's first view may sit on a child; the copy is the whole object made from the template.
  engine::GameObject* copy = view->transform()->root()->gameObject();
  firstPool->emplace_back(copy);
  return copy;
}

void ObjectPooler::EnableEffect() {
  // Counted before the call, so the callback's number includes the effect just switched on.
  ++activeEffects;
  if (onEffectEnabled) onEffectEnabled(activeEffects);
}

void OnDisablePoolerMessage::OnEnable() {
  if (ObjectPooler::instance) ObjectPooler::instance->EnableEffect();
}

void OnDisablePoolerMessage::OnDisable() {
  // Without a current pooler there is no count to lower.
  if (ObjectPooler::instance) --ObjectPooler::instance->activeEffects;
}

}  // namespace Brawler

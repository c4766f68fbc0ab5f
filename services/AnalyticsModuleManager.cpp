/*
 * Keeps one holder across scene loads through a static pointer: whichever is stored first stays, a
 * later one destroys its own game object in Awake, and lookups made before that search the scenes.
 */
#include "services/AnalyticsModuleManager.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace Brawler {

AnalyticsModuleManager* AnalyticsModuleManager::instance() {
  if (!stored && engine::Engine::Current()) stored = engine::FindObjectOfType<AnalyticsModuleManager>();
  return stored;
}

AnalyticsController* AnalyticsModuleManager::Analytics() {
  AnalyticsModuleManager* holder = instance();
  return holder ? holder->analytics.get() : nullptr;
}

void AnalyticsModuleManager::Awake() {
  if (stored && stored != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  stored = this;
  engine::Object::DontDestroyOnLoad(gameObject());
}

void AnalyticsModuleManager::OnDestroy() {
  // A destroyed duplicate must not clear the survivor's pointer.
  if (stored == this) stored = nullptr;
}

}  // namespace Brawler

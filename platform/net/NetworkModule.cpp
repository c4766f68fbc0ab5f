/*
 * Carries out the room service's spawn, despawn and scene requests with engine objects, and keeps
 * views_, the table from view id to live view. Spawn parks the ids in pending_ and instantiates
 * the template; the first of its views to wake calls Place, which hands out the whole object's ids
 * in one pass. Attaching a view calls back into Remember and detaching it into Forget, so views_
 * follows the client's registry.
 */
#include "platform/net/NetworkModule.h"

#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkView.h"

namespace engine {

NetworkModule::NetworkModule() {
  ComponentRegistry::Register<NetworkView>("NetworkView");
  client_.SetObjectFactory(this);
  client_.SetSceneLoader(this);
}

NetworkModule::~NetworkModule() {
  // Views that outlive the module (the engine frees objects later) must not call back.
  std::vector<NetworkView*> views;
  // Detach calls Forget, which erases from views_, so the detaching loop needs its own list.
  for (const auto& [id, view] : views_) views.push_back(view);
  for (NetworkView* view : views) view->Detach();
}

NetworkModule* NetworkModule::Get() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetModule<NetworkModule>() : nullptr;
}

NetworkView* NetworkModule::FindView(std::int32_t viewId) const {
  const auto found = views_.find(viewId);
  return found == views_.end() ? nullptr : found->second;
}

void NetworkModule::Remember(NetworkView& view, std::int32_t viewId) { views_[viewId] = &view; }

void NetworkModule::Forget(NetworkView& view) {
  // Searched by address, not by id; a view that is not in the table changes nothing.
  for (auto it = views_.begin(); it != views_.end(); ++it) {
    if (it->second == &view) {
      views_.erase(it);
      return;
    }
  }
}

void NetworkModule::Place(NetworkView& view) {
  if (view.Attached()) return;
  if (pending_) {
    // A view of the object being created: the whole object's views get their ids now, in
    // template order, before any of its components can ask.
    AssignPending(*view.transform()->root()->gameObject());
    return;
  }
  if (view.viewId <= 0) return;  // made offline or locally: no id
  if (view.viewId >= NetProtocol::ViewIdsPerActor) {
    Log::Error("Network: scene view id " + std::to_string(view.viewId) + " of " + view.gameObject()->name() +
               " is not below " + std::to_string(NetProtocol::ViewIdsPerActor));
    return;
  }
  view.Attach(*this, view.viewId, 0);
}

bool NetworkModule::AssignPending(GameObject& root) {
  if (!pending_) return false;
  // Emptied before the first Attach, because that runs the receivers' RegisterRpcs, and a view
  // waking from there must not take these ids again.
  const NetworkSpawn spawn = std::move(*pending_);
  pending_.reset();
  const std::vector<NetworkView*> views = root.GetComponentsInChildren<NetworkView>(true);
  if (views.size() != spawn.viewIds.size()) {
    Log::Error("Network: \"" + spawn.templateName + "\" has " + std::to_string(views.size()) + " views, the room has " +
               std::to_string(spawn.viewIds.size()));
    return false;
  }
  for (std::size_t i = 0; i < views.size(); ++i) views[i]->Attach(*this, spawn.viewIds[i], spawn.owner);
  // Attach returns nothing, so a taken id shows only as a view that stayed unattached.
  for (NetworkView* v : views) {
    if (!v->Attached()) return false;
  }
  return true;
}

int NetworkModule::ViewCount(const std::string& templateName) {
  if (const auto found = viewCounts_.find(templateName); found != viewCounts_.end()) return found->second;
  // A missing template is not cached, so one that appears later is still counted.
  if (!Prefabs::Exists(templateName)) return 0;
  // Counted once on a copy that never wakes: made under a switched-off holder.
  GameObject* holder = GameObject::Create("NetworkTemplateProbe");
  holder->SetActive(false);
  int count = 0;
  if (GameObject* probe = Prefabs::Instantiate(templateName, {}, 0.0f, holder->transform())) {
    count = static_cast<int>(probe->GetComponentsInChildren<NetworkView>(true).size());
  }
  Object::DestroyImmediate(holder);
  viewCounts_[templateName] = count;
  return count;
}

bool NetworkModule::Spawn(const NetworkSpawn& spawn) {
  pending_ = spawn;
  GameObject* root =
      Prefabs::Instantiate(spawn.templateName, Vector2{spawn.position.x, spawn.position.y}, spawn.rotation);
  // pending_ is already empty here if a waking view used it up. It is still set when none woke, as
  // in a switched-off template, and the ids are handed out now.
  bool placed = root != nullptr && (!pending_ || AssignPending(*root));
  // After a failed instantiation the ids would otherwise go to the next view that wakes.
  pending_.reset();
  if (root != nullptr && placed) {
    // Place drops the result of AssignPending, so the views are checked again: with ids 5, 6 and 7
    // and 6 already taken, the first and third attach, the second does not, and the spawn fails.
    for (NetworkView* v : root->GetComponentsInChildren<NetworkView>(true)) placed = placed && v->Attached();
  }
  if (!placed) {
    if (root != nullptr) {
      for (NetworkView* v : root->GetComponentsInChildren<NetworkView>(true)) v->Detach();
      Object::Destroy(root);
    }
    return false;
  }
  spawned_[spawn.viewIds.front()] = root;
  return true;
}

void NetworkModule::Despawn(std::int32_t objectId) {
  GameObject* target = nullptr;
  if (const auto found = spawned_.find(objectId); found != spawned_.end()) {
    target = found->second.get();
    spawned_.erase(found);
  } else if (NetworkView* view = FindView(objectId)) {
    target = view->gameObject();  // an object placed in the scene
  }
  if (target == nullptr) return;
  // The ids are free at once; the object itself goes at the end of the frame.
  for (NetworkView* v : target->GetComponentsInChildren<NetworkView>(true)) v->Detach();
  Object::Destroy(target);
}

void NetworkModule::LoadScene(const std::string& sceneName) { load_ = SceneManager::LoadSceneAsync(sceneName); }

// With no load started, the load counts as done and its progress as 1.
bool NetworkModule::IsLoadDone() const { return !load_ || load_->isDone(); }

float NetworkModule::LoadProgress() const { return load_ ? load_->progress() : 1.0f; }

std::string NetworkModule::ActiveSceneName() const {
  const Scene* scene = SceneManager::GetActiveScene();
  return scene ? scene->name() : std::string();
}

}  // namespace engine

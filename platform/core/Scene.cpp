/*
 * Finds, builds, loads and unloads scenes. Load requests wait in a queue until ProcessPending,
 * which holds background loads back for some calls and gives the others to Perform. That unloads
 * the old scenes for a single load, builds the new one through SceneLibrary, wakes its root
 * objects by execution order and raises the events. SceneLibrary's settings are shared by the
 * whole process, while the loaded scenes belong to an engine's SceneManagerState, which the static
 * SceneManager functions reach through Engine::Get().
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "platform/core/Assets.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

namespace engine {

Event<Scene&, LoadSceneMode> SceneManager::sceneLoaded;
Event<const std::string&> SceneManager::sceneFailed;
Event<Scene&> SceneManager::sceneUnloaded;
Event<Scene&> SceneManager::sceneUnloading;

namespace {
struct Library {
  std::unordered_map<std::string, SceneLibrary::Builder> builders;
  SceneLibrary::DataLoader loader;
  std::string folder;
  std::string buildListFile;
  // Unset means not read yet, which differs from an empty list: a file that could not be read
  // leaves an empty list here and is not tried again until SetBuildListFile.
  std::optional<std::vector<std::string>> buildOrder;
};
Library& Lib() {
  static Library lib;
  return lib;
}
std::string ScenePath(const std::string& name) { return SceneLibrary::SceneFolder() + "/" + name + ".json"; }
// Scene names become file names: keep them to plain names.
bool SafeSceneName(const std::string& name) {
  if (name.empty() || name.size() > 128) return false;
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
  if (name == "." || name == "..") return false;
  return true;
}

// Entries left out do not hold a place: ["A", 5, "B"] gives B the index 1.
std::vector<std::string> ReadBuildList(const std::string& path) {
  std::vector<std::string> names;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warning("Scene build list '" + path + "' could not be read: no scene has a build index");
    return names;
  }
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json doc = ParseJson<nlohmann::json>(text.str());
  // The order of the tests matters: on a const document, doc["scenes"] is allowed only once the
  // key is known to exist.
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
    Log::Error("Scene build list '" + path + "': expected {\"scenes\": [...]}");
    return names;
  }
  for (const auto& entry : doc["scenes"]) {
    if (!entry.is_string() || !SafeSceneName(entry.get<std::string>())) {
      Log::Error("Scene build list '" + path + "': an entry that is no scene name is left out");
      continue;
    }
    names.push_back(entry.get<std::string>());
  }
  return names;
}
}  // namespace

int Scene::buildIndex() const { return SceneLibrary::BuildIndex(name_); }

void SceneLibrary::SetBuildOrder(std::vector<std::string> names) { Lib().buildOrder = std::move(names); }
void SceneLibrary::SetBuildListFile(const std::string& path) {
  Lib().buildListFile = path;
  // Forgets the order known so far, even one given to SetBuildOrder, so the next BuildOrder call
  // reads this file.
  Lib().buildOrder.reset();
}
const std::vector<std::string>& SceneLibrary::BuildOrder() {
  Library& lib = Lib();
  if (!lib.buildOrder)
    lib.buildOrder =
        ReadBuildList(lib.buildListFile.empty() ? Assets::Path("Settings/SceneList.json") : lib.buildListFile);
  // SetBuildListFile ends the life of the list referred to here, so callers should not keep the
  // reference.
  return *lib.buildOrder;
}
int SceneLibrary::BuildIndex(const std::string& name) {
  const auto& order = BuildOrder();
  const auto it = std::find(order.begin(), order.end(), name);
  // A name listed twice has the index of its first entry; an unlisted one has -1.
  return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}
std::string SceneLibrary::SceneAt(int buildIndex) {
  const auto& order = BuildOrder();
  return buildIndex >= 0 && buildIndex < static_cast<int>(order.size()) ? order[static_cast<size_t>(buildIndex)] : "";
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  Engine* e = Engine::Current();
  if (!e) return out;
  for (const auto& go : e->objects()) {
    // The engine's list mixes the objects of all scenes, hence the filter. Objects marked for
    // destruction are skipped, so Unload has to gather those itself.
    if (!go->transform()->parent() && go->scene() == this && !go->IsDestroyRequested()) out.push_back(go.get());
  }
  return out;
}

// ----------------------------------------------------------------------------------------------

void SceneLibrary::RegisterBuilder(const std::string& name, Builder builder) {
  Lib().builders[name] = std::move(builder);
}
void SceneLibrary::UnregisterBuilder(const std::string& name) { Lib().builders.erase(name); }
void SceneLibrary::SetDataLoader(DataLoader loader) { Lib().loader = std::move(loader); }
void SceneLibrary::SetSceneFolder(const std::string& folder) { Lib().folder = folder; }
std::string SceneLibrary::SceneFolder() { return Lib().folder.empty() ? Assets::Path("scenes") : Lib().folder; }

bool SceneLibrary::Exists(const std::string& name) {
  if (Lib().builders.count(name)) return true;
  if (!SafeSceneName(name)) return false;
  std::error_code ec;
  // With the error code, a lookup that fails counts as a missing file instead of throwing.
  return std::filesystem::is_regular_file(ScenePath(name), ec);
}

// Looks in the same order as Exists, so a builder wins over a file of the same name. On failure it
// returns false without removing what was already put into the scene.
bool SceneLibrary::Build(const std::string& name, Scene& scene) {
  auto it = Lib().builders.find(name);
  if (it != Lib().builders.end()) {
    try {
      it->second(scene);
    } catch (const std::exception& e) {
      Log::Error("Scene '" + name + "' failed to build: " + e.what());
      return false;
    }
    return true;
  }
  if (!SafeSceneName(name)) {
    Log::Error("Scene name '" + name + "' is not a plain name");
    return false;
  }
  // A data loader, once set, takes the place of TemplateLoader for every scene file.
  if (Lib().loader) return Lib().loader(ScenePath(name), scene);
  return TemplateLoader::LoadSceneFile(ScenePath(name), scene);
}

// ----------------------------------------------------------------------------------------------

SceneManagerState::SceneManagerState(Engine& engine) : engine_(engine) {
  // Kept outside scenes_, so a single load, which unloads what is in that list, does not touch it.
  // Its handle -1 is not drawn from nextHandle_.
  persistent_ = std::make_unique<Scene>();
  persistent_->name_ = "DontDestroyOnLoad";
  persistent_->handle_ = -1;
  persistent_->loaded_ = true;
  // An unnamed scene is there from the start, so objects made before the first load have an active
  // scene.
  auto first = std::make_unique<Scene>();
  first->handle_ = nextHandle_++;
  first->loaded_ = true;
  active_ = first.get();
  scenes_.push_back(std::move(first));
}

SceneManagerState::~SceneManagerState() = default;

// Nothing is loaded here. A null op marks a plain load, which runs at the next ProcessPending
// without the background wait.
void SceneManagerState::RequestLoad(const std::string& name, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op) {
  if (op) op->sceneName_ = name;
  pending_.push_back({name, mode, std::move(op)});
}

void SceneManagerState::ProcessPending() {
  if (pending_.empty()) return;
  // The queue is emptied first because Perform raises events, and a listener may request another
  // load: that would grow the vector being walked. Such a request waits for the next call.
  auto batch = std::move(pending_);
  pending_.clear();
  std::vector<Request> keep;
  bool asyncInFront = false;  // background loads go one at a time, in order
  for (auto& r : batch) {
    if (r.op) {
      // Just the first background load advances in a call. Plain loads do not look at this flag
      // and so overtake the waiting ones.
      if (asyncInFront) {
        keep.push_back(std::move(r));
        continue;
      }
      asyncInFront = true;
      r.op->framesWaited++;
      // Counting from 0, three calls show 0.3, 0.6 and 0.9, and the third may perform the load.
      // While allowSceneActivation is off, progress stays at 0.9 and the background loads behind
      // it wait too.
      r.op->progress_ = std::min(0.9f, 0.3f * static_cast<float>(r.op->framesWaited));
      if (r.op->framesWaited < 3 || !r.op->allowSceneActivation) {
        keep.push_back(std::move(r));
        continue;
      }
    }
    Perform(r);
  }
  // Loads requested while these ran come after the ones still waiting.
  for (auto& r : pending_) keep.push_back(std::move(r));
  pending_ = std::move(keep);
}

void SceneManagerState::Perform(const Request& r) {
  // Checked before anything is unloaded, so a wrong name leaves the current scenes as they are.
  // The operation is still completed, or its waiters would never hear of it.
  if (!SceneLibrary::Exists(r.name)) {
    Log::Error("Scene '" + r.name + "' does not exist");
    if (r.op) {
      r.op->succeeded_ = false;
      r.op->progress_ = 1.0f;
      r.op->done_ = true;
      r.op->completed.Invoke(*r.op);
    }
    return;
  }
  if (r.mode == LoadSceneMode::Single) {
    std::vector<Scene*> old;
    for (auto& s : scenes_) old.push_back(s.get());
    for (Scene* s : old) Unload(s);
    // Drop the empty stand-in scene that unloading the last one left behind.
    std::erase_if(scenes_,
                  [](const std::unique_ptr<Scene>& s) { return s->name_.empty() && s->GetRootGameObjects().empty(); });
    active_ = nullptr;
  }
  auto fresh = std::make_unique<Scene>();
  Scene* scene = fresh.get();
  scene->name_ = r.name;
  scene->handle_ = nextHandle_++;
  scenes_.push_back(std::move(fresh));
  // An additive load leaves the active scene alone unless there is none.
  if (r.mode == LoadSceneMode::Single || !active_) active_ = scene;

  ++building_;
  // Saved and put back rather than cleared, so a build that runs inside another returns the target
  // to the outer one.
  Scene* previousTarget = buildTarget_;
  buildTarget_ = scene;
  bool built = SceneLibrary::Build(r.name, *scene);
  buildTarget_ = previousTarget;
  --building_;
  // A failed build does not end the load: whatever was made is still woken, and sceneLoaded
  // follows sceneFailed.
  if (!built) {
    Log::Error("Scene '" + r.name + "' loaded with errors");
    SceneManager::sceneFailed.Invoke(r.name);
  }

  // Objects holding early components (a lower execution order) wake first. The trees are walked in
  // place: a list of each object's components below it would be made and dropped for every object.
  auto roots = scene->GetRootGameObjects();
  // Finds the lowest order in a whole tree; the lambda receives itself as `self` to recurse.
  // Starting from 0, a tree with orders 50 and -100 yields -100, and one with just 50 yields 0, so
  // late components do not hold their root back.
  auto earliest = [](auto& self, const GameObject* go, int order) -> int {
    go->ForEachComponent<Component>([&order](Component* c) { order = std::min(order, c->ExecutionOrder()); });
    for (const Transform* child : go->transform()->children()) order = self(self, child->gameObject(), order);
    return order;
  };
  std::vector<std::pair<int, GameObject*>> ordered;
  ordered.reserve(roots.size());
  for (GameObject* root : roots) ordered.emplace_back(earliest(earliest, root, 0), root);
  // Stable, so roots with equal orders wake in the order GetRootGameObjects gave them.
  std::stable_sort(ordered.begin(), ordered.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [order, root] : ordered) engine_.FinishLoading(root);
  // Set after the roots have woken but before the event, so a sceneLoaded listener can already
  // pass this scene to SetActive, which refuses one that is not loaded.
  scene->loaded_ = true;
  SceneManager::sceneLoaded.Invoke(*scene, r.mode);
  if (r.op) {
    r.op->progress_ = 1.0f;
    r.op->done_ = true;
    r.op->completed.Invoke(*r.op);
  }
}

// The pointer is compared with the listed scenes and not followed, so null or a scene that is no
// longer listed just gives false.
bool SceneManagerState::SetActive(Scene* scene) {
  for (auto& s : scenes_) {
    if (s.get() == scene && s->loaded_) {
      active_ = scene;
      return true;
    }
  }
  return false;
}

// The order is a promise to listeners: modules and sceneUnloading still find the objects alive,
// while sceneUnloaded comes when they are gone but the Scene itself can still be read.
void SceneManagerState::Unload(Scene* scene) {
  for (auto& m : engine_.modules()) m->OnSceneUnloading(*scene);
  SceneManager::sceneUnloading.Invoke(*scene);
  engine_.DestroyImmediate(scene->GetRootGameObjects());
  // Objects already marked for destruction still belong to the scene: free them too.
  std::vector<GameObject*> rest;
  // Roots are enough, as children go with their parents. They are collected first so that the walk
  // over the engine's list is over before any is destroyed.
  for (const auto& go : engine_.objects())
    if (!go->transform()->parent() && go->scene() == scene) rest.push_back(go.get());
  engine_.DestroyImmediate(rest);
  scene->loaded_ = false;
  SceneManager::sceneUnloaded.Invoke(*scene);
  for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
    if (it->get() == scene) {
      // Erasing frees the Scene, so active_ must not go on pointing to it, and `scene` is not to
      // be used after this loop.
      if (active_ == scene) active_ = nullptr;
      scenes_.erase(it);
      break;
    }
  }
  // The scene that has been in the list longest takes over.
  if (!active_ && !scenes_.empty()) active_ = scenes_.front().get();
  if (!active_) {
    // There is always an active scene for new objects to go to.
    auto empty = std::make_unique<Scene>();
    empty->handle_ = nextHandle_++;
    empty->loaded_ = true;
    active_ = empty.get();
    scenes_.push_back(std::move(empty));
  }
}

// Tear-down of everything: queued loads are dropped, and unlike Unload this raises no SceneManager
// events and keeps the Scene entries in the list. Persistent objects go last, so they are still
// there while the other scenes' objects are destroyed.
void SceneManagerState::UnloadAll() {
  pending_.clear();
  std::vector<Scene*> all;
  for (auto& s : scenes_) all.push_back(s.get());
  for (Scene* s : all) {
    for (auto& m : engine_.modules()) m->OnSceneUnloading(*s);
    for (GameObject* root : s->GetRootGameObjects()) engine_.DestroyImmediate(root);
  }
  for (auto& m : engine_.modules()) m->OnSceneUnloading(*persistent_);
  for (GameObject* root : persistent_->GetRootGameObjects()) engine_.DestroyImmediate(root);
}

// ----------------------------------------------------------------------------------------------

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  Engine::Get().scenes().RequestLoad(name, mode, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  // The queue shares the operation with the caller, so the load goes on even if the caller drops
  // it.
  Engine::Get().scenes().RequestLoad(name, mode, op);
  return op;
}

void SceneManager::UnloadScene(const std::string& name) {
  // Takes effect within this call, unlike a load. An unknown name does nothing.
  if (Scene* s = GetSceneByName(name)) Engine::Get().scenes().Unload(s);
}

Scene* SceneManager::GetActiveScene() { return Engine::Get().scenes().active(); }

Scene* SceneManager::GetSceneByName(const std::string& name) {
  // If several loaded scenes have this name, the first in the list is returned.
  for (auto& s : Engine::Get().scenes().loaded())
    if (s->name() == name) return s.get();
  return nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) { return Engine::Get().scenes().SetActive(scene); }

void SceneManager::MoveGameObjectToScene(GameObject* go, Scene* scene) {
  // Only a root can be moved; a child, a null argument or a scene that is not loaded makes the
  // call do nothing.
  if (!go || !scene || !scene->isLoaded() || go->transform()->parent()) return;
  Engine::Get().MoveToScene(go, scene);
}

int SceneManager::sceneCount() { return static_cast<int>(Engine::Get().scenes().loaded().size()); }

}  // namespace engine

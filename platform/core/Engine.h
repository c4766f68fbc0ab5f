#pragma once
// The engine: it owns every game object, runs the frame loop and the routine scheduler, and hosts
// the modules (physics, drawing, input, sound, network) that plug into the loop.
//
// One frame:
//   input (modules) -> fixed steps [FixedUpdate, physics step and contact callbacks (modules),
//   routines waiting for the step] -> Update -> delayed calls -> routines -> LateUpdate ->
//   render (modules) -> end-of-frame routines -> deferred destroys -> pending scene loads.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace engine {

class Scene;
class SceneManagerState;

/// A part of the platform that plugs into the frame loop.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  /// Start of the frame: read input.
  virtual void OnFrameStart() {}
  /// One physics step of `dt` seconds, with its contact callbacks.
  virtual void OnPhysicsStep(float /*dt*/) {}
  /// After LateUpdate: draw.
  virtual void OnRender() {}
  /// A scene's objects are about to be destroyed.
  virtual void OnSceneUnloading(Scene& /*scene*/) {}
  /// A game object is about to be freed.
  virtual void OnObjectDestroyed(GameObject& /*object*/) {}
  /// The application gained or lost focus (sent before the components hear of it).
  virtual void OnApplicationFocus(bool /*focused*/) {}
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine of this process (the most recently made one that is still alive).
  static Engine* Current();
  static Engine& Get();

  /// Told of every exception a component's callback or routine threw (where, what) after the log
  /// line; the frame goes on. The crash reports fill it in.
  static inline std::function<void(const std::string&, const std::string&)> onComponentException;

  /// Runs one frame of `unscaledDelta` real seconds.
  void Frame(float unscaledDelta);
  /// Runs `count` frames of `dt` each (tests and headless runs).
  void RunFrames(int count, float dt);

  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }

  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  bool headless() const { return headless_; }
  void setHeadless(bool h) { headless_ = h; }

  // --- Modules ---
  template <class T, class... Args>
  T* AddModule(Args&&... args) {
    auto m = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = m.get();
    modules_.push_back(std::move(m));
    auto known = std::find_if(moduleIndex_.begin(), moduleIndex_.end(),
                              [](const auto& entry) { return *entry.first == typeid(T); });
    if (known != moduleIndex_.end())
      known->second = raw;  // the newer of two alike is the one found
    else
      moduleIndex_.emplace_back(&typeid(T), raw);
    return raw;
  }
  const std::vector<std::unique_ptr<EngineModule>>& modules() const { return modules_; }
  template <class T>
  T* GetModule() const {
    // A handful of modules, asked for many times a frame: a short list compared by identity first
    // (hashing a type hashes its name).
    for (const auto& [type, module] : moduleIndex_)
      if (type == &typeid(T)) return static_cast<T*>(module);
    for (const auto& [type, module] : moduleIndex_)
      if (*type == typeid(T)) return static_cast<T*>(module);
    return nullptr;
  }

  // --- Objects ---
  GameObject* CreateObject(const std::string& name, Transform* parent, bool loading = false);
  /// Every object in creation order. Objects being destroyed may still be listed for the rest of the
  /// frame: skip those whose IsDestroyRequested() is true.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  void Destroy(Object* object, float delay);
  void DestroyImmediate(Object* object);
  /// Destroys each object at once, as DestroyImmediate does one by one, and drops them from the
  /// object list once at the end (a scene's unload: each drop walks the whole list).
  void DestroyImmediate(const std::vector<GameObject*>& objects);
  void DontDestroyOnLoad(GameObject* object);
  /// A root object now belongs to `scene` (SceneManager::MoveGameObjectToScene checks the call).
  void MoveToScene(GameObject* root, Scene* scene);
  /// The first enabled component of type T on an object active in the hierarchy; with
  /// `includeInactive`, any component of type T on any object.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  /// Grows whenever what the object searches could answer changes: an object or component comes or
  /// goes (or is marked for destruction), is switched on or off, or finishes loading. A caller may
  /// keep a search's answer while the number stays the same.
  unsigned long searchVersion() const { return searchVersion_; }
  /// Like searchVersion(), but grows only when what FindObjectsOfType<T>() finds could change: a
  /// T is added, switched on or off or marked for destruction, or an object holding one is switched
  /// on or off, marked for destruction or finishes loading. The first call for a T starts watching
  /// that type; a caller keeps its answer while the number stays the same.
  template <class T>
  unsigned long searchVersionOf();
  /// Grows whenever a transform is given another parent: with searchVersionOf, what a tree holds
  /// (the pictures under a fighter) is known to be the same while neither number moved.
  unsigned long parentChanges() const { return parentChanges_; }
  void NoteParentChange() { ++parentChanges_; }
  /// Grows whenever an object is given another layer: the physics queries keep each collider's layer
  /// beside its shapes while it stays.
  unsigned long layerChanges() const { return layerChanges_; }
  void NoteLayerChange() { ++layerChanges_; }
  /// Grows whenever an object's contactCallbacks() changes (a component that takes contact
  /// callbacks came, or one went): the physics layer keeps which contacts nobody takes while it stays.
  unsigned long contactCallbacksVersion() const { return contactCallbacksVersion_; }
  void NoteContactCallbacksChanged() { ++contactCallbacksVersion_; }

  /// Finishes building an object tree made from a template: wakes and enables it when active.
  void FinishLoading(GameObject* root);

  // --- Lifecycle plumbing used by GameObject and Component ---
  void OnComponentAdded(Component* c);
  void OnComponentEnabledChanged(Component* c);
  void OnActiveChanged(GameObject* go, bool wasActiveInHierarchy);

  // --- Routines and delayed calls ---
  Coroutine StartCoroutine(Component* owner, Routine routine);
  void StopCoroutine(const Coroutine& c);
  void StopAllCoroutines(Component* owner);
  void AddInvoke(Component* owner, const std::string& name, float delay, float rate, std::function<void()> call);
  void CancelInvoke(Component* owner, const std::string* name);
  bool IsInvoking(const Component* owner, const std::string* name) const;

  /// Calls a callback, catching and logging what it throws (the game goes on).
  template <class F>
  void SafeCall(Component* c, const char* callback, F&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      ReportException(c, callback, e.what());
    } catch (...) {
      ReportException(c, callback, "unknown exception");
    }
  }
  void ReportException(Component* c, const char* callback, const char* what);

  /// Application focus (window focus, or a script): sends OnApplicationFocus/OnApplicationPause.
  void SetApplicationFocus(bool focused);
  bool applicationFocused() const { return focused_; }

  SceneManagerState& scenes() { return *scenes_; }
  /// Sends OnApplicationQuit to every live component (the app calls it before it stops).
  void NotifyQuit();
  /// Records what a suspending routine waits for (used by the awaitables).
  void PrepareWait(CoroutineState& s, WaitKind kind, double value);
  size_t routineCount() const { return routines_.size(); }

 private:
  struct InvokeEntry {
    Component* owner;
    std::string name;
    double due;
    float rate;  // <= 0: once
    std::function<void()> call;
    bool cancelled = false;
  };
  struct PendingDestroy {
    std::shared_ptr<ObjectHandle> handle;
    double due;
  };

  void WakeHierarchy(GameObject* go);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void DisableHierarchy(GameObject* go);
  void RunStarts();
  void RunFixedUpdates();
  void RunPhase(void (Component::*callback)(), const char* name, int phase);
  void MergePending();
  /// The live components in the update order (for the rare calls sent to every one).
  std::vector<Component*> LiveInOrder();
  void ResumeRoutines(WaitKind phase);
  bool IsReady(const CoroutineState& s, WaitKind phase) const;
  void CompactRoutines();
  void Resume(const std::shared_ptr<CoroutineState>& s);
  void ProcessInvokes();
  void ProcessDestroys(bool all);
  void FreeObject(GameObject* go);
  void CompactObjects();
  void FreeComponent(Component* c);
  void DestroyNow(Object* object);
  void DestroyTree(GameObject* go);
  void NoteSearchChange(Component* c);
  void NoteSearchChange(GameObject* go, bool withChildren);

  TimeState time_;
  bool quitRequested_ = false;
  bool headless_ = false;
  bool focused_ = true;
  long nextSequence_ = 0;
  unsigned long searchVersion_ = 0;
  unsigned long parentChanges_ = 0;
  unsigned long layerChanges_ = 0;
  unsigned long contactCallbacksVersion_ = 1;
  // The component types whose searches a caller keeps (searchVersionOf): each counts the changes
  // that touched a component of its type. Usually one or two, so a list.
  struct SearchWatch {
    const std::type_info* type;
    bool (*isA)(Component*);
    unsigned long version;
  };
  std::vector<SearchWatch> searchWatches_;
  // For each component type met, which watches it falls under (bit i: searchWatches_[i]) and how
  // many of the watches it was tested against: a reload notes thousands of components, of a few
  // hundred types, against every watch.
  struct WatchesOfType {
    std::uint64_t matched = 0;
    std::size_t tested = 0;
  };
  std::unordered_map<const std::type_info*, WatchesOfType> watchesOfType_;
  long fixedStepCounter_ = 0;
  size_t retiredCount_ = 0;
  long endOfFrameCounter_ = 0;

  std::vector<std::unique_ptr<EngineModule>> modules_;
  std::vector<std::pair<const std::type_info*, EngineModule*>> moduleIndex_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  template <class T>
  T* As(Component* c) const {
    return ComponentCast<T>(c);
  }
  // The merged live components, in no order (one going off takes the last one's place); those
  // enabled since the last merge wait in pendingLive_.
  std::vector<Component*> live_;
  std::vector<Component*> pendingLive_;
  // For each per-frame callback (bit 1 << index), the live components whose type fills it in,
  // sorted by (order, sequence): a slot is nulled when its component goes off, and the list is made
  // again only when one joins it or its gaps grow to a quarter of it.
  std::vector<Component*> phaseLive_[3];
  std::uint32_t phaseGaps_[3] = {};
  std::vector<Component*> pendingStart_;

  std::vector<std::shared_ptr<CoroutineState>> routines_;
  std::vector<InvokeEntry> invokes_;
  std::vector<PendingDestroy> destroys_;
  std::unique_ptr<SceneManagerState> scenes_;
  Engine* previous_ = nullptr;
};

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  for (const auto& go : objects_) {
    if (go->IsDestroyRequested()) continue;
    if (!includeInactive && !go->activeInHierarchy()) continue;
    for (const auto& c : go->components()) {
      if (c->IsDestroyRequested()) continue;
      if (auto* t = As<T>(c.get())) {
        if (includeInactive || c->enabled()) return t;
      }
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& go : objects_) {
    if (go->IsDestroyRequested()) continue;
    if (!includeInactive && !go->activeInHierarchy()) continue;
    for (const auto& c : go->components()) {
      if (c->IsDestroyRequested()) continue;
      if (auto* t = As<T>(c.get())) {
        if (includeInactive || c->enabled()) out.push_back(t);
      }
    }
  }
  return out;
}

template <class T>
unsigned long Engine::searchVersionOf() {
  static_assert(std::is_base_of_v<Component, T> && !std::is_base_of_v<T, Transform>,
                "watch a component type other than Transform and its bases");
  // Asked several times a frame: by identity first, as the modules are (comparing types by name
  // calls strcmp for each watch).
  for (const SearchWatch& w : searchWatches_)
    if (w.type == &typeid(T)) return w.version;
  for (const SearchWatch& w : searchWatches_)
    if (*w.type == typeid(T)) return w.version;
  searchWatches_.push_back({&typeid(T), [](Component* c) { return ComponentCast<T>(c) != nullptr; }, 0});
  return 0;
}

/// Shorthands for the current engine's searches.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return Engine::Get().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Engine::Get().FindObjectsOfType<T>(includeInactive);
}

/// Application-wide settings and actions.
class Application {
 public:
  static void Quit();
  static bool isFocused();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static int vSyncCount();
  static void SetVSyncCount(int count);
  /// Keep the screen awake (-1 = never sleep, as phones say).
  static int sleepTimeout();
  static void SetSleepTimeout(int value);
};

}  // namespace engine

#include "platform/core/Engine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/core/ComponentCast.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace engine {
namespace {
Engine*& CurrentEngine() {
  static Engine* current = nullptr;
  return current;
}

bool LiveOrder(const Component* a, const Component* b);
}  // namespace

// Internal access to private component state, kept in one place.
struct ComponentAccess {
  static bool& awoken(Component* c) { return c->awoken_; }
  static bool& started(Component* c) { return c->started_; }
  static bool& live(Component* c) { return c->live_; }
  static bool& destroyed(Component* c) { return c->destroyed_; }
  static long& sequence(Component* c) { return c->sequence_; }
  static size_t& liveSlot(Component* c) { return c->liveSlot_; }
  static unsigned char phases(const Component* c) { return c->updatePhases_; }
  static std::uint32_t& phaseSlot(Component* c, int phase) { return c->phaseSlots_[phase]; }
  static bool enabledSelf(const Component* c) { return c->enabled_; }
  static bool& startedRoutine(Component* c) { return c->startedRoutine_; }
};

namespace {
bool LiveOrder(const Component* a, const Component* b) {
  int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
  if (oa != ob) return oa < ob;
  return ComponentAccess::sequence(const_cast<Component*>(a)) < ComponentAccess::sequence(const_cast<Component*>(b));
}

// Walks the tree under `root` depth first: `visit(go)` handles an object and says whether to go on into
// its children, which are walked as they were once it returned (an Awake may add or move children).
// The lists of the objects on the way down lie one after another on one stack rather than in a copy
// each: a template's tree is walked with one allocation at most.
template <class Visit>
void WalkTree(GameObject* root, const Visit& visit) {
  std::vector<Transform*> stack;
  auto walk = [&visit, &stack](auto& self, GameObject* go) -> void {
    if (!visit(go)) return;
    const std::vector<Transform*>& children = go->transform()->children();
    if (children.empty()) return;
    const size_t first = stack.size();
    stack.insert(stack.end(), children.begin(), children.end());
    const size_t end = stack.size();
    for (size_t i = first; i < end; ++i) self(self, stack[i]->gameObject());
    stack.resize(first);
  };
  walk(walk, root);
}
}  // namespace

Engine::Engine() : scenes_(std::make_unique<SceneManagerState>(*this)) {
  previous_ = CurrentEngine();
  CurrentEngine() = this;
  // Ids seed random draws (a fist's dice, particles) and order contact pairs: an engine that is the
  // only one numbers its objects from 1, so a run replays alike whatever ran before it in the process.
  if (!previous_) Object::RestartInstanceIds();
}

Engine::~Engine() {
  CurrentEngine() = this;  // tear-down callbacks still see this engine
  scenes_->UnloadAll();
  // Anything left (objects made outside scenes) goes too, roots first.
  while (!objects_.empty()) {
    GameObject* root = objects_.back()->transform()->root()->gameObject();
    DestroyTree(root);
    CompactObjects();
  }
  routines_.clear();
  invokes_.clear();
  while (!modules_.empty()) modules_.pop_back();
  CurrentEngine() = previous_;
}

Engine* Engine::Current() { return CurrentEngine(); }

Engine& Engine::Get() {
  Engine* e = CurrentEngine();
  if (!e) throw std::logic_error("no engine is running");
  return *e;
}

// ----------------------------------------------------------------------------------------------
// The frame loop.

void Engine::RunFrames(int count, float dt) {
  for (int i = 0; i < count && !quitRequested_; ++i) Frame(dt);
}

void Engine::Frame(float unscaledDelta) {
  if (!(unscaledDelta >= 0.0f)) unscaledDelta = 0.0f;
  TimeState& t = time_;
  ++t.frameCount;
  t.unscaledDeltaTime = unscaledDelta;
  t.unscaledTime += unscaledDelta;
  t.realtime += unscaledDelta;
  t.deltaTime = std::min(unscaledDelta, t.maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;

  for (auto& m : modules_) m->OnFrameStart();

  // Fixed steps catch the fixed time up with the game time.
  t.fixedAccumulator += t.deltaTime;
  const double step = t.fixedDeltaTime;
  int maxSteps = static_cast<int>(std::ceil(t.maximumDeltaTime * std::max(t.timeScale, 0.0f) / step)) + 1;
  const float frameDelta = t.deltaTime;
  const double frameTime = t.time;
  while (t.fixedAccumulator >= step - 1e-9 && maxSteps-- > 0) {
    t.fixedAccumulator -= step;
    t.fixedTime += step;
    t.inFixedTimeStep = true;
    t.deltaTime = t.fixedDeltaTime;
    t.time = t.fixedTime;
    RunStarts();
    RunPhase(&Component::FixedUpdate, "FixedUpdate", 0);
    for (auto& m : modules_) m->OnPhysicsStep(t.fixedDeltaTime);
    ++fixedStepCounter_;
    ResumeRoutines(WaitKind::FixedStep);
    t.inFixedTimeStep = false;
    t.deltaTime = frameDelta;
    t.time = frameTime;
  }
  if (maxSteps < 0) t.fixedAccumulator = 0.0;  // too far behind: drop the rest

  RunStarts();
  RunPhase(&Component::Update, "Update", 1);
  ProcessInvokes();
  ResumeRoutines(WaitKind::NextFrame);
  RunPhase(&Component::LateUpdate, "LateUpdate", 2);
  for (auto& m : modules_) m->OnRender();
  ++endOfFrameCounter_;
  ResumeRoutines(WaitKind::EndOfFrame);
  ProcessDestroys(false);
  scenes_->ProcessPending();
  CompactRoutines();
}

void Engine::ReportException(Component* c, const char* callback, const char* what) {
  std::string where = c ? c->TypeName() : std::string("?");
  std::string object = c && c->gameObject() ? c->gameObject()->name() : std::string("?");
  Log::Error(std::string("Exception in ") + callback + " of " + where + " on '" + object + "': " + what);
  if (onComponentException) {
    // A listener that throws itself must not take the frame down.
    try {
      onComponentException(std::string(callback) + " of " + where + " on '" + object + "'", what);
    } catch (...) {
      Log::Error("the exception listener failed");
    }
  }
}

// A phase's list is kept sorted by LiveOrder, a strict order (each component has its own
// sequence): the newly enabled are sorted among themselves and each goes where a binary search puts
// it, which is the order one sort of them all would give. The gaps left by components gone off are
// skipped by the phases and closed when the list is made again.
void Engine::MergePending() {
  bool gapsDue = false;
  for (int p = 0; p < 3; ++p) gapsDue = gapsDue || phaseGaps_[p] * 4 > phaseLive_[p].size();
  if (pendingLive_.empty() && !gapsDue) return;
  std::vector<Component*> fresh;
  fresh.reserve(pendingLive_.size());
  for (Component* c : pendingLive_)
    if (c && ComponentAccess::live(c)) fresh.push_back(c);
  pendingLive_.clear();
  std::sort(fresh.begin(), fresh.end(), LiveOrder);
  for (Component* c : fresh) {
    ComponentAccess::liveSlot(c) = live_.size();
    live_.push_back(c);
  }
  std::vector<Component*> joining;
  for (int p = 0; p < 3; ++p) {
    std::vector<Component*>& list = phaseLive_[p];
    joining.clear();
    for (Component* c : fresh)
      if (ComponentAccess::phases(c) & (1 << p)) joining.push_back(c);
    if (joining.empty() && phaseGaps_[p] * 4 <= list.size()) continue;
    std::erase(list, nullptr);
    if (!joining.empty()) {
      std::vector<Component*> merged;
      merged.reserve(list.size() + joining.size());
      auto from = list.begin();
      for (Component* c : joining) {
        auto to = std::upper_bound(from, list.end(), c, LiveOrder);
        merged.insert(merged.end(), from, to);
        merged.push_back(c);
        from = to;
      }
      merged.insert(merged.end(), from, list.end());
      list = std::move(merged);
    }
    for (size_t i = 0; i < list.size(); ++i) ComponentAccess::phaseSlot(list[i], p) = static_cast<std::uint32_t>(i);
    phaseGaps_[p] = 0;
  }
}

std::vector<Component*> Engine::LiveInOrder() {
  MergePending();
  std::vector<Component*> ordered = live_;
  std::sort(ordered.begin(), ordered.end(), LiveOrder);
  return ordered;
}

// Calls `callback` on the live components whose type fills it in (the others' are empty), in the
// update order. Components switched on during the phase wait for the next one.
void Engine::RunPhase(void (Component::*callback)(), const char* name, int phase) {
  MergePending();
  const std::vector<Component*>& list = phaseLive_[phase];
  const size_t n = list.size();
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    // The components lie far apart: the one two places on is fetched while this one runs (its
    // table of calls and its live flag, which the test below reads, lie on different lines).
    if (i + 2 < list.size())
      if (Component* next = list[i + 2]) {
        __builtin_prefetch(next);
        __builtin_prefetch(&ComponentAccess::live(next));
      }
    Component* c = list[i];
    if (!c || !ComponentAccess::live(c)) continue;
    SafeCall(c, name, [c, callback] { (c->*callback)(); });
  }
}

void Engine::RunStarts() {
  // Each waiting component's place in the update order is read once: a round's start brings a
  // thousand components, most of them gone off already, and the sort compared each many times.
  struct Due {
    int order;
    long sequence;
    Component* c;
  };
  std::vector<Due> batch;
  while (!pendingStart_.empty()) {
    batch.clear();
    batch.reserve(pendingStart_.size());
    for (Component* c : pendingStart_)
      batch.push_back({c ? c->ExecutionOrder() : 0, c ? ComponentAccess::sequence(c) : 0, c});
    pendingStart_.clear();
    std::stable_sort(batch.begin(), batch.end(), [](const Due& a, const Due& b) {
      if (!a.c || !b.c) return a.c != nullptr && b.c == nullptr;
      if (a.order != b.order) return a.order < b.order;
      return a.sequence < b.sequence;
    });
    for (const Due& due : batch) {
      Component* c = due.c;
      if (!c || !ComponentAccess::live(c) || ComponentAccess::started(c)) continue;
      ComponentAccess::started(c) = true;
      SafeCall(c, "Start", [c] { c->Start(); });
    }
  }
}

// ----------------------------------------------------------------------------------------------
// Objects and the component lifecycle.

GameObject* Engine::CreateObject(const std::string& name, Transform* parent, bool loading) {
  auto owned = std::unique_ptr<GameObject>(new GameObject());
  GameObject* go = owned.get();
  go->setName(name);
  // Made as every component is, so that frame and contact callbacks a transform leaves empty are
  // never called on it (every object has one: each contact on any object went through them).
  auto transform = MakeComponent<Transform>();
  go->transform_ = transform.get();
  // Room for the transform and the few components most objects get, so that adding them grows the
  // list once rather than at the second and third.
  go->components_.reserve(4);
  go->AttachComponent(transform.get());
  ComponentAccess::awoken(transform.get()) = true;
  ComponentAccess::started(transform.get()) = true;
  ComponentAccess::sequence(transform.get()) = nextSequence_++;
  go->components_.push_back(std::move(transform));
  go->loading_ = loading || scenes_->building() || (parent && parent->gameObject()->loading_);
  go->index_ = objects_.size();
  objects_.push_back(std::move(owned));
  ++searchVersion_;
  if (parent) {
    go->transform_->parent_ = parent;
    parent->children_.push_back(go->transform_);
    go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
  } else {
    go->scene_ = scenes_->buildTarget() ? scenes_->buildTarget() : scenes_->active();
    go->activeInHierarchy_ = true;
  }
  return go;
}

void Engine::OnComponentAdded(Component* c) {
  ++searchVersion_;
  NoteSearchChange(c);
  ComponentAccess::sequence(c) = nextSequence_++;
  GameObject* go = c->gameObject();
  if (go->loading_ || !go->activeInHierarchy_) return;
  ComponentAccess::awoken(c) = true;
  SafeCall(c, "Awake", [c] { c->Awake(); });
  if (ComponentAccess::enabledSelf(c) && go->activeInHierarchy_ && !c->IsDestroyRequested()) EnableComponent(c);
}

void Engine::OnComponentEnabledChanged(Component* c) {
  ++searchVersion_;
  NoteSearchChange(c);
  GameObject* go = c->gameObject();
  if (go->loading_ || ComponentAccess::destroyed(c)) return;
  if (ComponentAccess::enabledSelf(c)) {
    if (go->activeInHierarchy_ && ComponentAccess::awoken(c)) EnableComponent(c);
  } else {
    DisableComponent(c);
  }
}

void Engine::OnActiveChanged(GameObject* go, bool wasActiveInHierarchy) {
  ++searchVersion_;
  NoteSearchChange(go, true);
  if (go->loading_) return;
  if (wasActiveInHierarchy && !go->activeInHierarchy_)
    DisableHierarchy(go);
  else if (!wasActiveInHierarchy && go->activeInHierarchy_)
    WakeHierarchy(go);
}

void Engine::WakeHierarchy(GameObject* root) {
  WalkTree(root, [this](GameObject* go) {
    if (!go->activeInHierarchy_ || go->IsDestroyRequested()) return false;
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component* c = go->components_[i].get();
      if (c->IsDestroyRequested()) continue;
      if (!ComponentAccess::awoken(c)) {
        ComponentAccess::awoken(c) = true;
        SafeCall(c, "Awake", [c] { c->Awake(); });
      }
      if (!go->activeInHierarchy_) return false;  // Awake switched the object off
      if (ComponentAccess::enabledSelf(c) && !c->IsDestroyRequested()) EnableComponent(c);
    }
    return true;
  });
}

void Engine::EnableComponent(Component* c) {
  ++searchVersion_;
  // Every component of a woken object comes here: the type test is remembered per type.
  if (ComponentAccess::live(c) || ComponentCast<Transform>(c)) return;
  ComponentAccess::live(c) = true;
  // Until the next merge the slot is its place in the waiting list (it is in the update list no more).
  ComponentAccess::liveSlot(c) = pendingLive_.size();
  pendingLive_.push_back(c);
  if (!ComponentAccess::started(c)) pendingStart_.push_back(c);
  SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
}

void Engine::DisableComponent(Component* c) {
  ++searchVersion_;
  if (!ComponentAccess::live(c)) {
    StopAllCoroutines(c);  // one started in Awake, before the component was enabled
    return;
  }
  ComponentAccess::live(c) = false;
  const size_t slot = ComponentAccess::liveSlot(c);
  if (slot < live_.size() && live_[slot] == c) {
    Component* last = live_.back();
    live_[slot] = last;
    ComponentAccess::liveSlot(last) = slot;
    live_.pop_back();
    for (int p = 0; p < 3; ++p) {
      const std::uint32_t s = ComponentAccess::phaseSlot(c, p);
      if (s < phaseLive_[p].size() && phaseLive_[p][s] == c) {
        phaseLive_[p][s] = nullptr;
        ++phaseGaps_[p];
      }
    }
  } else if (slot < pendingLive_.size() && pendingLive_[slot] == c) {
    pendingLive_[slot] = nullptr;
  }
  StopAllCoroutines(c);
  SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
}

void Engine::DisableHierarchy(GameObject* root) {
  WalkTree(root, [this](GameObject* go) {
    for (size_t i = 0; i < go->components_.size(); ++i) DisableComponent(go->components_[i].get());
    return true;
  });
}

void Engine::FinishLoading(GameObject* root) {
  ++searchVersion_;
  NoteSearchChange(root, true);
  auto loaded = [](auto& self, GameObject* go) -> void {
    go->loading_ = false;
    for (Transform* child : go->transform_->children()) self(self, child->gameObject());
  };
  loaded(loaded, root);
  Transform* p = root->transform_->parent();
  root->UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy_ : true);
  WakeHierarchy(root);
}

void Engine::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  GameObject* root = go->transform_->root()->gameObject();
  root->scene_ = scenes_->persistent();
}

void Engine::MoveToScene(GameObject* root, Scene* scene) { root->scene_ = scene; }

void Engine::Destroy(Object* object, float delay) {
  if (!object) return;
  if (delay <= 0.0f) {
    if (object->destroyRequested_) return;
    object->destroyRequested_ = true;
    ++searchVersion_;
    if (!searchWatches_.empty()) {
      if (auto* go = dynamic_cast<GameObject*>(object))
        NoteSearchChange(go, false);
      else if (auto* c = dynamic_cast<Component*>(object))
        NoteSearchChange(c);
    }
  }
  destroys_.push_back({object->handle(), time_.time + std::max(0.0f, delay)});
}

void Engine::DestroyImmediate(Object* object) {
  if (!object) return;
  DestroyNow(object);
  CompactObjects();
}

void Engine::DestroyImmediate(const std::vector<GameObject*>& objects) {
  for (GameObject* go : objects)
    if (go) DestroyNow(go);
  CompactObjects();
}

void Engine::ProcessDestroys(bool all) {
  if (destroys_.empty()) return;
  std::vector<PendingDestroy> later;
  auto batch = std::move(destroys_);
  destroys_.clear();
  for (auto& d : batch) {
    if (!d.handle->object) continue;
    if (!all && d.due > time_.time + 1e-9) {
      later.push_back(std::move(d));
      continue;
    }
    DestroyNow(d.handle->object);
  }
  // Destroys requested by OnDestroy callbacks above wait for the next frame.
  for (auto& d : destroys_) later.push_back(std::move(d));
  destroys_ = std::move(later);
  CompactObjects();
}

void Engine::DestroyNow(Object* object) {
  ++searchVersion_;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyTree(go);
    return;
  }
  auto* c = dynamic_cast<Component*>(object);
  if (!c) return;
  if (ComponentCast<Transform>(c)) {
    DestroyTree(c->gameObject());
    return;
  }
  if (ComponentAccess::destroyed(c)) return;
  c->destroyRequested_ = true;
  NoteSearchChange(c);
  DisableComponent(c);
  ComponentAccess::destroyed(c) = true;
  if (ComponentAccess::awoken(c)) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
  FreeComponent(c);
}

void Engine::DestroyTree(GameObject* go) {
  if (!go || go->freeing_) return;
  ++searchVersion_;
  // The searches learn of the whole tree in one walk (what it holds moves each watch once).
  NoteSearchChange(go, true);
  // Mark the whole tree first so that callbacks see it as going.
  std::vector<GameObject*> tree;
  std::vector<GameObject*> stack{go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    if (g->freeing_) continue;
    g->freeing_ = true;
    g->destroyRequested_ = true;
    tree.push_back(g);
    for (Transform* child : g->transform_->children()) stack.push_back(child->gameObject());
  }
  if (go->activeInHierarchy_ && !go->loading_) DisableHierarchy(go);
  for (GameObject* g : tree) {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      c->destroyRequested_ = true;
      if (ComponentAccess::destroyed(c)) continue;
      DisableComponent(c);
      ComponentAccess::destroyed(c) = true;
      if (ComponentAccess::awoken(c) && !ComponentCast<Transform>(c)) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
  }
  for (GameObject* g : tree)
    for (auto& m : modules_) m->OnObjectDestroyed(*g);
  // Unhook from the parent, then free children before parents.
  if (Transform* p = go->transform_->parent_) {
    p->NoteChangeBelow();
    auto& s = p->children_;
    s.erase(std::remove(s.begin(), s.end(), go->transform_), s.end());
    go->transform_->parent_ = nullptr;
    go->transform_->Invalidate();
  }
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) FreeObject(*it);
}

namespace {

// The most search watches a type's mask of them holds.
constexpr std::size_t kWatchMaskBits = 64;

// The watches a component's type falls under, as a mask of their places: worked out once for the
// type, and again only for watches added since.
template <class Table, class Watches>
std::uint64_t WatchesMatched(Table& ofType, const Watches& watches, Component* c) {
  auto& of = ofType[&typeid(*c)];
  for (; of.tested < watches.size(); ++of.tested)
    if (watches[of.tested].isA(c)) of.matched |= std::uint64_t{1} << of.tested;
  return of.matched;
}

// Moves each watch whose place is in the mask.
template <class Watches>
void MoveWatches(Watches& watches, std::uint64_t mask) {
  for (; mask; mask &= mask - 1) ++watches[static_cast<std::size_t>(std::countr_zero(mask))].version;
}

}  // namespace

void Engine::NoteSearchChange(Component* c) {
  if (searchWatches_.empty()) return;
  if (searchWatches_.size() > kWatchMaskBits) {
    const std::type_info* own = &typeid(*c);
    // More watches than a type's mask holds: each asks the searches' type test.
    for (SearchWatch& w : searchWatches_) {
      std::size_t slot = 0;
      const int known = detail::TypeTestMemo::Find(w.type, own, slot);
      if (known > 0 || (known < 0 && w.isA(c))) ++w.version;
    }
    return;
  }
  MoveWatches(searchWatches_, WatchesMatched(watchesOfType_, searchWatches_, c));
}

void Engine::NoteSearchChange(GameObject* go, bool withChildren) {
  if (searchWatches_.empty()) return;
  if (searchWatches_.size() > kWatchMaskBits) {
    for (const auto& c : go->components_) NoteSearchChange(c.get());
    if (withChildren)
      for (Transform* child : go->transform_->children()) NoteSearchChange(child->gameObject(), true);
    return;
  }
  // A watch only tells that something it could find changed: the watches that any component of the
  // tree falls under move once for the whole tree. The types met last are kept beside the walk, as a
  // tree repeats a few types (every object's transform) and each look-up in the table is a miss.
  struct Met {
    const std::type_info* type = nullptr;
    std::uint64_t matched = 0;
  };
  std::array<Met, 8> met{};
  std::uint64_t moved = 0;
  auto note = [&](auto& self, GameObject* g) -> void {
    for (const auto& owned : g->components_) {
      Component* c = owned.get();
      const std::type_info* own = &typeid(*c);
      Met& seen = met[(reinterpret_cast<std::uintptr_t>(own) >> 4) % met.size()];
      if (seen.type != own) seen = {own, WatchesMatched(watchesOfType_, searchWatches_, c)};
      moved |= seen.matched;
    }
    if (withChildren)
      for (Transform* child : g->transform_->children()) self(self, child->gameObject());
  };
  note(note, go);
  MoveWatches(searchWatches_, moved);
}

void Engine::FreeComponent(Component* c) {
  StopAllCoroutines(c);
  CancelInvoke(c, nullptr);
  for (Component*& p : pendingStart_)
    if (p == c) p = nullptr;
  GameObject* go = c->gameObject();
  auto& list = go->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == c) {
      std::unique_ptr<Component> doomed = std::move(*it);
      list.erase(it);
      go->GatherContactCallbacks();
      break;  // doomed is freed here
    }
  }
}

void Engine::FreeObject(GameObject* go) {
  for (auto& c : go->components_) {
    Component* raw = c.get();
    StopAllCoroutines(raw);
    CancelInvoke(raw, nullptr);
    for (Component*& p : pendingStart_)
      if (p == raw) p = nullptr;
  }
  go->transform_->children_.clear();
  go->transform_->parent_ = nullptr;
  go->transform_->Invalidate();
  // References turn null now; the memory goes when the object list is next compacted.
  for (auto& c : go->components_) c->handle_->object = nullptr;
  go->handle_->object = nullptr;
  go->retired_ = true;
  ++retiredCount_;
}

void Engine::CompactObjects() {
  if (retiredCount_ == 0) return;
  ++searchVersion_;
  retiredCount_ = 0;
  std::vector<std::unique_ptr<GameObject>> doomed;
  size_t out = 0;
  for (size_t i = 0; i < objects_.size(); ++i) {
    if (objects_[i]->retired_) {
      doomed.push_back(std::move(objects_[i]));
      continue;
    }
    if (out != i) objects_[out] = std::move(objects_[i]);
    objects_[out]->index_ = out;
    ++out;
  }
  objects_.resize(out);
}

void Engine::SetApplicationFocus(bool focused) {
  if (focused_ == focused) return;
  focused_ = focused;
  for (auto& m : modules_) m->OnApplicationFocus(focused);
  for (Component* c : LiveInOrder()) {
    if (!ComponentAccess::live(c)) continue;
    SafeCall(c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
    SafeCall(c, "OnApplicationPause", [c, focused] { c->OnApplicationPause(!focused); });
  }
}

void Engine::NotifyQuit() {
  for (Component* c : LiveInOrder()) {
    if (ComponentAccess::live(c)) SafeCall(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
  }
}

// ----------------------------------------------------------------------------------------------
// Routines.

namespace {

// Runs a routine on to its next wait. The state is held by the engine's list of routines until the
// end of the frame (CompactRoutines), whatever the routine starts or stops meanwhile, so a resume
// takes no share of it.
void ResumeState(Engine& engine, CoroutineState& s) {
  s.running = true;
  s.wait = WaitKind::None;
  s.current.resume();
  s.running = false;
  if (s.root && s.root.done()) {
    s.finished = true;
    if (auto ex = s.root.promise().exception) {
      try {
        std::rethrow_exception(ex);
      } catch (const std::exception& e) {
        engine.ReportException(s.owner, "a routine", e.what());
      } catch (...) {
        engine.ReportException(s.owner, "a routine", "unknown exception");
      }
    }
  }
  if (s.finished || s.stopRequested) {
    s.finished = true;
    if (s.root) {
      s.root.destroy();
      s.root = nullptr;
    }
  }
}

// Stops a routine: at once, or as it next suspends when it is the one running now.
void StopState(CoroutineState& s) {
  if (s.finished) return;
  s.stopRequested = true;
  if (s.running) return;
  s.finished = true;
  if (s.root) {
    auto root = s.root;
    s.root = nullptr;
    root.destroy();
  }
}

// Whether a routine's wait can end in this phase at all: after a physics step only a wait for the
// step, after the drawing only a wait for the end of the frame, in the routine phase every other.
bool MayEndIn(WaitKind wait, WaitKind phase) {
  switch (wait) {
    case WaitKind::None:
      return false;
    case WaitKind::FixedStep:
    case WaitKind::EndOfFrame:
      return wait == phase;
    default:
      return phase == WaitKind::NextFrame;
  }
}

}  // namespace

Coroutine Engine::StartCoroutine(Component* owner, Routine routine) {
  if (!routine.valid()) return {};
  // A routine may start from Awake (before OnEnable) but not on a switched-off component or object.
  const bool canRun = owner && owner->gameObject() && owner->gameObject()->activeInHierarchy() &&
                      ComponentAccess::enabledSelf(owner) && !owner->IsDestroyRequested();
  if (owner && !canRun) {
    Log::Warning("Routine not started: " + owner->TypeName() + " on '" +
                 (owner->gameObject() ? owner->gameObject()->name() : std::string("?")) + "' is inactive");
    return {};
  }
  auto state = std::make_shared<CoroutineState>();
  state->root = routine.release();
  state->root.promise().state = state.get();
  state->current = state->root;
  state->owner = owner;
  if (owner) ComponentAccess::startedRoutine(owner) = true;
  routines_.push_back(state);
  Resume(state);
  return Coroutine(state);
}

void Engine::Resume(const std::shared_ptr<CoroutineState>& s) { ResumeState(*this, *s); }

void Engine::StopCoroutine(const Coroutine& c) {
  if (auto s = c.state().lock()) StopState(*s);
}

void Engine::StopAllCoroutines(Component* owner) {
  // Asked for every component switched off or destroyed: one that never started a routine owns
  // none; otherwise the list is looked through for the owner's own.
  if (owner && !ComponentAccess::startedRoutine(owner)) return;
  for (size_t i = 0; i < routines_.size(); ++i) {
    CoroutineState& state = *routines_[i];
    if (state.owner == owner && !state.finished) StopState(state);
  }
}

bool Engine::IsReady(const CoroutineState& s, WaitKind phase) const {
  switch (s.wait) {
    case WaitKind::FixedStep:
      return phase == WaitKind::FixedStep && fixedStepCounter_ >= static_cast<long>(s.until);
    case WaitKind::EndOfFrame:
      return phase == WaitKind::EndOfFrame && endOfFrameCounter_ >= static_cast<long>(s.until);
    case WaitKind::None:
      return false;
    default:
      break;
  }
  if (phase != WaitKind::NextFrame || s.setFrame >= time_.frameCount) return false;
  switch (s.wait) {
    case WaitKind::NextFrame:
      return true;
    case WaitKind::Seconds:
      return time_.time >= s.until - 1e-7;
    case WaitKind::RealSeconds:
      return time_.realtime >= s.until - 1e-7;
    case WaitKind::Until:
      return !s.condition || s.condition();
    default:
      return false;
  }
}

void Engine::ResumeRoutines(WaitKind phase) {
  // Routines started meanwhile wait for a later phase; the list may move as they join it, the
  // states themselves stay where they are.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    CoroutineState& s = *routines_[i];
    if (s.finished || s.stopRequested || s.running || !MayEndIn(s.wait, phase)) continue;
    bool ready = false;
    try {
      ready = IsReady(s, phase);
    } catch (const std::exception& e) {
      ReportException(s.owner, "a routine's condition", e.what());
      StopState(s);
      continue;
    }
    if (ready) ResumeState(*this, s);
  }
}

void Engine::CompactRoutines() {
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const std::shared_ptr<CoroutineState>& s) { return s->finished; }),
                  routines_.end());
}

void Engine::PrepareWait(CoroutineState& s, WaitKind kind, double value) {
  s.wait = kind;
  s.setFrame = time_.frameCount;
  switch (kind) {
    case WaitKind::Seconds:
      s.until = time_.time + value;
      break;
    case WaitKind::RealSeconds:
      s.until = time_.realtime + value;
      break;
    case WaitKind::FixedStep:
      s.until = static_cast<double>(fixedStepCounter_ + 1);
      break;
    case WaitKind::EndOfFrame:
      s.until = static_cast<double>(endOfFrameCounter_ + 1);
      break;
    default:
      s.until = 0.0;
      break;
  }
}

// ----------------------------------------------------------------------------------------------
// Delayed calls.

void Engine::AddInvoke(Component* owner, const std::string& name, float delay, float rate, std::function<void()> call) {
  if (rate > 0.0f && rate < 0.00001f) rate = 0.00001f;
  invokes_.push_back({owner, name, time_.time + std::max(0.0f, delay), rate, std::move(call)});
}

void Engine::CancelInvoke(Component* owner, const std::string* name) {
  for (auto& e : invokes_)
    if (e.owner == owner && (!name || e.name == *name)) e.cancelled = true;
}

bool Engine::IsInvoking(const Component* owner, const std::string* name) const {
  for (auto& e : invokes_)
    if (!e.cancelled && e.owner == owner && (!name || e.name == *name)) return true;
  return false;
}

void Engine::ProcessInvokes() {
  const size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    if (invokes_[i].cancelled || invokes_[i].due > time_.time + 1e-7) continue;
    Component* owner = invokes_[i].owner;
    auto call = invokes_[i].call;
    if (invokes_[i].rate > 0.0f)
      invokes_[i].due += invokes_[i].rate;
    else
      invokes_[i].cancelled = true;
    SafeCall(owner, invokes_[i].name.c_str(), call);
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.cancelled; }),
                 invokes_.end());
}

// ----------------------------------------------------------------------------------------------
// Application.

namespace {
struct AppSettings {
  int targetFrameRate = -1;
  int vSyncCount = 1;
  int sleepTimeout = -2;
};
AppSettings& App() {
  static AppSettings settings;
  return settings;
}
}  // namespace

void Application::Quit() {
  if (Engine* e = Engine::Current()) e->RequestQuit();
}
bool Application::isFocused() { return Engine::Current() ? Engine::Current()->applicationFocused() : true; }
int Application::targetFrameRate() { return App().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { App().targetFrameRate = fps; }
int Application::vSyncCount() { return App().vSyncCount; }
void Application::SetVSyncCount(int count) { App().vSyncCount = count; }
int Application::sleepTimeout() { return App().sleepTimeout; }
void Application::SetSleepTimeout(int value) { App().sleepTimeout = value; }

}  // namespace engine

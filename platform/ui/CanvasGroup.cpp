/*
 * Folds the settings of the enabled canvas groups on an object and its ancestors into one
 * GroupState, walking from the object towards the root. GroupState::Of walks the hierarchy at each
 * call; GroupsAbove::Of walks a kept list, rebuilt when one of its keys changes. Both fold through
 * Combine, so a new rule belongs there.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/ComponentCast.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {

namespace {

// Adds one enabled group to the state; whether it ignores the groups above it.
bool Combine(GroupState& s, const CanvasGroup& g) {
  // Clamped before multiplying, so a group with alpha 3 counts as 1 and cannot brighten what
  // another group dimmed.
  s.alpha *= Mathf::Clamp01(g.alpha);
  s.interactable = s.interactable && g.interactable;
  s.blocksRaycasts = s.blocksRaycasts && g.blocksRaycasts;
  return g.ignoreParentGroups;
}

}  // namespace

GroupState GroupState::Of(const Component* c) {
  GroupState s;
  if (!c) return s;
  for (Transform* t = c->transform(); t; t = t->parent()) {
    bool stop = false;
    for (const auto& component : t->gameObject()->components()) {
      auto* g = ComponentCast<CanvasGroup>(component.get());
      if (!g || !g->enabled()) continue;
      // Combine stands left of || so that it runs even once stop is set: the walk ends after an
      // object, never between two groups of the same one.
      stop = Combine(s, *g) || stop;
    }
    if (stop) break;
  }
  return s;
}

GroupState GroupsAbove::Of(const Component* c) {
  if (!c) return {};
  Engine& engine = Engine::Get();
  const unsigned long search = engine.searchVersionOf<CanvasGroup>();
  const unsigned long parents = engine.parentChanges();
  if (!known_ || owner_ != c || search != search_ || parents != parents_) {
    groups_.clear();
    for (Transform* t = c->transform(); t; t = t->parent()) {
      // Disabled groups are listed too, since enabled is tested at each ask.
      const size_t first = groups_.size();
      for (const auto& component : t->gameObject()->components())
        if (auto* g = ComponentCast<CanvasGroup>(component.get())) groups_.push_back({g, false});
      if (groups_.size() > first) groups_.back().lastOfObject = true;
    }
    owner_ = c;
    search_ = search;
    parents_ = parents;
    known_ = true;
  }
  GroupState s;
  bool stop = false;
  for (const Entry& e : groups_) {
    const CanvasGroup* g = e.group.get();
    if (g && g->enabled()) stop = Combine(s, *g) || stop;
    // Tested even when this entry's group is null or disabled, because an earlier group of the
    // same object may have set stop.
    if (e.lastOfObject && stop) break;
  }
  return s;
}

float CanvasGroup::EffectiveAlpha() const { return GroupState::Of(this).alpha; }

}  // namespace engine

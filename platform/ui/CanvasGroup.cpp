#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace engine {

GroupState GroupState::Of(const Component* c) {
  GroupState s;
  if (!c) return s;
  for (Transform* t = c->transform(); t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      s.alpha *= Mathf::Clamp01(g->alpha);
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return s;
}

float CanvasGroup::EffectiveAlpha() const { return GroupState::Of(this).alpha; }

}  // namespace engine

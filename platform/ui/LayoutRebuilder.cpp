#include "platform/ui/LayoutRebuilder.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

const LayoutElement* ElementOf(const GameObject* go) {
  for (const LayoutElement* e : go->GetComponents<LayoutElement>())
    if (e->enabled()) return e;
  return nullptr;
}

void SetLayoutPass(RectTransform* rt, int axis) {
  GameObject* go = rt->gameObject();
  if (!go->activeInHierarchy()) return;
  // The element's own size first, then what it does to its children.
  for (ContentSizeFitter* f : go->GetComponents<ContentSizeFitter>())
    if (f->enabled()) f->SetLayout(axis);
  for (LayoutGroup* g : go->GetComponents<LayoutGroup>())
    if (g->enabled()) g->SetLayout(axis);
  for (Transform* child : rt->children())
    if (auto* c = dynamic_cast<RectTransform*>(child)) SetLayoutPass(c, axis);
}

}  // namespace

LayoutSizes LayoutUtility::GetSizes(const RectTransform* rect, int axis) {
  LayoutSizes s;
  if (!rect) return s;
  const GameObject* go = rect->gameObject();
  for (const LayoutGroup* g : go->GetComponents<LayoutGroup>()) {
    if (!g->enabled()) continue;
    const LayoutSizes gs = g->CalculateSizes(axis);
    s.min = std::max(s.min, gs.min);
    s.preferred = std::max(s.preferred, gs.preferred);
    s.flexible = std::max(s.flexible, gs.flexible);
  }
  for (const Graphic* g : go->GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
    s.preferred = std::max(s.preferred, g->PreferredSize(axis));
  }
  if (const LayoutElement* e = ElementOf(go)) {
    const float min = axis == 0 ? e->minWidth : e->minHeight;
    const float preferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
    const float flexible = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    if (min >= 0.0f) s.min = min;
    if (preferred >= 0.0f) s.preferred = preferred;
    if (flexible >= 0.0f) s.flexible = flexible;
  }
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

std::vector<RectTransform*> LayoutUtility::LayoutChildren(const RectTransform* parent) {
  std::vector<RectTransform*> out;
  if (!parent) return out;
  for (Transform* child : parent->children()) {
    auto* rt = dynamic_cast<RectTransform*>(child);
    if (!rt || !rt->gameObject()->activeInHierarchy()) continue;
    const LayoutElement* e = ElementOf(rt->gameObject());
    if (e && e->ignoreLayout) continue;
    out.push_back(rt);
  }
  return out;
}

void LayoutRebuilder::Rebuild(RectTransform* root) {
  if (!root) return;
  SetLayoutPass(root, 0);
  SetLayoutPass(root, 1);
}

}  // namespace engine

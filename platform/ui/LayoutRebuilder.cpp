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
  // Nearly always there is at most one, so the first one answers unless it is switched off.
  const LayoutElement* first = go->GetComponent<LayoutElement>();
  if (!first || first->enabled()) return first;
  for (const LayoutElement* e : go->GetComponents<LayoutElement>())
    if (e->enabled()) return e;
  return nullptr;
}

// The fitters and groups of the active elements, parents before children: an element's own size
// first, then what it does to its children. Laying out changes sizes and places only, never which
// elements are active or what components they have, so one walk serves both axes.
void Collect(const RectTransform* rt, LayoutRebuilder::Steps& steps, std::vector<const LayoutElement*>* elements) {
  const GameObject* go = rt->gameObject();
  if (!go->activeInHierarchy()) return;
  // Most elements have none of them: a look at their components, without making the lists.
  const bool lays = std::any_of(go->components().begin(), go->components().end(), [&](const auto& c) {
    return ComponentCast<ContentSizeFitter>(c.get()) || ComponentCast<LayoutGroup>(c.get()) ||
           (elements && ComponentCast<LayoutElement>(c.get()));
  });
  if (lays) {
    for (ContentSizeFitter* f : go->GetComponents<ContentSizeFitter>()) steps.push_back({f, nullptr});
    for (LayoutGroup* g : go->GetComponents<LayoutGroup>()) steps.push_back({nullptr, g});
    if (elements)
      for (const LayoutElement* e : go->GetComponents<LayoutElement>()) elements->push_back(e);
  }
  for (const Transform* child : rt->children())
    if (const RectTransform* c = RectTransform::Of(child)) Collect(c, steps, elements);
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
    RectTransform* rt = RectTransform::Of(child);
    if (!rt || !rt->gameObject()->activeInHierarchy()) continue;
    const LayoutElement* e = ElementOf(rt->gameObject());
    if (e && e->ignoreLayout) continue;
    out.push_back(rt);
  }
  return out;
}

void LayoutRebuilder::Rebuild(RectTransform* root) {
  if (!root) return;
  Run(CollectSteps(root));
}

LayoutRebuilder::Steps LayoutRebuilder::CollectSteps(const RectTransform* root) {
  Steps steps;
  if (root) Collect(root, steps, nullptr);
  return steps;
}

LayoutRebuilder::Steps LayoutRebuilder::CollectSteps(const RectTransform* root,
                                                     std::vector<const LayoutElement*>& elements) {
  Steps steps;
  elements.clear();
  if (root) Collect(root, steps, &elements);
  return steps;
}

void LayoutRebuilder::Run(const Steps& steps) {
  for (int axis = 0; axis < 2; ++axis) {
    for (const Step& step : steps) {
      if (step.fitter && step.fitter->enabled()) step.fitter->SetLayout(axis);
      if (step.group && step.group->enabled()) step.group->SetLayout(axis);
    }
  }
}

}  // namespace engine

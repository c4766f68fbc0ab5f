#include "platform/ui/LayoutGroup.h"

#include "platform/ui/RectTransform.h"

namespace engine {

RectTransform* LayoutGroup::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

std::vector<RectTransform*> LayoutGroup::Children() const { return LayoutUtility::LayoutChildren(rectTransform()); }

float LayoutGroup::AlignmentOnAxis(int axis) const {
  Vector2 f = AlignmentFraction(childAlignment);
  return axis == 0 ? f.x : 1.0f - f.y;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return 0.0f;
  const float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const float available = axis == 0 ? rt->rect().width : rt->rect().height;
  const float surplus = available - required;
  return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, std::optional<float> size) {
  if (!child) return;
  const float s = size ? *size : (axis == 0 ? child->rect().width : child->rect().height);
  child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, s);
}

}  // namespace engine

/*
 * Holds the placement arithmetic that derived groups share. StartOffset turns padding and
 * alignment into an inset from the left or top edge, and SetChildAlongAxis applies such an inset
 * to a child, measured against the rectangle the caller passes in.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/ui/RectTransform.h"

namespace engine {

RectTransform* LayoutGroup::rectTransform() const { return RectTransform::Of(transform()); }

std::vector<RectTransform*> LayoutGroup::Children() const { return LayoutUtility::LayoutChildren(rectTransform()); }

LayoutSettings LayoutGroup::Settings() const {
  LayoutSettings s;
  s << static_cast<float>(padding.left) << static_cast<float>(padding.right) << static_cast<float>(padding.top)
    << static_cast<float>(padding.bottom) << static_cast<float>(childAlignment);
  return s;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  Vector2 f = AlignmentFraction(childAlignment);
  // The vertical fraction is flipped because offsets here run down from the top edge.
  return axis == 0 ? f.x : 1.0f - f.y;
}

float LayoutGroup::StartOffset(const Rect& area, int axis, float requiredSpaceWithoutPadding) const {
  const float required =
      requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const float available = axis == 0 ? area.width : area.height;
  // A block of 200 in a width of 300 with 10 of padding per side leaves 80; centred, it starts at
  // 10 + 40 = 50. A block too large gives a negative surplus, so right alignment makes it stick
  // out on the left.
  const float surplus = available - required;
  return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, const Rect& area, int axis, float pos,
                                    std::optional<float> size) {
  if (!child) return;
  float s = 0.0f;
  if (size) {
    s = *size;
  } else {
    // Passing the child's current size back means that only its position changes.
    const Rect own = child->RectIn(area);
    s = axis == 0 ? own.width : own.height;
  }
  child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, s, area);
}

}  // namespace engine

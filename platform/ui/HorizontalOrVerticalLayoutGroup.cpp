#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace engine {

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform* child, int axis) const {
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  LayoutSizes s;
  if (control) {
    s = LayoutUtility::GetSizes(child, axis);
  } else {
    // An uncontrolled child keeps its size; it only counts as that much space.
    const Rect r = child->rect();
    s.min = s.preferred = axis == 0 ? r.width : r.height;
    s.flexible = 0.0f;
  }
  if (expand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::CalculateSizes(int axis) const {
  const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const bool alongOtherAxis = vertical_ != (axis == 1);
  LayoutSizes total{pad, pad, 0.0f};
  const auto children = Children();
  for (const RectTransform* child : children) {
    const LayoutSizes c = ChildSizes(child, axis);
    if (alongOtherAxis) {
      total.min = std::max(total.min, c.min + pad);
      total.preferred = std::max(total.preferred, c.preferred + pad);
      total.flexible = std::max(total.flexible, c.flexible);
    } else {
      total.min += c.min + spacing;
      total.preferred += c.preferred + spacing;
      total.flexible += c.flexible;
    }
  }
  if (!alongOtherAxis && !children.empty()) {
    total.min -= spacing;
    total.preferred -= spacing;
  }
  total.preferred = std::max(total.preferred, total.min);
  return total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const auto children = Children();
  const float size = axis == 0 ? rt->rect().width : rt->rect().height;
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const float alignment = AlignmentOnAxis(axis);
  const bool alongOtherAxis = vertical_ != (axis == 1);

  if (alongOtherAxis) {
    const float inner = size - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    for (RectTransform* child : children) {
      const LayoutSizes c = ChildSizes(child, axis);
      const float required = std::clamp(inner, c.min, std::max(c.min, c.flexible > 0.0f ? size : c.preferred));
      const float start = StartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(child, axis, start, required);
      } else {
        const float own = axis == 0 ? child->rect().width : child->rect().height;
        SetChildAlongAxis(child, axis, start + (required - own) * alignment);
      }
    }
    return;
  }

  const LayoutSizes total = CalculateSizes(axis);
  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float perFlexible = 0.0f;
  const float surplus = size - total.preferred;
  if (surplus > 0.0f) {
    if (total.flexible <= 0.0f) {
      const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
      pos = StartOffset(axis, total.preferred - pad);
    } else {
      perFlexible = surplus / total.flexible;
    }
  }
  float minToPreferred = 0.0f;
  if (total.min != total.preferred) minToPreferred = Mathf::Clamp01((size - total.min) / (total.preferred - total.min));
  for (RectTransform* child : children) {
    const LayoutSizes c = ChildSizes(child, axis);
    const float childSize = Mathf::Lerp(c.min, c.preferred, minToPreferred) + c.flexible * perFlexible;
    if (control) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      const float own = axis == 0 ? child->rect().width : child->rect().height;
      SetChildAlongAxis(child, axis, pos + (childSize - own) * alignment);
    }
    pos += childSize + spacing;
  }
}

}  // namespace engine

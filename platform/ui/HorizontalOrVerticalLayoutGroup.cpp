/*
 * Lays out children in a line along one axis and aligns each of them on its own across it. Both
 * CalculateSizes and SetLayout measure the children through AllChildSizes. Along the line Total
 * adds the sizes up, and SetLayout shares out the group's actual size against those totals; across
 * it the largest child decides what the group needs.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace engine {

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform* child, const Rect& area, int axis) const {
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  LayoutSizes s;
  if (control) {
    s = LayoutUtility::GetSizes(child, axis);
  } else {
    // An uncontrolled child keeps its size; it only counts as that much space.
    const Rect r = child->RectIn(area);
    s.min = s.preferred = axis == 0 ? r.width : r.height;
    s.flexible = 0.0f;
  }
  // Forced expansion guarantees at least one share of the spare space; a larger flexible value is
  // kept.
  if (expand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

std::vector<LayoutSizes> HorizontalOrVerticalLayoutGroup::AllChildSizes(const std::vector<RectTransform*>& children,
                                                                        const Rect& area, int axis) const {
  std::vector<LayoutSizes> sizes;
  sizes.reserve(children.size());
  for (const RectTransform* child : children) sizes.push_back(ChildSizes(child, area, axis));
  return sizes;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::Total(const std::vector<LayoutSizes>& sizes, int axis) const {
  const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  // True across the line of children: for a column, vertical_ is true and axis 0 makes the right
  // side false.
  const bool alongOtherAxis = vertical_ != (axis == 1);
  LayoutSizes total{pad, pad, 0.0f};
  for (const LayoutSizes& c : sizes) {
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
  // The loop added a spacing after each child, the last included: 50 and 70 with spacing 10 sum to
  // 140 and need 130. With no children none was added, so none is taken off.
  if (!alongOtherAxis && !sizes.empty()) {
    total.min -= spacing;
    total.preferred -= spacing;
  }
  total.preferred = std::max(total.preferred, total.min);
  return total;
}

LayoutSettings HorizontalOrVerticalLayoutGroup::Settings() const {
  // Starts from the base values so that a change of padding or alignment also counts.
  LayoutSettings s = LayoutGroup::Settings();
  s << spacing << (childForceExpandWidth ? 1.0f : 0.0f) << (childForceExpandHeight ? 1.0f : 0.0f)
    << (childControlWidth ? 1.0f : 0.0f) << (childControlHeight ? 1.0f : 0.0f);
  return s;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::CalculateSizes(int axis) const {
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const RectTransform* rt = rectTransform();
  // Only uncontrolled children need the group's own rectangle.
  const Rect area = !control && rt ? rt->rect() : Rect{};
  return Total(AllChildSizes(Children(), area, axis), axis);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const auto children = Children();
  // Placing the children changes neither the group's rectangle nor what the other children ask for,
  // so both are worked out once.
  const Rect area = rt->rect();
  const std::vector<LayoutSizes> sizes = AllChildSizes(children, area, axis);
  const float size = axis == 0 ? area.width : area.height;
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const float alignment = AlignmentOnAxis(axis);
  const bool alongOtherAxis = vertical_ != (axis == 1);

  if (alongOtherAxis) {
    const float inner = size - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    for (size_t i = 0; i < children.size(); ++i) {
      RectTransform* child = children[i];
      const LayoutSizes& c = sizes[i];
      // Fills the inner space if flexible, otherwise stops at the preferred size, and never goes
      // below min: with inner 200, min 50 and preferred 120, an inflexible child gets 120. The
      // inner max keeps clamp's upper bound from falling below its lower one.
      const float required = std::clamp(inner, c.min, std::max(c.min, c.flexible > 0.0f ? size : c.preferred));
      const float start = StartOffset(area, axis, required);
      if (control) {
        SetChildAlongAxis(child, area, axis, start, required);
      } else {
        const Rect own = child->RectIn(area);
        // The child keeps its size and is aligned in its cell: 60 wide in a cell of 100, centred,
        // it moves 20 further.
        SetChildAlongAxis(child, area, axis, start + (required - (axis == 0 ? own.width : own.height)) * alignment);
      }
    }
    return;
  }

  const LayoutSizes total = Total(sizes, axis);
  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float perFlexible = 0.0f;
  const float surplus = size - total.preferred;
  if (surplus > 0.0f) {
    if (total.flexible <= 0.0f) {
      const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
      // With nobody to take the surplus, the whole block is aligned instead. StartOffset adds the
      // padding itself, so it is taken out of the total here.
      pos = StartOffset(area, axis, total.preferred - pad);
    } else {
      // A surplus of 100 over 2 flexible shares gives 50 for each share.
      perFlexible = surplus / total.flexible;
    }
  }
  float minToPreferred = 0.0f;
  // How far children grow from min to preferred: a size of 150 between totals of 100 and 200 gives
  // 0.5. Below the total minimum it stays 0, so children keep their min sizes and overflow. Equal
  // totals skip the division by zero.
  if (total.min != total.preferred) minToPreferred = Mathf::Clamp01((size - total.min) / (total.preferred - total.min));
  for (size_t i = 0; i < children.size(); ++i) {
    RectTransform* child = children[i];
    const LayoutSizes& c = sizes[i];
    const float childSize = Mathf::Lerp(c.min, c.preferred, minToPreferred) + c.flexible * perFlexible;
    if (control) {
      SetChildAlongAxis(child, area, axis, pos, childSize);
    } else {
      const Rect own = child->RectIn(area);
      SetChildAlongAxis(child, area, axis, pos + (childSize - (axis == 0 ? own.width : own.height)) * alignment);
    }
    // Advances by the cell, not by the child's own size, so an uncontrolled child doesn't shift
    // the cells after it.
    pos += childSize + spacing;
  }
}

}  // namespace engine

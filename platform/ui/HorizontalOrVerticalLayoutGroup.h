#pragma once
// Lays the children out in a row (horizontal) or a column (vertical), `spacing` apart. With
// childControlWidth/Height the group sets the children's sizes from their min, preferred and
// flexible sizes; with childForceExpand the children share the space left over (as cells they are
// aligned in, when the group does not control their size).
#include <vector>

#include "platform/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = false;
  bool childControlHeight = false;

  LayoutSizes CalculateSizes(int axis) const override;
  void SetLayout(int axis) override;
  LayoutSettings Settings() const override;

  template <class V>
  void Fields(V& v) {
    LayoutGroup::Fields(v);
    v("spacing", spacing);
    v("childForceExpandWidth", childForceExpandWidth);
    v("childForceExpandHeight", childForceExpandHeight);
    v("childControlWidth", childControlWidth);
    v("childControlHeight", childControlHeight);
  }

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  /// What a child asks for along an axis; `area` is the group's rect() (an uncontrolled child keeps
  /// its own size in it).
  LayoutSizes ChildSizes(const RectTransform* child, const Rect& area, int axis) const;
  /// The children's sizes along an axis, in order.
  std::vector<LayoutSizes> AllChildSizes(const std::vector<RectTransform*>& children, const Rect& area, int axis) const;
  /// What the group needs for children of these sizes.
  LayoutSizes Total(const std::vector<LayoutSizes>& sizes, int axis) const;
  bool vertical_;
};

}  // namespace engine

#pragma once
// The base of the layout groups: components that place (and optionally size) the children of their
// object inside its rectangle, less a padding, aligned by childAlignment.
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/LayoutRebuilder.h"

namespace engine {

class RectTransform;

/// Insets on the four sides, in canvas units.
struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  template <class V>
  void Fields(V& v) {
    v("left", left);
    v("right", right);
    v("top", top);
    v("bottom", bottom);
  }
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  Alignment childAlignment = Alignment::UpperLeft;

  /// What the group needs along an axis for its children (used by size fitters and parent groups).
  virtual LayoutSizes CalculateSizes(int axis) const = 0;
  /// Places the children along an axis (the horizontal pass runs over the whole tree first).
  virtual void SetLayout(int axis) = 0;
  /// Every setting the group lays out by (a canvas lays out again when one was changed).
  virtual LayoutSettings Settings() const;

  RectTransform* rectTransform() const;

  template <class V>
  void Fields(V& v) {
    v("padding", padding);
    v("childAlignment", childAlignment);
  }

 protected:
  std::vector<RectTransform*> Children() const;
  /// The inset from the left (axis 0) or top (axis 1) edge of `area` (the group's rect()) that aligns
  /// a block of that size.
  float StartOffset(const Rect& area, int axis, float requiredSpaceWithoutPadding) const;
  /// 0, 0.5 or 1: where the alignment sits along an axis, measured from the left or the top.
  float AlignmentOnAxis(int axis) const;
  /// Places a child `pos` from the left or top edge of `area` (the group's rect()), with `size` when
  /// given (else its own size).
  static void SetChildAlongAxis(RectTransform* child, const Rect& area, int axis, float pos,
                                std::optional<float> size = {});
};

}  // namespace engine

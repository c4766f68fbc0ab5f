/*
 * Resizes a rect to its content's minimum or preferred size, one axis per call.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::SetLayout(int axis) {
  auto* rt = RectTransform::Of(transform());
  // Axis 0 is horizontal; any other value counts as vertical. An unconstrained axis keeps its
  // size.
  const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  if (!rt || mode == FitMode::Unconstrained) return;
  const LayoutSizes s = LayoutUtility::GetSizes(rt, axis);
  rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                mode == FitMode::MinSize ? s.min : s.preferred);
}

}  // namespace engine

#pragma once
// Sizes its own element to what its content asks for (the layout group or graphic on the same
// object): the minimum or the preferred size, per axis. A scroll rect's content uses one so that it
// grows with its rows.
#include "platform/core/Component.h"
#include "platform/ui/LayoutRebuilder.h"

namespace engine {

class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  /// Applies the fit along an axis (the layout pass calls it).
  void SetLayout(int axis);
  LayoutSettings Settings() const {
    LayoutSettings s;
    s << static_cast<float>(horizontalFit) << static_cast<float>(verticalFit);
    return s;
  }

  template <class V>
  void Fields(V& v) {
    v("horizontalFit", horizontalFit);
    v("verticalFit", verticalFit);
  }
};

}  // namespace engine

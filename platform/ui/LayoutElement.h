#pragma once
// Overrides the sizes that layout groups and size fitters see for an element (a negative value
// leaves that size to the element's content), or takes it out of its parent's layout altogether.
#include "platform/core/Component.h"
#include "platform/ui/LayoutRebuilder.h"

namespace engine {

class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1.0f;
  float minHeight = -1.0f;
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  /// Shares of the space left over after every element got its preferred size.
  float flexibleWidth = -1.0f;
  float flexibleHeight = -1.0f;

  LayoutSettings Settings() const {
    LayoutSettings s;
    s << (ignoreLayout ? 1.0f : 0.0f) << minWidth << minHeight << preferredWidth << preferredHeight << flexibleWidth
      << flexibleHeight;
    return s;
  }

  template <class V>
  void Fields(V& v) {
    v("ignoreLayout", ignoreLayout);
    v("minWidth", minWidth);
    v("minHeight", minHeight);
    v("preferredWidth", preferredWidth);
    v("preferredHeight", preferredHeight);
    v("flexibleWidth", flexibleWidth);
    v("flexibleHeight", flexibleHeight);
  }
};

}  // namespace engine

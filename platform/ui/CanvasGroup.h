#pragma once
// A group setting for everything under an object: an alpha that multiplies the colours of its
// graphics, whether its selectables can be used, and whether pointers hit its graphics at all (a group
// that does not block lets pointer events through to what lies behind it). Groups nest: the values
// multiply (alpha) or must all allow (interactable, blocksRaycasts), unless a group ignores its parents.
#include "platform/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  /// The alpha of this group as combined with the groups above it.
  float EffectiveAlpha() const;

  template <class V>
  void Fields(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
  }
};

/// What the enabled canvas groups above an object (itself included) allow.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  static GroupState Of(const Component* c);
};

}  // namespace engine

#pragma once
// A group setting for everything under an object: an alpha that multiplies the colours of its
// graphics, whether its selectables can be used, and whether pointers hit its graphics at all (a group
// that does not block lets pointer events through to what lies behind it). Groups nest: the values
// multiply (alpha) or must all allow (interactable, blocksRaycasts), unless a group ignores its parents.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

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

/// The canvas groups above one object (itself included), kept for an object that asks what they
/// allow every frame (a selectable's tint): looked up again only when a group came, went or was
/// switched anywhere, or an object was given another parent. What they allow is combined at each
/// ask, as GroupState::Of does.
class GroupsAbove {
 public:
  GroupState Of(const Component* c);

 private:
  struct Entry {
    Ref<CanvasGroup> group;
    bool lastOfObject = false;  // the last group of its object: a group ignoring its parents stops here
  };
  std::vector<Entry> groups_;
  const Component* owner_ = nullptr;
  unsigned long search_ = 0;
  unsigned long parents_ = 0;
  bool known_ = false;
};

}  // namespace engine

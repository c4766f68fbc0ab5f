#pragma once
// Three small layout fixers: a rect that follows another rect's width, an animator moved down one
// level of the object tree, and an object lined up under a logo.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Animator.h"
#include "platform/ui/RectTransform.h"

namespace engine {

/// Every frame this rect takes `targetRect`'s width (its own height kept), writing only on a change.
class ContentSetter : public Component {
 public:
  Ref<RectTransform> targetRect;
  Ref<RectTransform> thisRect;
  void Start() override;
  void Update() override;
  template <class V>
  void Fields(V& v) {
    v("targetRect", targetRect);
  }
};

/// Moves its object's animator (with its controller) onto the first child, then removes itself.
class ComponentShifter : public Component {
 public:
  Ref<Animator> animator;
  std::shared_ptr<AnimatorController> controller;
  void Start() override;
};

/// Takes the x of `logo`'s world position when it starts (y kept).
class CharacterPosition : public Component {
 public:
  Ref<RectTransform> logo;
  void Start() override;
  template <class V>
  void Fields(V& v) {
    v("logo", logo);
  }
};

}  // namespace engine

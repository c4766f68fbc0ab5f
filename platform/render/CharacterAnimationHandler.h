#pragma once
// Animation-event helpers on an animated character: SetAnimator plays the animator at normal
// speed, ResetAnimator rebinds it; AnimatorJump only finds its own animator when none was set.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Animator.h"

namespace engine {

class CharacterAnimationHandler : public Component {
 public:
  Ref<Animator> animator;
  int CustomAnimationHash = Animator::StringToHash("Custom");

  void Awake() override;
  void SetAnimator();
  void ResetAnimator();
  template <class V>
  void Fields(V& v) {
    v("animator", animator);
  }
};

class AnimatorJump : public Component {
 public:
  Ref<Animator> anim;
  int jumpState = Animator::StringToHash("Jump");
  void Awake() override;
  template <class V>
  void Fields(V& v) {
    v("anim", anim);
  }
};

}  // namespace engine

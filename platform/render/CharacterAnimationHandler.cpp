/*
 * Registers SetAnimator and ResetAnimator as named messages on waking, so they can be triggered by
 * name; both do nothing while no animator is set.
 */
#include "platform/render/CharacterAnimationHandler.h"

#include "platform/core/GameObject.h"

namespace engine {

void CharacterAnimationHandler::Awake() {
  RegisterMessage("SetAnimator", [this] { SetAnimator(); });
  RegisterMessage("ResetAnimator", [this] { ResetAnimator(); });
}

void CharacterAnimationHandler::SetAnimator() {
  if (animator) animator->setSpeed(1.0f);
}

void CharacterAnimationHandler::ResetAnimator() {
  if (animator) animator->Rebind();
}

void AnimatorJump::Awake() {
  if (!anim) anim = gameObject()->GetComponent<Animator>();
}

}  // namespace engine

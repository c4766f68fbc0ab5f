/*
 * Does the work of three independent components in their Start and Update hooks. Two of them act
 * once, at Start; ContentSetter keeps comparing widths every frame.
 */
#include "platform/ui/ContentSetter.h"

#include "platform/core/GameObject.h"

namespace engine {

void ContentSetter::Start() { thisRect = RectTransform::Of(transform()); }

void ContentSetter::Update() {
  if (!thisRect || !targetRect) return;
  const float width = targetRect->rect().width;
  if (thisRect->rect().width == width) return;
  thisRect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
}

void ComponentShifter::Start() {
  // An animator that is already set ends the move before anything is changed.
  if (animator) return;
  Animator* own = gameObject()->GetComponent<Animator>();
  if (!own) return;
  animator = own;
  controller = own->runtimeAnimatorController();
  // Without a child no animator is added, yet the object's own one is still switched off and
  // destroyed below.
  if (transform()->childCount() > 0) {
    GameObject* child = transform()->GetChild(0)->gameObject();
    Animator* moved = child->AddComponent<Animator>();
    moved->setRuntimeAnimatorController(controller);
  }
  // Off at once, gone at the end of the frame (removing components while the engine walks them is unsafe).
  own->setEnabled(false);
  setEnabled(false);
  Object::Destroy(own);
  Object::Destroy(this);
}

void CharacterPosition::Start() {
  if (!logo) return;
  transform()->setPosition({logo->position().x, transform()->position().y});
}

}  // namespace engine

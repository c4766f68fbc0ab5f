/*
 * Works out one state from interactability and the left button, then shows it on the target
 * graphic as a tint and, for an image, a sprite. Pointer handlers call UpdateTint, which sets up a
 * fade unless told to be instant; LateUpdate asks for the state again and moves the fade along.
 * OnDisable leaves the graphic white with its own sprite.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiImage.h"

namespace engine {

void Selectable::setInteractable(bool value) {
  if (value == interactable_) return;
  interactable_ = value;
  // The press is dropped too, so turning the control back on does not show it as still pressed.
  if (!interactable_) pointerDown_ = false;
  UpdateTint(false);
}

bool Selectable::IsInteractable() const { return interactable_ && groups_.Of(this).interactable; }

Selectable::SelectionState Selectable::currentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  return pointerDown_ ? SelectionState::Pressed : SelectionState::Normal;
}

void Selectable::setTargetGraphic(Graphic* g) {
  // Must come before the target changes, so that the old image gets its own sprite back.
  SwapSprite(false);
  if (Graphic* old = targetGraphic_.get(); old && old != g) old->setTint(Color::white());
  targetGraphic_ = g;
  UpdateTint(true);
}

Color Selectable::StateColor(SelectionState s) const {
  Color c = colors_.normalColor;
  if (s == SelectionState::Pressed) c = colors_.pressedColor;
  if (s == SelectionState::Disabled) c = colors_.disabledColor;
  const float m = colors_.colorMultiplier;
  // With a multiplier of 2, a channel of 0.4 becomes 0.8 and one of 0.7 stops at 1.
  return {Mathf::Clamp01(c.r * m), Mathf::Clamp01(c.g * m), Mathf::Clamp01(c.b * m), Mathf::Clamp01(c.a * m)};
}

void Selectable::SwapSprite(bool pressed) {
  // The swapped_ check keeps a repeated press from saving the pressed sprite as the released one.
  if (pressedSprite_.empty() || pressed == swapped_) return;
  auto* image = dynamic_cast<UiImage*>(targetGraphic_.get());
  if (!image) return;
  if (pressed) {
    releasedSprite_ = image->spritePath();
    image->setSpritePath(pressedSprite_);
  } else {
    image->setSpritePath(releasedSprite_);
  }
  swapped_ = pressed;
}

void Selectable::UpdateTint(bool instant) {
  Graphic* g = targetGraphic_.get();
  if (!g) return;
  // The state once: each ask combines the canvas groups above.
  const SelectionState state = currentState();
  SwapSprite(state == SelectionState::Pressed);
  const Color target = transition_ == Transition::ColorTint ? StateColor(state) : Color::white();
  if (instant || colors_.fadeDuration <= 0.0f) {
    fadeFrom_ = fadeTo_ = target;
    fadeElapsed_ = fadeLength_ = 0.0f;
    g->setTint(target);
    return;
  }
  // LateUpdate comes here every frame; without this return the fade would restart each time and
  // never finish.
  if (target == fadeTo_) return;
  // Starting from the tint shown now avoids a jump when a press fade is cut short by a release.
  fadeFrom_ = g->tint();
  fadeTo_ = target;
  fadeElapsed_ = 0.0f;
  fadeLength_ = colors_.fadeDuration;
}

void Selectable::Awake() {
  // A control without a target tints the graphic on its own object.
  if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() { UpdateTint(true); }

void Selectable::OnDisable() {
  pointerDown_ = false;
  SwapSprite(false);
  if (Graphic* g = targetGraphic_.get()) g->setTint(Color::white());
}

void Selectable::LateUpdate() {
  // Canvas groups above may have changed what is allowed since the last frame.
  UpdateTint(false);
  Graphic* g = targetGraphic_.get();
  if (!g || fadeLength_ <= 0.0f) return;
  fadeElapsed_ += Time::unscaledDeltaTime();
  const float t = Mathf::Clamp01(fadeElapsed_ / fadeLength_);
  g->setTint(Color::Lerp(fadeFrom_, fadeTo_, t));
  // Zero length means no fade is running, so later frames leave the tint alone.
  if (t >= 1.0f) fadeLength_ = 0.0f;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !IsInteractable()) return;
  pointerDown_ = true;
  UpdateTint(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  pointerDown_ = false;
  UpdateTint(false);
}

}  // namespace engine

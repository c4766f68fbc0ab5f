/*
 * Keeps the on/off value and mirrors it in the check graphic's tint alpha. Clicks go through
 * setIsOn, so listeners hear only real changes.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"

namespace engine {

void Toggle::ShowGraphic() {
  Graphic* g = graphic_.get();
  if (!g) return;
  Color t = g->tint();
  t.a = isOn_ ? 1.0f : 0.0f;
  g->setTint(t);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn_ = value;
  ShowGraphic();
}

void Toggle::setIsOn(bool value) {
  if (value == isOn_) return;
  SetIsOnWithoutNotify(value);
  onValueChanged.Invoke(isOn_);
}

void Toggle::setGraphic(Graphic* g) {
  graphic_ = g;
  ShowGraphic();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // Runs after the base, whose instant tint would overwrite the alpha if the check were also the
  // target graphic.
  ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  setIsOn(!isOn_);
}

}  // namespace engine

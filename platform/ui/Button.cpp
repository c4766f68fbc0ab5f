/*
 * Left clicks and direct Press calls share one active and interactable check before onClick.
 */
#include "platform/ui/Button.h"

namespace engine {

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  Press();
}

}  // namespace engine

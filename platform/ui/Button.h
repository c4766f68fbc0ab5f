#pragma once
// A push button: its onClick listeners run when it is pressed and released on it while interactable.
// Screens replace its job with onClick.RemoveAllListeners() + AddListener(...) (or SetListener).
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;

  /// Runs the click as a press would (when active and interactable).
  void Press();
  void OnPointerClick(PointerEventData& eventData) override;

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
  }
};

}  // namespace engine

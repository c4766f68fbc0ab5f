#pragma once
// An on/off switch: a click flips isOn, shows or hides its check graphic and tells onValueChanged.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  /// Sets the value and tells the listeners when it changed.
  void setIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  /// The check mark shown while on.
  Graphic* graphic() const { return graphic_.get(); }
  void setGraphic(Graphic* g);

  void OnEnable() override;
  void OnPointerClick(PointerEventData& eventData) override;

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    v("isOn", isOn_);
    v("graphic", graphic_);
  }

 private:
  void ShowGraphic();
  bool isOn_ = true;
  Ref<Graphic> graphic_;
};

}  // namespace engine

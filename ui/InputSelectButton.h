#pragma once
// One control-layout button of the settings panel: picks one of the on-screen control layouts.
#include "foundation/InputType.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"

namespace Brawler {

class InputSelectButton : public engine::Component {
 public:
  InputType type = InputType::fixedJoysticks;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::UiImage> image;
  engine::Ref<engine::GameObject> anim;  // the highlight, on while the panel is open

  template <class V>
  void Fields(V& v) {
    v("inputType", type);  // "type" names the component in data
    v("button", button);
    v("image", image);
    v("anim", anim);
  }
};

}  // namespace Brawler

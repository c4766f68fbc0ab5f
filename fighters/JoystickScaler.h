#pragma once
// Sizes the sticks to the screen: each big rectangle to (screen width / scale) square, each handle to
// half that.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace Brawler {

class JoystickScaler : public engine::Component {
 public:
  std::vector<engine::Ref<engine::RectTransform>> bigRects;
  std::vector<engine::Ref<engine::RectTransform>> handles;
  float scale = 5;

  template <class V>
  void Fields(V& v) {
    v("bigRects", bigRects);
    v("handles", handles);
    v("scale", scale);
  }

  void Scale();
};

}  // namespace Brawler

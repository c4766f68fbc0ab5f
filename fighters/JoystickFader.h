#pragma once
// Lights a stick's images in their press colours while it is held and fades them back in after.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"

namespace Brawler {

class JoystickFader : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Graphic>> images;
  float fadeTime = 0.2f;
  /// One colour per image.
  std::vector<engine::Color> pressColor;
  /// Captured at start, one per image.
  std::vector<engine::Color> startColors;
  int length = 0;

  template <class V>
  void Fields(V& v) {
    v("images", images);
    v("fadeTime", fadeTime);
    v("pressColor", pressColor);
  }

  void Start() override;
  void SetPressed();
  void FadeIn();
};

}  // namespace Brawler

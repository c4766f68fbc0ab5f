#pragma once
// A shine that turns behind a banner: while the banner is active and enabled, `shine` turns about
// its own axis by `shineSpeed` degrees per second, once per physics step. It restarts when enabled.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class ShineRotate : public Component {
 public:
  Ref<AnimatedLayout> banner;
  Ref<RectTransform> shine;
  float shineSpeed = 30.0f;

  void OnEnable() override;
  template <class V>
  void Fields(V& v) {
    v("banner", banner);
    v("shine", shine);
    v("shineSpeed", shineSpeed);
  }

 private:
  Routine Turn();
};

}  // namespace engine

#pragma once
// A line between two interface points (a stick's centre and its knob): each frame its rectangle is
// stretched to their distance and turned toward the second one.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Brawler {

class JoystickLine : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> from;
  engine::Ref<engine::RectTransform> to;
  engine::Ref<engine::RectTransform> thisRect;
  engine::Ref<engine::Graphic> im;

  template <class V>
  void Fields(V& v) {
    v("from", from);
    v("to", to);
    v("thisRect", thisRect);
    v("im", im);
  }

  void LateUpdate() override;
};

}  // namespace Brawler

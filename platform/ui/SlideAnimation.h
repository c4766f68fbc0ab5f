#pragma once
// Rects that slide between a standing and an away position at a fixed speed (units per second of
// scaled time). A slide started while the other one runs replaces it and goes on from where the
// rects stand; every rect arrives exactly, and the slide then ends.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace engine::MenuAnimations {

struct AnimatedRectTransform {
  Ref<RectTransform> rectTransform;
  Vector2 standingPosition{};
  Vector2 outSidePosition{};
  /// One step toward a position by at most speed x the frame's scaled time.
  void MoveToStandingPosition(float speed);
  void MoveToOutSide(float speed);
};

class SlideAnimation : public Component {
 public:
  float speed = 1000.0f;
  /// The rects: scene paths in `rects`, the two positions per rect in the matching lists.
  std::vector<AnimatedRectTransform> animatedObjects;

  void MoveInSide();
  void MoveOutSide();
  bool IsSliding() const { return slide_.IsRunning(); }

  void Awake() override;
  template <class V>
  void Fields(V& v) {
    v("speed", speed);
    v("rects", rects_);
    v("standingPositions", standing_);
    v("outSidePositions", outSide_);
  }

 private:
  Routine Slide(bool in);
  std::vector<Ref<RectTransform>> rects_;
  std::vector<Vector2> standing_, outSide_;
  Coroutine slide_;
};

}  // namespace engine::MenuAnimations

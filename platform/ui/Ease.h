#pragma once
// Ease curves of the tweens: each maps the linear progress t in [0, 1] to an eased progress that starts
// at 0 and ends at 1 (back and elastic curves overshoot on the way).
namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// The eased progress of `ease` at t (t is clamped to [0, 1]; the ends map exactly to 0 and 1).
float Evaluate(Ease ease, float t);

}  // namespace engine

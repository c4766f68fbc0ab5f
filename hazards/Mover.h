#pragma once
// A one-axis slider: after `delay` it moves along its own x (`hor`) or y (`vert`) axis at `Speed`;
// with `stopAtPos` it goes out to the world coordinate `stopPoint`, back to its start at `backSpeed`,
// and out again, turning only when strictly past either end.
#include "foundation/EnumNames.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Brawler::Level {

class Mover : public engine::Component {
 public:
  enum class MoveAxis : int { hor = 0, vert = 1 };
  float delay = 0;
  MoveAxis axis = MoveAxis::hor;
  float Speed = 1;
  bool stopAtPos = false;
  bool isMovingBack = false;
  float backSpeed = -1;
  float stopPoint = 0;
  engine::Vector2 startPos{0, 0};
  float time = 0;

  template <class V>
  void Fields(V& v) {
    v("delay", delay);
    v("axis", axis);
    v("Speed", Speed);
    v("stopAtPos", stopAtPos);
    v("isMovingBack", isMovingBack);
    v("backSpeed", backSpeed);
    v("stopPoint", stopPoint);
  }
  void Start() override;
  void Update() override;
  /// One frame of `dt` seconds (the delay already counted).
  void Step(float dt);

 private:
  /// The world coordinate that the axis compares.
  float Coordinate(engine::Vector2 p) const { return axis == MoveAxis::hor ? p.x : p.y; }
  void MoveBy(float amount);
};

}  // namespace Brawler::Level

template <>
struct Brawler::EnumNames<Brawler::Level::Mover::MoveAxis> {
  static constexpr std::array<const char*, 2> names = {"hor", "vert"};
};

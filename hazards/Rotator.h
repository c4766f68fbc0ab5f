#pragma once
// A steady spin: `rotSpeed` degrees per second about its own axis, each physics step.
#include "platform/core/Component.h"

namespace Brawler::Level {

class Rotator : public engine::Component {
 public:
  float rotSpeed = 90;
  template <class V>
  void Fields(V& v) {
    v("rotSpeed", rotSpeed);
  }
  void FixedUpdate() override;
};

}  // namespace Brawler::Level

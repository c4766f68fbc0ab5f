#pragma once
// The move stick on the left half of the screen.
#include "fighters/Joystick.h"

namespace Brawler {

class LeftJoystick : public Joystick {
 public:
  template <class V>
  void Fields(V& v) {
    Joystick::Fields(v);
  }
};

}  // namespace Brawler

#pragma once
// Input scripts for the touch controls, built in code: touches by finger with times in seconds from
// the script's start, and where the controls are on the 1280 x 720 screen.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "fighters/TouchControls.h"
#include "platform/core/Math.h"

namespace Brawler::Testing {

class TouchScript {
 public:
  TouchScript& Down(double t, int finger, engine::Vector2 at) { return Add(t, "down", finger, at); }
  TouchScript& Move(double t, int finger, engine::Vector2 at) { return Add(t, "move", finger, at); }
  TouchScript& Up(double t, int finger, engine::Vector2 at) { return Add(t, "up", finger, at); }
  /// A finger held on `from` and dragged to `to` from `t` until `until`.
  TouchScript& Hold(double t, double until, int finger, engine::Vector2 from, engine::Vector2 to) {
    return Down(t, finger, from).Move(t + 0.05, finger, to).Up(until, finger, to);
  }
  TouchScript& Tap(double t, int finger, engine::Vector2 at) { return Down(t, finger, at).Up(t + 0.1, finger, at); }
  std::string Text() {
    std::sort(events_.begin(), events_.end(), [](const Ev& a, const Ev& b) { return a.t < b.t; });
    std::ostringstream out;
    out << "[";
    for (size_t i = 0; i < events_.size(); ++i) {
      const Ev& e = events_[i];
      out << (i ? "," : "") << "{\"t\":" << e.t << ",\"type\":\"" << e.type << "\",\"finger\":" << e.finger
          << ",\"x\":" << e.at.x << ",\"y\":" << e.at.y << "}";
    }
    out << "]";
    return out.str();
  }

 private:
  struct Ev {
    double t;
    std::string type;
    int finger;
    engine::Vector2 at;
  };
  TouchScript& Add(double t, const char* type, int finger, engine::Vector2 at) {
    events_.push_back({t, type, finger, at});
    return *this;
  }
  std::vector<Ev> events_;
};

/// Where the controls are on the 1280 x 720 screen.
constexpr engine::Vector2 kMoveStick{TouchControls::kStickInset, TouchControls::kStickInset * 0.9f};
constexpr engine::Vector2 kAimStick{1280 - TouchControls::kStickInset, TouchControls::kStickInset * 0.9f};
constexpr engine::Vector2 kJumpButton{1280 - TouchControls::kJumpInsetX, TouchControls::kJumpInsetY};
constexpr float kPush = TouchControls::kStickSize * 0.5f;

}  // namespace Brawler::Testing

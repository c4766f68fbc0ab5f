#pragma once
// The size of the game's screen in pixels. The renderer sets it when it makes or resizes its
// window or off-screen surface; input reads it to turn device coordinates into screen pixels.
// Screen coordinates everywhere in the engine's input have their origin at the bottom-left
// corner with y pointing up: (0, 0) is the bottom-left, (width, height) the top-right.
// Until the renderer says otherwise the screen is 1280 x 720.
#include <algorithm>

namespace engine {

class Screen {
 public:
  static int width() { return State().width; }
  static int height() { return State().height; }
  /// Sizes below one pixel are raised to one.
  static void SetSize(int width, int height) {
    State().width = std::max(width, 1);
    State().height = std::max(height, 1);
  }

 private:
  struct Size {
    int width = 1280;
    int height = 720;
  };
  static Size& State() {
    static Size size;
    return size;
  }
};

}  // namespace engine

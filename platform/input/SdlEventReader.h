#pragma once
// Turns SDL's window events into the input module's events: the mouse's left button as finger 0,
// touch-screen fingers as 1, 2, ..., keys, window focus, and the window's close button.
#include <cstdint>
#include <map>

#include "platform/core/Math.h"

union SDL_Event;

namespace engine {

class Engine;
class InputModule;

class SdlEventReader {
 public:
  /// Takes every event off SDL's queue (only when SDL's video is started).
  void Poll(InputModule& input, Engine& engine);
  void Translate(const SDL_Event& event, InputModule& input, Engine& engine);

 private:
  int FingerFor(int64_t deviceFinger, InputModule& input);

  std::map<int64_t, int> fingers_;  // SDL finger id -> our finger number
  bool mouseLeftDown_ = false;
};

}  // namespace engine
